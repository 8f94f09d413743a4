// An input that has to be a real file (the record engine seeks in it): a named file as it is,
// or standard input, a FIFO or a device copied into a temporary file as it is read.
#pragma once

#include <tools/gbtool/tempfile.h>

#include <memory>
#include <string>

namespace gbtool {

class FileSource {
public:
    // Copies what IsStream calls a stream, up to MaxInputBytes; a named regular file is used
    // where it is.
    explicit FileSource(const std::string& path);

    std::string Display; // what messages call the input
    std::string Path; // the file to open

private:
    std::unique_ptr<TempFile> Copy; // removed when this goes away or a signal stops gbtool
};

} // namespace gbtool
