/*
 * Reads inputs and writes outputs for a command-line tool, with "-" standing for the standard
 * streams. Errors leave as EProgramError with an exit code. Both ways of reading pass through
 * ReadChunks, which enforces MaxInputBytes. Writing follows symbolic links first, then replaces a
 * regular or absent file through a temporary one, or writes straight into anything else.
 * RefuseSameFile is a separate check that has to run before the output is written.
 */
#include <tools/gbtool/cli.h>

#include <tools/gbtool/tempfile.h>

#include <platform/base/UniqueFd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace gbtool {

void UsageError(const std::string& message) { throw platform::EProgramError(ExitUsage, message); }
void Fail(const std::string& message) { throw platform::EProgramError(ExitFailure, message); }

std::string DisplayName(const std::string& path) { return path == "-" ? "<stdin>" : path; }

namespace {

// Call this before anything else can change errno.
std::string SystemReason() { return std::strerror(errno); }

[[noreturn]] void TooLarge(const std::string& name)
{
    Fail(name + ": larger than " + std::to_string(MaxInputBytes) + " bytes, the most gbtool reads");
}

// The span handed to the sink points into a local buffer that the next read overwrites, so the
// sink must copy what it keeps. Chunks may be shorter than the buffer.
void ReadChunks(int fd, const std::string& name, const std::function<void(std::span<const uint8_t>)>& sink)
{
    struct stat st {};
    // A regular file's size is known up front, so an oversized one fails before the sink sees a
    // byte. Pipes, and files that grow meanwhile, are caught by the running total below.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > MaxInputBytes)
        TooLarge(name);
    size_t total = 0;
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(name + ": cannot read: " + SystemReason());
        if (n == 0)
            return;
        total += static_cast<size_t>(n);
        // Checked before the sink runs, so it never receives more than the limit; exactly
        // MaxInputBytes still passes.
        if (total > MaxInputBytes)
            TooLarge(name);
        sink(std::span<const uint8_t>(chunk, static_cast<size_t>(n)));
    }
}

// The file a chain of symbolic links starting at path ends at: path itself when it is no link,
// a name that does not exist yet when the last link dangles.
std::string FollowLinks(const std::string& path)
{
    std::filesystem::path current = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current.string();
        // Forty links are followed; a forty-first fails, which also ends a cycle of links.
        if (hops == 40)
            Fail(path + ": cannot create: too many levels of symbolic links");
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error)
            Fail(path + ": cannot create: " + error.message());
        // A relative target counts from the link's own folder: "out/a" pointing to "b" leads to
        // "out/b".
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
}

// Writes into an existing device or FIFO as it is: no temporary file, no rename, no sync.
void WriteInPlace(const std::string& target, std::span<const uint8_t> data, const std::string& display)
{
    // Without O_CREAT the target must already exist, and O_NOCTTY keeps a terminal from becoming
    // the controlling one.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        Fail(display + ": cannot open: " + SystemReason());
    try {
        WriteAll(fd, data, display);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // Some write errors surface only at close, so its result counts. It stands outside the try
    // block, so the descriptor is not closed twice.
    if (::close(fd) != 0)
        Fail(display + ": cannot write: " + SystemReason());
}

// Writes a new copy of the regular file `target` beside it and renames it into place, with the
// owner and mode of the file there (`existing`, empty when there is none yet).
void ReplaceFile(const std::string& target, std::span<const uint8_t> data, const std::optional<struct stat>& existing,
                 const std::string& display)
{
    const std::filesystem::path path = target;
    // The temporary file shares the target's folder because a rename cannot cross file systems; a
    // bare name such as "tiles.bin" gives ".".
    const std::string directory = path.has_parent_path() ? path.parent_path().string() : ".";
    TempFile temp(directory, existing ? existing->st_mode & 0777 : 0666, display);
    if (existing) {
        // Best effort: only a privileged user may give a file away; the mode goes on after the
        // owner, since a change of owner clears the set-ID bits.
        const bool owned = existing->st_uid == ::geteuid() && existing->st_gid == ::getegid();
        if (!owned && ::fchown(temp.Fd(), existing->st_uid, existing->st_gid) != 0 && errno != EPERM)
            Fail(display + ": cannot create: " + SystemReason());
        if (::fchmod(temp.Fd(), existing->st_mode & 07777) != 0)
            Fail(display + ": cannot create: " + SystemReason());
    }
    temp.Write(data);
    // Comes last, so the target's name is taken over only once all the data has been written.
    temp.Commit(path.filename().string());
}

// The file a path or standard stream refers to, if it exists.
std::optional<struct stat> StatOf(const std::string& path, int standardFd)
{
    struct stat st {};
    const int rc = path == "-" ? ::fstat(standardFd, &st) : ::stat(path.c_str(), &st);
    return rc == 0 ? std::optional<struct stat>(st) : std::nullopt;
}

} // namespace

void WriteAll(int fd, std::span<const uint8_t> data, const std::string& name)
{
    // A write may accept only part of the data: if 60 of 100 bytes go out, the next call starts at
    // offset 60. Empty data makes no call at all.
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(name + ": cannot write: " + SystemReason());
        done += static_cast<size_t>(n);
    }
}

void ReadInputChunks(const std::string& path, const std::function<void(std::span<const uint8_t>)>& sink)
{
    if (path == "-")
        return ReadChunks(STDIN_FILENO, DisplayName(path), sink);
    const platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid())
        Fail(path + ": cannot open: " + SystemReason());
    ReadChunks(fd.Get(), path, sink);
}

std::vector<uint8_t> ReadInput(const std::string& path)
{
    std::vector<uint8_t> data;
    ReadInputChunks(path,
                    [&data](std::span<const uint8_t> chunk) { data.insert(data.end(), chunk.begin(), chunk.end()); });
    return data;
}

// Lets a caller reject a file by size before reading it. Missing paths and non-regular files pass
// without complaint.
void RefuseOversizedFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > MaxInputBytes)
        TooLarge(path);
}

// A path that does not exist yet gives false, as does a regular file.
bool IsStream(const std::string& path)
{
    struct stat st {};
    return path == "-" || (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode));
}

void WriteOutput(const std::string& path, std::span<const uint8_t> data)
{
    if (path == "-")
        return WriteAll(STDOUT_FILENO, data, "<stdout>");
    // Renaming onto the link itself would replace the link, so the file it leads to is used;
    // messages still show the path as given.
    const std::string target = FollowLinks(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return ReplaceFile(target, data, std::nullopt, path);
    if (S_ISREG(st.st_mode))
        return ReplaceFile(target, data, st, path);
    WriteInPlace(target, data, path);
}

void WriteOutput(const std::string& path, std::string_view text)
{
    WriteOutput(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void RefuseSameFile(const std::string& in, const std::string& out)
{
    // Device and inode numbers together identify a file, so hard links, symbolic links and
    // redirected standard streams are recognised. Only a regular output is refused: one terminal
    // may serve as both ends, and an output that does not exist yet passes.
    const std::optional<struct stat> input = StatOf(in, STDIN_FILENO), output = StatOf(out, STDOUT_FILENO);
    if (input && output && S_ISREG(output->st_mode) && input->st_dev == output->st_dev &&
        input->st_ino == output->st_ino)
        Fail(DisplayName(in) + " and " + (out == "-" ? "<stdout>" : out) +
             " are the same file; the output must go elsewhere");
}

} // namespace gbtool
