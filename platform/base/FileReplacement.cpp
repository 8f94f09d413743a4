/*
 * Replaces a file's content by writing a new file beside it and renaming that over the old one, so
 * the name leads to either the old content or the complete new one. The TFileReplacement
 * constructor creates the empty new file, the caller fills it by name, and Commit flushes and
 * renames it. Without a successful rename the destructor deletes it. ReplaceFileWith runs these
 * steps for a block of bytes.
 */
#include <platform/base/FileReplacement.h>

#include <platform/base/Exception.h>
#include <platform/base/Stream.h>
#include <platform/base/UniqueFd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return std::strerror(error); }

[[noreturn]] void RaiseCreate(const std::string& display, const std::string& reason)
{
    throw EFCreateError("Cannot replace file \"" + display + "\": " + reason);
}

[[noreturn]] void RaiseWrite(const std::string& display, int error)
{
    throw EWriteError("Cannot replace file \"" + display + "\": " + Reason(error));
}

// The file a name stands for: the end of its chain of links when that exists, else the name.
std::string TargetOf(const std::string& fileName)
{
    std::error_code error;
    const fs::path canonical = fs::canonical(fileName, error);
    return error ? fileName : canonical.string();
}

// A bare "a.txt" has no parent path and gives ".", so the new file's path can be built the same
// way in each case.
std::string FolderOf(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

std::string RandomName()
{
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
    // Two characters, 16 hex digits and the terminator need 19 bytes.
    char name[24];
    std::snprintf(name, sizeof name, ".~%016llx", static_cast<unsigned long long>(random()));
    return name;
}

void SyncPath(const std::string& path, int flags, const std::string& display)
{
    const UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (!fd.Valid())
        RaiseWrite(display, errno);
    // Some file systems cannot flush a folder (EINVAL); what they keep of a rename is theirs.
    if (::fsync(fd.Get()) != 0 && !(errno == EINVAL && (flags & O_DIRECTORY)))
        RaiseWrite(display, errno);
}

} // namespace

TFileReplacement::TFileReplacement(const std::string& fileName, unsigned NewFileMode)
    : FDisplay(fileName), FTarget(TargetOf(fileName))
{
    struct stat st {};
    const bool exists = ::stat(FTarget.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        RaiseCreate(FDisplay, "it is not a regular file");
    const std::string folder = FolderOf(FTarget);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = folder + "/" + RandomName();
        // O_EXCL makes open fail with EEXIST when the name is taken, which leads to another random
        // name; any other error ends the attempts.
        const UniqueFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 static_cast<mode_t>(NewFileMode & 07777)));
        if (fd.Valid()) {
            // The old file's bits exactly, which the umask would have narrowed.
            if (exists && ::fchmod(fd.Get(), st.st_mode & 07777) != 0) {
                // Saved because unlink may overwrite errno. The unlink is done by hand since the
                // destructor does not run for a constructor that throws.
                const int error = errno;
                ::unlink(name.c_str());
                RaiseCreate(FDisplay, Reason(error));
            }
            FNewName = name;
            return;
        }
        if (errno != EEXIST)
            RaiseCreate(FDisplay, Reason(errno));
    }
    RaiseCreate(FDisplay, "no free name for the new file");
}

TFileReplacement::~TFileReplacement()
{
    if (!FCommitted)
        ::unlink(FNewName.c_str());
}

void TFileReplacement::Commit()
{
    // The content is flushed before the rename, or a crash could leave the target's name on a file
    // whose data never reached the disk.
    SyncPath(FNewName, O_RDONLY, FDisplay);
    if (::rename(FNewName.c_str(), FTarget.c_str()) != 0)
        RaiseWrite(FDisplay, errno);
    // Set before the folder is flushed: the new name is gone after the rename, so the destructor
    // has nothing to delete even if that flush raises.
    FCommitted = true;
    SyncPath(FolderOf(FTarget), O_RDONLY | O_DIRECTORY, FDisplay);
}

void ReplaceFileWith(const std::string& FileName, std::span<const uint8_t> Bytes, unsigned NewFileMode)
{
    TFileReplacement replacement(FileName, NewFileMode);
    {
        // The inner block closes the stream before Commit flushes and renames the file.
        TFileStream out(replacement.GetNewFileName(), fmCreate);
        if (!Bytes.empty())
            out.Write(Bytes.data(), static_cast<int32_t>(Bytes.size()));
        out.Flush(); // a full disk is told here, by the stream, naming the file
    }
    replacement.Commit();
}

} // namespace platform
