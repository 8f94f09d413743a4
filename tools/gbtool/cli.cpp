#include <tools/gbtool/cli.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace gbtool {

void UsageError(const std::string& message) { throw platform::EProgramError(ExitUsage, message); }
void Fail(const std::string& message) { throw platform::EProgramError(ExitFailure, message); }

std::string DisplayName(const std::string& path) { return path == "-" ? "<stdin>" : path; }

namespace {

std::string SystemReason() { return std::strerror(errno); }

std::vector<uint8_t> ReadAll(int fd, const std::string& name)
{
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(name + ": cannot read: " + SystemReason());
        if (n == 0)
            return data;
        data.insert(data.end(), chunk, chunk + n);
    }
}

void WriteAll(int fd, std::span<const uint8_t> data, const std::string& name)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(name + ": cannot write: " + SystemReason());
        done += static_cast<size_t>(n);
    }
}

} // namespace

std::vector<uint8_t> ReadInput(const std::string& path)
{
    if (path == "-")
        return ReadAll(STDIN_FILENO, DisplayName(path));
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail(path + ": cannot open: " + SystemReason());
    try {
        auto data = ReadAll(fd, path);
        ::close(fd);
        return data;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

void WriteOutput(const std::string& path, std::span<const uint8_t> data)
{
    if (path == "-") {
        WriteAll(STDOUT_FILENO, data, "<stdout>");
        return;
    }
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        Fail(path + ": cannot create: " + SystemReason());
    try {
        WriteAll(fd, data, path);
        if (::fsync(fd) != 0 || ::close(fd) != 0) {
            fd = -1;
            Fail(path + ": cannot write: " + SystemReason());
        }
        fd = -1;
        if (::rename(temp.c_str(), path.c_str()) != 0)
            Fail(path + ": cannot create: " + SystemReason());
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
}

void WriteOutput(const std::string& path, std::string_view text)
{
    WriteOutput(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace gbtool
