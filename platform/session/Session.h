// The per-user session directory that holds what the processes of one user share: the table of
// registered messages, named shared blocks and the peers' sockets. Only its owner can enter it,
// and every file in it is checked to belong to that owner before it is used.
#pragma once

#include <platform/base/Exception.h>
#include <platform/base/UniqueFd.h>

#include <chrono>
#include <string>

namespace platform {

// A session service could not be used safely or at all: a directory or file failed its checks,
// a name or path was refused, or a system call failed. The message names the path and the fault.
class ESessionError : public Exception {
public:
    using Exception::Exception;
};

// The session directory: $XDG_RUNTIME_DIR/pixlark when XDG_RUNTIME_DIR names a real directory
// owned by this user with mode 0700, else ${TMPDIR:-/tmp}/pixlark-UID. It is made when missing
// and checked on every call; raises ESessionError rather than return a directory that fails.
std::string SessionDirectory();

// Makes path a private directory if it does not exist, then checks it: a real directory (not a
// symbolic link), owned by the effective user, mode exactly 0700. Raises ESessionError.
void EnsurePrivateDirectory(const std::string& path);

// Why path is no private directory of this user, or "" when it is one (also checks existence).
std::string PrivateDirectoryFault(const std::string& path);

// Opens (with create, making the file 0600) a regular file inside a private directory without
// following a link, and checks that it belongs to this user and is closed to everyone else.
// flags are open(2) flags such as O_RDWR | O_CREAT; the open never blocks (on a FIFO planted in
// the file's place, say). what names the file's role ("the lock file"). A file that fails is
// refused with an ESessionError "refusing WHAT PATH: it FAULT" (a symbolic link, not a regular
// file, another owner, an open mode); other failures raise the system error naming the path.
UniqueFd OpenPrivateFile(const std::string& path, int flags, const std::string& what);

// As OpenPrivateFile without O_CREAT, but an invalid descriptor when nothing is at path.
UniqueFd OpenPrivateFileIfPresent(const std::string& path, int flags, const std::string& what);

// Raises the ESessionError refusal above unless the open file fd is a regular file of this user
// with no group or other permission bits. path and what only name the file in the message.
void CheckPrivateFile(int fd, const std::string& path, const std::string& what);

// How long a session lock is waited for. The session's locks are held for single file
// operations, so a holder that keeps one longer is taken to hang (a stopped or stuck process),
// and the caller fails with an error naming the lock rather than hang with it.
constexpr std::chrono::milliseconds SessionLockPatience{3000};

// Holds flock(2) on a descriptor for its lifetime, taken as LockFile does.
class TFileLock {
public:
    enum TMode : unsigned char { flShared, flExclusive };
    TFileLock(int fd, TMode mode, const std::string& path);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

private:
    int Fd;
};

// Takes flock(2) on fd (kept until unlocked or closed), waiting at most SessionLockPatience while
// another holder keeps a conflicting lock. Raises ESessionError naming path when the wait runs
// out ("gave up waiting for the lock on PATH: ...") or the lock fails.
void LockFile(int fd, TFileLock::TMode mode, const std::string& path);

// "what: path: strerror(errno)" as an ESessionError, for failed system calls.
[[noreturn]] void ThrowSystemError(const std::string& what, const std::string& path);

} // namespace platform
