// Temporary files of one gbtool run: an output being written beside its final name, or a copy
// of an input that has to be a real file. Each is removed when the run fails, ends or is
// stopped by SIGINT, SIGTERM or SIGHUP, so no temporary file outlives gbtool.
#pragma once

#include <sys/types.h>

#include <span>
#include <string>

namespace gbtool {

class TempFile {
public:
    // Creates a new file with a short name of its own (".gbtool-" and 16 hex digits, so any
    // directory that can hold a name can hold it) in `directory`, open for writing, with
    // permissions `mode` as the umask leaves them. Errors name `display`, the file the caller
    // is making.
    TempFile(const std::string& directory, mode_t mode, const std::string& display);
    ~TempFile(); // removes the file unless it was renamed into place
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int Fd() const { return FileFd; }
    std::string Path() const; // directory/name, for opening it again

    // Writes all of data at the end of the file.
    void Write(std::span<const uint8_t> data);
    // Flushes the file to disk, closes it and renames it over `name` in the same directory;
    // from then on it is that file and no longer removed.
    void Commit(const std::string& name);

private:
    std::string Directory;
    std::string Display;
    std::string Name;
    int DirFd = -1;
    int FileFd = -1;
    int Slot = -1; // its place among the files removed on a signal; -1 once it is gone or kept
};

} // namespace gbtool
