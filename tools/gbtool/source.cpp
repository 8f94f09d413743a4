/*
 * Provides a path that can be opened as a file: Path starts as the given name and switches to a
 * temporary copy once a stream has been read completely.
 */
#include <tools/gbtool/source.h>

#include <tools/gbtool/cli.h>

#include <filesystem>

namespace gbtool {

FileSource::FileSource(const std::string& path) : Display(DisplayName(path)), Path(path)
{
    if (!IsStream(path))
        return;
    Copy = std::make_unique<TempFile>(std::filesystem::temp_directory_path().string(), 0600,
                                      Display + " (temporary copy)");
    ReadInputChunks(path, [this](std::span<const uint8_t> chunk) { Copy->Write(chunk); });
    Path = Copy->Path();
}

} // namespace gbtool
