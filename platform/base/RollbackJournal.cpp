#include <platform/base/RollbackJournal.h>

#include <platform/base/LittleEndian.h>
#include <platform/base/UniqueFd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

// Journal layout, little-endian: magic, the file's identity, its size before the change, a
// fingerprint of its content, the number of ranges, then per range its offset, length and old
// bytes; last a checksum of all the bytes before it.
constexpr uint8_t Magic[8] = {'R', 'B', 'J', 'R', 'N', 'L', '0', '1'};
constexpr size_t FixedSize = 8 + 8 + 8 + 8 + 4 + 8 + 8 + 4;
constexpr int64_t FingerprintSpan = 4096;
constexpr size_t RangeHeaderSize = 8 + 4;
constexpr size_t ChecksumSize = 8;

// Which file a journal was written for. The birth time tells a file from a later one that
// reuses its inode number (0 where the file system does not keep one).
struct TIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t BirthSeconds = 0;
    uint32_t BirthNanoseconds = 0;
    bool operator==(const TIdentity&) const = default;
};

TIdentity IdentityOf(int fd, const std::string& fileName)
{
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0)
        throw EStreamError("Cannot examine file \"" + fileName + "\": " + std::strerror(errno));
    TIdentity id;
    id.Device = uint64_t{st.stx_dev_major} << 32 | st.stx_dev_minor;
    id.Inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME) {
        id.BirthSeconds = st.stx_btime.tv_sec;
        id.BirthNanoseconds = st.stx_btime.tv_nsec;
    }
    return id;
}

// FNV-1a, 64 bits: enough to tell a journal cut short or overwritten from a whole one.
uint64_t Checksum(const uint8_t* data, size_t size)
{
    uint64_t h = 0xCBF29CE484222325u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 0x100000001B3u;
    return h;
}

// A checksum of the first and the last FingerprintSpan bytes below size, with the bytes of
// the ranges counted as zeros. A change writes only its ranges and beyond the former size, so
// the fingerprint outlives it; a file rewritten in place by something else most likely not.
uint64_t Fingerprint(TFileStream& file, int64_t size, const std::vector<TByteRange>& ranges)
{
    std::vector<uint8_t> sample;
    for (int64_t from : {int64_t{0}, std::max<int64_t>(size - FingerprintSpan, FingerprintSpan)}) {
        const int64_t count = std::min(size - from, FingerprintSpan);
        if (count <= 0)
            continue;
        std::vector<uint8_t> part(static_cast<size_t>(count));
        file.Seek(from, soBeginning);
        part.resize(static_cast<size_t>(file.Read(part.data(), static_cast<int32_t>(count))));
        for (const TByteRange& r : ranges)
            for (int64_t at = std::max(from, r.Offset); at < std::min(from + count, r.Offset + r.Count); ++at)
                if (at - from < static_cast<int64_t>(part.size()))
                    part[static_cast<size_t>(at - from)] = 0;
        sample.insert(sample.end(), part.begin(), part.end());
    }
    return Checksum(sample.data(), sample.size());
}

std::vector<TByteRange> RangesOf(const TJournalImage& image)
{
    std::vector<TByteRange> ranges;
    for (const TSavedBytes& r : image.Ranges)
        ranges.push_back({r.Offset, static_cast<int32_t>(r.Bytes.size())});
    return ranges;
}

std::vector<uint8_t> Encode(const TIdentity& id, uint64_t fingerprint, const TJournalImage& image)
{
    std::vector<uint8_t> out(Magic, Magic + 8);
    AppendLE64(out, id.Device);
    AppendLE64(out, id.Inode);
    AppendLE64(out, static_cast<uint64_t>(id.BirthSeconds));
    AppendLE32(out, id.BirthNanoseconds);
    AppendLE64(out, static_cast<uint64_t>(image.Size));
    AppendLE64(out, fingerprint);
    AppendLE32(out, static_cast<uint32_t>(image.Ranges.size()));
    for (const TSavedBytes& r : image.Ranges) {
        AppendLE64(out, static_cast<uint64_t>(r.Offset));
        AppendLE32(out, static_cast<uint32_t>(r.Bytes.size()));
        out.insert(out.end(), r.Bytes.begin(), r.Bytes.end());
    }
    AppendLE64(out, Checksum(out.data(), out.size()));
    return out;
}

// The journal's content, when it is whole, written for the file with identity `expected`, and
// every range lies inside the recorded size; also the fingerprint it recorded.
std::optional<TJournalImage> Decode(const std::vector<uint8_t>& in, const TIdentity& expected, uint64_t& fingerprint)
{
    if (in.size() < FixedSize + ChecksumSize || !std::equal(Magic, Magic + 8, in.begin()))
        return std::nullopt;
    const size_t body = in.size() - ChecksumSize;
    if (GetLE64(in.data() + body) != Checksum(in.data(), body))
        return std::nullopt;
    const uint8_t* p = in.data() + 8;
    TIdentity id{GetLE64(p), GetLE64(p + 8), static_cast<int64_t>(GetLE64(p + 16)), GetLE32(p + 24)};
    TJournalImage image;
    image.Size = static_cast<int64_t>(GetLE64(p + 28));
    fingerprint = GetLE64(p + 36);
    const uint32_t count = GetLE32(p + 44);
    if (!(id == expected) || image.Size < 0)
        return std::nullopt;
    size_t at = FixedSize;
    for (uint32_t i = 0; i < count; ++i) {
        if (body - at < RangeHeaderSize)
            return std::nullopt;
        const auto offset = static_cast<int64_t>(GetLE64(in.data() + at));
        const uint32_t length = GetLE32(in.data() + at + 8);
        at += RangeHeaderSize;
        if (body - at < length || offset < 0 || offset > image.Size || image.Size - offset < length)
            return std::nullopt;
        image.Ranges.push_back({offset, std::vector<uint8_t>(in.begin() + at, in.begin() + at + length)});
        at += length;
    }
    return at == body ? std::optional<TJournalImage>(std::move(image)) : std::nullopt;
}

