#include <platform/session/Session.h>

#include <platform/base/StrUtils.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    if (S_ISLNK(st.st_mode))
        return "is a symbolic link";
    if (!S_ISDIR(st.st_mode))
        return "is not a directory";
    if (st.st_uid != geteuid())
        return "is owned by uid " + IntToStr(st.st_uid) + ", not by uid " + IntToStr(geteuid());
    if ((st.st_mode & PermissionBits) != 0700)
        return "has mode " + OctalMode(st.st_mode) + " instead of 0700";
    return "";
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

void CheckPrivateFile(int fd, const std::string& path)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        ThrowSystemError("cannot examine", path);
    if (!S_ISREG(st.st_mode))
        throw ESessionError("refusing " + path + ": it is not a regular file");
    if (st.st_uid != geteuid())
        throw ESessionError("refusing " + path + ": it is owned by uid " + IntToStr(st.st_uid) + ", not by uid " +
                            IntToStr(geteuid()));
    if ((st.st_mode & 077) != 0)
        throw ESessionError("refusing " + path + ": it has mode " + OctalMode(st.st_mode) + " instead of 0600");
}

UniqueFd OpenPrivateFile(const std::string& path, int flags)
{
    UniqueFd fd(open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.Valid())
        ThrowSystemError("cannot open", path);
    CheckPrivateFile(fd.Get(), path);
    return fd;
}

TFileLock::TFileLock(int fd, TMode mode, const std::string& path) : Fd(fd)
{
    while (flock(fd, mode == flShared ? LOCK_SH : LOCK_EX) != 0) {
        if (errno != EINTR)
            ThrowSystemError("cannot lock", path);
    }
}

TFileLock::~TFileLock() { flock(Fd, LOCK_UN); }

} // namespace platform
