#include <platform/session/SharedMemory.h>

#include <platform/base/StrUtils.h>
#include <platform/session/Session.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Lifetime by locks: every user of a block holds a shared flock on its file. A user that finds
// it can take an exclusive lock instead knows nobody else uses the block: on opening, the file
// is a leftover of users that died and is reset to zeros; on closing, it removes the file. The
// kernel drops the locks of a process that dies, so a crash never keeps a block alive. Opening
// and closing run under one exclusive guard lock per session so that these tests and the
// exclusive creation cannot interleave.

namespace {

const std::string BlockRole = "the shared block";
const std::string LockRole = "the lock file";

bool IsPlainNameByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '@';
}

bool TryLockExclusive(int fd)
{
    int rc;
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return rc == 0;
}

void ResizeToZeros(int fd, size_t size, const std::string& path)
{
    if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
        ThrowSystemError("cannot size the shared block", path);
}

// For closing, which must not raise: false when the guard is held by a process that hangs.
bool TakeGuard(int fd, const std::string& path)
{
    try {
        LockFile(fd, TFileLock::flExclusive, path);
        return true;
    } catch (const ESessionError&) {
        return false;
    }
}

size_t FileSize(int fd, const std::string& path)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        ThrowSystemError("cannot examine", path);
    return static_cast<size_t>(st.st_size);
}

} // namespace

std::string TSharedMemory::EncodeName(std::string_view name)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded = "mem-";
    for (unsigned char c : name) {
        if (IsPlainNameByte(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

TSharedMemory::TSharedMemory(std::string_view name, size_t size, TSharedAccess access, const std::string& directory)
{
    if (name.empty())
        throw ESessionError("refusing a shared block without a name");
    if (size == 0)
        throw ESessionError("refusing an empty shared block: " + std::string(name));
    std::string file = EncodeName(name);
    if (file.size() > NAME_MAX)
        throw ESessionError("shared block name too long (" + IntToStr(static_cast<int64_t>(file.size())) +
                            " bytes encoded, at most " + IntToStr(NAME_MAX) + "): " + std::string(name));
    std::string dir = directory.empty() ? SessionDirectory() : directory;
    if (!directory.empty())
        EnsurePrivateDirectory(dir);
    Path = dir + "/" + file;
    LockPath = dir + "/memory.lock";

    UniqueFd guardFd = OpenPrivateFile(LockPath, O_RDWR | O_CREAT, LockRole);
    TFileLock guard(guardFd.Get(), TFileLock::flExclusive, LockPath);
    OpenOrCreate(size);
    ViewSize = size;
    MapView(access);
}

void TSharedMemory::OpenOrCreate(size_t size)
{
    Block = OpenPrivateFileIfPresent(Path, O_RDWR, BlockRole);
    if (!Block.Valid()) {
        Block = OpenPrivateFile(Path, O_RDWR | O_CREAT | O_EXCL, BlockRole);
        if (fchmod(Block.Get(), 0600) != 0)
            ThrowSystemError("cannot set the mode of", Path);
        ResizeToZeros(Block.Get(), size, Path);
    } else {
        Found = !TryLockExclusive(Block.Get());
        if (!Found)
            ResizeToZeros(Block.Get(), size, Path); // a leftover of users that died
        else if (FileSize(Block.Get(), Path) < size)
            throw ESessionError("shared block " + Path + " holds " +
                                IntToStr(static_cast<int64_t>(FileSize(Block.Get(), Path))) +
                                " bytes, fewer than the " + IntToStr(static_cast<int64_t>(size)) + " asked for");
    }
    // Turns an exclusive lock taken above into the shared one every user holds.
    LockFile(Block.Get(), TFileLock::flShared, Path);
}

void TSharedMemory::MapView(TSharedAccess access)
{
    int prot = PROT_READ | PROT_WRITE;
    UniqueFd readOnly;
    int source = Block.Get();
    if (access == saReadOnly) {
        readOnly = OpenPrivateFile(Path, O_RDONLY, BlockRole);
        struct stat a, b;
        if (fstat(Block.Get(), &a) != 0 || fstat(readOnly.Get(), &b) != 0 || a.st_ino != b.st_ino ||
            a.st_dev != b.st_dev)
            throw ESessionError("shared block " + Path + " changed while it was opened");
        prot = PROT_READ;
        source = readOnly.Get();
    }
    void* view = mmap(nullptr, ViewSize, prot, MAP_SHARED, source, 0);
    if (view == MAP_FAILED)
        ThrowSystemError("cannot map the shared block", Path);
    View = view;
}

TSharedMemory::~TSharedMemory()
{
    if (View)
        munmap(View, ViewSize);
    // Removing the file is only a tidy-up: if the guard cannot be had, the file stays, nobody
    // holds its lock, and the next opener treats it as new. A failed conversion to an exclusive
    // lock drops our shared one as well, which is harmless as the descriptor closes next.
    UniqueFd guardFd(open(LockPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (guardFd.Valid() && TakeGuard(guardFd.Get(), LockPath) && TryLockExclusive(Block.Get()))
        unlink(Path.c_str());
    Block.Reset();
}

} // namespace platform