std::string Reason(int error) { return std::strerror(error); }

std::string OctalMode(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

} // namespace

template <class Call>
int TRollbackJournal::Attempt(Call call)
{
    if (int error = TFileFaultInjection::Check())
        return error;
    return call() == 0 ? 0 : errno;
}

void TJournalImage::Restore(int64_t offset, uint8_t* buffer, int32_t count) const
{
    for (const TSavedBytes& r : Ranges) {
        const int64_t from = std::max(offset, r.Offset);
        const int64_t to = std::min(offset + count, r.Offset + static_cast<int64_t>(r.Bytes.size()));
        if (from < to)
            std::memcpy(buffer + (from - offset), r.Bytes.data() + (from - r.Offset), static_cast<size_t>(to - from));
    }
}

TRollbackJournal::TRollbackJournal(TFileStream& file) : FFile(file), FName(file.GetFileName() + ".journal") {}

std::optional<TJournalImage> TRollbackJournal::Find()
{
    const auto refuse = [&](const std::string& fault) {
        throw EFOpenError("Cannot open file \"" + FFile.GetFileName() + "\": its journal \"" + FName + "\" " + fault);
    };
    // O_NONBLOCK: a FIFO planted under the name must not stall the opener.
    UniqueFd fd(::open(FName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid() && errno == ENOENT)
        return std::nullopt;
    if (!fd.Valid())
        refuse(errno == ELOOP ? "is a symbolic link" : "cannot be read: " + Reason(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        refuse("cannot be examined: " + Reason(errno));
    if (!S_ISREG(st.st_mode))
        refuse("is not a regular file");
    if (st.st_uid != ::geteuid())
        refuse("belongs to uid " + std::to_string(st.st_uid) + ", not to uid " + std::to_string(::geteuid()));
    if ((st.st_mode & 077) != 0)
        refuse("has mode " + OctalMode(st.st_mode) + ", open to other users");
    const int64_t fileSize = FFile.GetSize();
    // A journal holds at most every byte of the file plus a range header per 8 bytes.
    if (st.st_size > 3 * fileSize + static_cast<int64_t>(FixedSize + ChecksumSize))
        return std::nullopt;
    std::vector<uint8_t> content(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::read(fd.Get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            refuse("cannot be read: " + Reason(errno));
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    content.resize(done);
    uint64_t fingerprint = 0;
    std::optional<TJournalImage> image =
        Decode(content, IdentityOf(FFile.GetHandle(), FFile.GetFileName()), fingerprint);
    // A change only ever grows the file and keeps its fingerprint: anything else is another
    // content under the same identity.
    if (!image || fileSize < image->Size || Fingerprint(FFile, image->Size, RangesOf(*image)) != fingerprint)
        return std::nullopt;
    return image;
}

TJournalImage TRollbackJournal::Begin(const std::vector<TByteRange>& ranges)
{
    TJournalImage image;
    image.Size = FFile.GetSize();
    for (const TByteRange& r : ranges) {
        TSavedBytes saved{r.Offset, std::vector<uint8_t>(static_cast<size_t>(r.Count))};
        FFile.Seek(r.Offset, soBeginning);
        FFile.Read(saved.Bytes.data(), r.Count);
        image.Ranges.push_back(std::move(saved));
    }
    const std::vector<uint8_t> content =
        Encode(IdentityOf(FFile.GetHandle(), FFile.GetFileName()), Fingerprint(FFile, image.Size, ranges), image);

    ::unlink(FName.c_str()); // a stale journal: the file has not changed since it was written
    const auto fail = [&](int error) {
        ::unlink(FName.c_str());
        throw EWriteError("Cannot write journal \"" + FName + "\": " + Reason(error));
    };
    UniqueFd fd(::open(FName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.Valid())
        fail(errno);
    size_t done = 0;
    while (done < content.size()) {
        if (int error = TFileFaultInjection::Check())
            fail(error);
        const ssize_t n = ::write(fd.Get(), content.data() + done, content.size() - done);
        if (n < 0 && errno != EINTR)
            fail(errno);
        done += n > 0 ? static_cast<size_t>(n) : 0;
    }
    if (int error = Attempt([&] { return ::fsync(fd.Get()); }))
        fail(error);
    SyncDirectory();
    return image;
}

void TRollbackJournal::RollBack(const TJournalImage& image)
{
    for (const TSavedBytes& r : image.Ranges) {
        FFile.Seek(r.Offset, soBeginning);
        FFile.Write(r.Bytes.data(), static_cast<int32_t>(r.Bytes.size()));
    }
    FFile.SetSize(image.Size);
    FFile.Flush();
    Remove();
}

void TRollbackJournal::Remove()
{
    const int error = Attempt([&] { return ::unlink(FName.c_str()); });
    if (error == ENOENT)
        return;
    if (error != 0)
        throw EWriteError("Cannot remove journal \"" + FName + "\": " + Reason(error));
    SyncDirectory();
}

// A journal's creation or removal counts only once its directory entry is on the disk.
void TRollbackJournal::SyncDirectory()
{
    std::string dir = std::filesystem::path(FName).parent_path().string();
    if (dir.empty())
        dir = ".";
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int error = fd.Valid() ? Attempt([&] { return ::fsync(fd.Get()); }) : errno;
    if (error != 0)
        throw EWriteError("Cannot flush directory \"" + dir + "\": " + Reason(error));
}

} // namespace platform
