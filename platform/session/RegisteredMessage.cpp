#include <platform/session/RegisteredMessage.h>

#include <platform/base/StrUtils.h>
#include <platform/session/Session.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The table is a file in the session directory with one upper-cased name per line; a name's
// number is FirstRegisteredMessage plus its line index. Lines are only ever appended, under an
// exclusive flock, so numbers never change. A process that died while appending leaves a last
// line without its line break: that fragment is no entry and is cut off before the next append.

bool IsRefusedName(const std::string& name)
{
    return name.empty() || name.size() > MaxRegisteredNameLength || name.find('\n') != std::string::npos ||
           name.find('\0') != std::string::npos;
}

std::string ReadAll(int fd, const std::string& path)
{
    std::string text;
    char chunk[4096];
    for (off_t offset = 0;;) {
        ssize_t n = pread(fd, chunk, sizeof chunk, offset);
        if (n < 0)
            ThrowSystemError("cannot read", path);
        if (n == 0)
            return text;
        text.append(chunk, static_cast<size_t>(n));
        offset += n;
    }
}

struct TLookup {
    uint32_t Index = 0; // line index of the name, or the number of complete lines when absent
    bool Found = false;
    size_t CompleteLength = 0; // bytes of the table up to and including its last line break
};

TLookup FindName(const std::string& table, const std::string& name)
{
    TLookup lookup;
    for (size_t start = 0;;) {
        size_t end = table.find('\n', start);
        if (end == std::string::npos)
            return lookup;
        if (table.compare(start, end - start, name) == 0) {
            lookup.Found = true;
            return lookup;
        }
        ++lookup.Index;
        start = end + 1;
        lookup.CompleteLength = start;
    }
}

void Append(int fd, const std::string& path, size_t at, const std::string& line)
{
    if (ftruncate(fd, static_cast<off_t>(at)) != 0)
        ThrowSystemError("cannot trim", path);
    for (size_t done = 0; done < line.size();) {
        ssize_t n = pwrite(fd, line.data() + done, line.size() - done, static_cast<off_t>(at + done));
        if (n < 0)
            ThrowSystemError("cannot write", path);
        done += static_cast<size_t>(n);
    }
}

} // namespace

uint32_t RegisterWindowMessage(const std::string& name)
{
    if (IsRefusedName(name))
        return 0;
    std::string key = UpperCase(name);
    std::string path = SessionDirectory() + "/messages";
    UniqueFd fd = OpenPrivateFile(path, O_RDWR | O_CREAT, "the message table");
    TFileLock lock(fd.Get(), TFileLock::flExclusive, path);

    TLookup lookup = FindName(ReadAll(fd.Get(), path), key);
    constexpr uint32_t capacity = LastRegisteredMessage - FirstRegisteredMessage + 1;
    if (lookup.Index >= capacity)
        return 0;
    if (!lookup.Found)
        Append(fd.Get(), path, lookup.CompleteLength, key + '\n');
    return FirstRegisteredMessage + lookup.Index;
}

} // namespace platform
