#include <platform/session/Session.h>

#include <platform/base/StrUtils.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t PermissionBits = 0777;

std::string OctalMode(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

enum TPrivateKind : unsigned char { pkDirectory, pkFile };

// Why what lstat or fstat found is no private directory (mode exactly 0700) or private regular
// file (no group or other bits) of this user, or "".
std::string PrivateFault(const struct stat& st, TPrivateKind kind)
{
    if (S_ISLNK(st.st_mode))
        return "is a symbolic link";
    if (kind == pkDirectory ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return kind == pkDirectory ? "is not a directory" : "is not a regular file";
    if (st.st_uid != geteuid())
        return "is owned by uid " + IntToStr(st.st_uid) + ", not by uid " + IntToStr(geteuid());
    if (kind == pkDirectory ? (st.st_mode & PermissionBits) != 0700 : (st.st_mode & 077) != 0)
        return "has mode " + OctalMode(st.st_mode) + (kind == pkDirectory ? " instead of 0700" : " instead of 0600");
    return "";
}

[[noreturn]] void Refuse(const std::string& what, const std::string& path, const std::string& fault)
{
    throw ESessionError("refusing " + what + " " + path + ": it " + fault);
}

// An open that failed because of what sits at path (a link that O_NOFOLLOW stopped at, a
// directory) is refused for that; any other failure is the system's error.
[[noreturn]] void ThrowOpenFailure(const std::string& path, const std::string& what)
{
    int error = errno;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0)
        if (std::string fault = PrivateFault(st, pkFile); !fault.empty())
            Refuse(what, path, fault);
    errno = error;
    ThrowSystemError("cannot open " + what, path);
}

std::string FallbackDirectory()
{
    std::string parent = Env("TMPDIR");
    if (parent.empty())
        parent = "/tmp";
    return parent + "/pixlark-" + IntToStr(geteuid());
}

} // namespace

void ThrowSystemError(const std::string& what, const std::string& path)
{
    throw ESessionError(what + ": " + path + ": " + std::strerror(errno));
}

std::string PrivateDirectoryFault(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    return PrivateFault(st, pkDirectory);
}

void EnsurePrivateDirectory(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) == 0) {
        // The umask may have taken bits the owner needs; a directory we just made is ours to fix.
        if (chmod(path.c_str(), 0700) != 0)
            ThrowSystemError("cannot set the mode of the session directory", path);
    } else if (errno != EEXIST) {
        ThrowSystemError("cannot make the session directory", path);
    }
    std::string fault = PrivateDirectoryFault(path);
    if (!fault.empty())
        throw ESessionError("refusing the session directory " + path + ": it " + fault);
}

std::string SessionDirectory()
{
    std::string runtime = Env("XDG_RUNTIME_DIR");
    std::string path =
        !runtime.empty() && PrivateDirectoryFault(runtime).empty() ? runtime + "/pixlark" : FallbackDirectory();
    EnsurePrivateDirectory(path);
    return path;
}

void CheckPrivateFile(int fd, const std::string& path, const std::string& what)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        ThrowSystemError("cannot examine " + what, path);
    if (std::string fault = PrivateFault(st, pkFile); !fault.empty())
        Refuse(what, path, fault);
}

UniqueFd OpenPrivateFileIfPresent(const std::string& path, int flags, const std::string& what)
{
    UniqueFd fd(open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
    if (!fd.Valid()) {
        if (errno == ENOENT && (flags & O_CREAT) == 0)
            return fd;
        ThrowOpenFailure(path, what);
    }
    CheckPrivateFile(fd.Get(), path, what);
    return fd;
}

UniqueFd OpenPrivateFile(const std::string& path, int flags, const std::string& what)
{
    UniqueFd fd = OpenPrivateFileIfPresent(path, flags, what);
    if (!fd.Valid())
        ThrowOpenFailure(path, what);
    return fd;
}

// flock has no timed wait, so the wait is a series of attempts with growing pauses: a lock that
// is free is taken at once, and one held briefly costs at most a few milliseconds more.
void LockFile(int fd, TFileLock::TMode mode, const std::string& path)
{
    const int operation = (mode == TFileLock::flShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + SessionLockPatience;
    for (auto pause = std::chrono::milliseconds(1);; pause = std::min(2 * pause, std::chrono::milliseconds(50))) {
        if (flock(fd, operation) == 0)
            return;
        if (errno != EWOULDBLOCK && errno != EINTR)
            ThrowSystemError("cannot lock", path);
        if (std::chrono::steady_clock::now() >= deadline)
            throw ESessionError("gave up waiting for the lock on " + path + ": another process has held it for " +
                                IntToStr(SessionLockPatience.count() / 1000) + " seconds");
        std::this_thread::sleep_for(pause);
    }
}

TFileLock::TFileLock(int fd, TMode mode, const std::string& path) : Fd(fd) { LockFile(fd, mode, path); }

TFileLock::~TFileLock() { flock(Fd, LOCK_UN); }

} // namespace platform
