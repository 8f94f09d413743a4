// The per-user session directory that holds what the processes of one user share: the table of
// registered messages, named shared blocks and the peers' sockets. Only its owner can enter it,
// and every file in it is checked to belong to that owner before it is used.
#pragma once

#include <platform/base/Exception.h>
#include <platform/base/UniqueFd.h>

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
// flags are open(2) flags such as O_RDWR | O_CREAT; raises ESessionError naming the path.
UniqueFd OpenPrivateFile(const std::string& path, int flags);

// Raises ESessionError unless the open file fd is a regular file of this user with no group or
// other permission bits. path only names the file in the message.
void CheckPrivateFile(int fd, const std::string& path);

// Holds flock(2) on a descriptor for its lifetime. Raises ESessionError when the lock fails.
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

// "what: path: strerror(errno)" as an ESessionError, for failed system calls.
[[noreturn]] void ThrowSystemError(const std::string& what, const std::string& path);

} // namespace platform
