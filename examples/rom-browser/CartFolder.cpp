#include <examples/rom-browser/CartFolder.h>

#include <pixlark/GBCartHeader.h>
#include <platform/base/ProgramMain.h>
#include <platform/base/StrUtils.h>
#include <platform/base/Stream.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace rom_browser {

namespace fs = std::filesystem;

namespace {

bool IsCartImageName(const fs::path& path)
{
    const std::string extension = platform::LowerCase(path.extension().string());
    return extension == ".gb" || extension == ".gbc";
}

// The first bytes of the file, as far as the header goes.
std::vector<uint8_t> ReadHead(const std::string& path)
{
    std::vector<uint8_t> head(pixlark::GBCartHeaderEnd);
    platform::TFileStream file(path, platform::fmOpenRead);
    head.resize(static_cast<size_t>(file.Read(head.data(), pixlark::GBCartHeaderEnd)));
    return head;
}

std::unique_ptr<pixlark::TCartInfo> Describe(const fs::path& path)
{
    auto info = std::make_unique<pixlark::TCartInfo>();
    info->SetFileName(path.filename().string());
    try {
        const pixlark::TGBCartHeader header = pixlark::ReadGBCartHeader(ReadHead(path.string()));
        if (header.Title)
            info->SetCartName(pixlark::PrintableTitle(*header.Title));
        info->GBCCart = header.IsColorCartridge();
    } catch (const platform::EStreamError&) {
        // Listed by its file name; loading it reports the reason.
    }
    if (info->GetName().empty())
        info->SetName(path.filename().string());
    return info;
}

} // namespace

std::vector<TCartFile> ListCartImages(const std::string& Folder)
{
    std::vector<fs::path> paths;
    std::error_code error;
    for (fs::directory_iterator it(Folder, error), end; !error && it != end; it.increment(error)) {
        // Links are followed; a FIFO or device named like an image, which could block or never
        // end, is left out, as is an entry that cannot be examined.
        std::error_code kind;
        if (IsCartImageName(it->path()) && it->is_regular_file(kind))
            paths.push_back(it->path());
    }
    if (error)
        throw platform::EProgramError(platform::ExitFailure, Folder + ": cannot list: " + error.message());
    std::sort(paths.begin(), paths.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    std::vector<TCartFile> files;
    for (const fs::path& path : paths)
        files.push_back({path.string(), Describe(path)});
    return files;
}

} // namespace rom_browser
