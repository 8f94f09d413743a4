// The file dialog: a modal window that asks for the name of a file to open or to save. It lists
// the folders and the matching files of one folder, with an edit box for the name; a double
// click or Enter on a folder enters it, on a file chooses it; a name typed in the box is taken
// relative to the listed folder ("~" is the home folder). On the headless backend a test answers
// through THeadlessBackend::OnFileDialog, or plays the user on the shown dialog through OnWait.
#pragma once

#include <platform/base/WindowHandle.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct TFileDialogOptions {
    std::string Title; // the window's caption
    std::string FileName; // proposed at first: a path, or a name in Folder
    std::string Folder; // listed at first; empty: FileName's folder, else the working folder
    // The files listed: names ending in one of these (".gbo", case-insensitive); empty: all.
    std::vector<std::string> Extensions;
    // Added to a typed name that has no extension (".tiles"); empty: names are taken as typed.
    std::string DefaultExtension;
    bool MustExist = false; // to open: a name that names no regular file is refused
    bool ConfirmOverwrite = false; // to save: asks before naming a file that exists
};

// Shows the dialog centred over the form of Owner (0: the screen) and returns the chosen file as
// an absolute path, or nothing when the user cancelled. The other forms are disabled meanwhile.
std::optional<std::string> PromptForFileName(HWND Owner, const TFileDialogOptions& Options);

} // namespace platform
