// The cartridge images of a folder as the ROM browser lists them: the regular files named
// *.gb or *.gbc (in any letter case), in the byte order of their names, each described by the
// title and colour flag of its header.
#pragma once

#include <pixlark/CartInfo.h>

#include <memory>
#include <string>
#include <vector>

namespace rom_browser {

struct TCartFile {
    // The file to read, exactly as the folder lists it; Info's FileName is trimmed for display
    // and may differ, so it is never opened.
    std::string Path;
    std::unique_ptr<pixlark::TCartInfo> Info;
};

// Reads only the header part of each file. A file without a title (too short, or a blank
// title) is named by its file name; one that cannot be read is listed all the same, so that
// selecting it says why. Raises EProgramError naming the folder when it cannot be listed.
std::vector<TCartFile> ListCartImages(const std::string& Folder);

} // namespace rom_browser
