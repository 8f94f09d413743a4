// Replacing a file only once its new content is whole: the content goes to a new file beside
// the old one, reaches the disk and is renamed over the old name, so a reader, or the disk
// after a crash, finds the old file or the new one and never a mix of the two.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

class TFileReplacement {
public:
    // Creates the new, empty file under a short name of its own (".~" and 16 hex digits) in the
    // folder of the file being replaced. A symbolic link to an existing file is followed, so the
    // link stays and the file it leads to is replaced. The new file gets the old one's
    // permission bits, or NewFileMode as the umask leaves it. An existing target that is not a
    // regular file, or a folder where nothing can be created, raises EFCreateError naming fileName.
    explicit TFileReplacement(const std::string& fileName, unsigned NewFileMode = 0666);
    ~TFileReplacement(); // removes the new file unless Commit succeeded
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Where the caller writes the new content (and closes it again) before Commit.
    const std::string& GetNewFileName() const { return FNewName; }
    // Makes the new file durable, renames it over the old name and makes the rename durable (where
    // the file system can flush a folder at all).
    // Raises EWriteError naming the file when a step fails: before the rename the old file
    // stays; after it (the folder's flush) the new file is in place but may not survive a crash.
    void Commit();

private:
    std::string FDisplay; // the name as the caller gave it, for messages
    std::string FTarget; // the file that is replaced, links followed
    std::string FNewName;
    bool FCommitted = false;
};

// FileName's content replaced by Bytes as TFileReplacement does it: the old file or the new one,
// never a part. Raises what TFileReplacement and TFileStream raise, naming the file.
void ReplaceFileWith(const std::string& FileName, std::span<const uint8_t> Bytes, unsigned NewFileMode = 0666);

} // namespace platform
