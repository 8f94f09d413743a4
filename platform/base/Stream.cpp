/*
 * Implements streams over a locked file descriptor and over a byte buffer in memory, plus planned
 * faults for testing failure paths. A file stream opens, locks and, when creating, empties its
 * file in the constructor, and holds the lock until it is destroyed. Its Write, Seek, SetSize and
 * Flush consult the shared fault plan before the system call, while Read, GetPosition and GetSize
 * do not. System errors from these operations become exceptions that name the file.
 */
#include <platform/base/ComponentStream.h>
#include <platform/base/Stream.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// The one live fault plan, if any (see TFileFaultInjection).
TFileFaultInjection* ActiveFaults = nullptr;

std::string Reason(int error) { return std::strerror(error); }

int OpenFlags(TFileMode mode)
{
    switch (mode) {
    case fmCreate:
        // Never O_TRUNC: the file is emptied only once this opener holds the lock.
        return O_RDWR | O_CREAT | O_CLOEXEC;
    case fmOpenRead: return O_RDONLY | O_CLOEXEC;
    case fmOpenReadWrite: return O_RDWR | O_CLOEXEC;
    }
    return O_RDONLY | O_CLOEXEC;
}

[[noreturn]] void RaiseOpen(const std::string& fileName, TFileMode mode, const std::string& reason)
{
    if (mode == fmCreate)
        throw EFCreateError("Cannot create file \"" + fileName + "\": " + reason);
    throw EFOpenError("Cannot open file \"" + fileName + "\": " + reason);
}

// Only the two open modes raise EFileInUse; a create that meets a lock raises EFCreateError, so a
// handler for EFileInUse alone may not see it.
[[noreturn]] void RaiseInUse(const std::string& fileName, TFileMode mode)
{
    if (mode == fmCreate)
        RaiseOpen(fileName, mode, "the file is in use");
    throw EFileInUse("Cannot open file \"" + fileName + "\": the file is in use");
}

} // namespace

void TStream::WriteComponent(TComponent& Instance) { WriteComponentStream(*this, Instance); }

TComponent* TStream::ReadComponent(TComponent* Instance) { return ReadComponentStream(*this, Instance); }

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : FFileName(fileName)
{
    FHandle = ::open(fileName.c_str(), OpenFlags(mode), 0666);
    if (FHandle < 0)
        RaiseOpen(fileName, mode, Reason(errno));
    // Readers share the lock and a writer excludes everyone else. LOCK_NB makes a conflict fail at
    // once with EWOULDBLOCK instead of waiting for the holder.
    const int lock = mode == fmOpenRead ? LOCK_SH : LOCK_EX;
    int rc;
    while ((rc = ::flock(FHandle, lock | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // Saved first because close may change errno. The descriptor is closed by hand since the
        // destructor does not run when a constructor throws.
        const int error = errno;
        ::close(FHandle);
        if (error == EWOULDBLOCK)
            RaiseInUse(fileName, mode);
        RaiseOpen(fileName, mode, Reason(error));
    }
    if (mode == fmCreate && ::ftruncate(FHandle, 0) != 0) {
        const int error = errno;
        ::close(FHandle);
        RaiseOpen(fileName, mode, Reason(error));
    }
}

TFileStream::~TFileStream()
{
    ::close(FHandle); // closing the last descriptor of the file releases the lock
}

void TFileStream::RaiseWrite(const char* what, int error) const
{
    throw EWriteError(std::string("Cannot ") + what + " file \"" + FFileName + "\": " + Reason(error));
}

// Repeats short reads, so a result below a positive count means the end of the file was reached. A
// count of zero or less reads nothing and returns 0.
int32_t TFileStream::Read(void* buffer, int32_t count)
{
    int32_t done = 0;
    while (done < count) {
        ssize_t n = ::read(FHandle, static_cast<uint8_t*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError("Cannot read file \"" + FFileName + "\": " + Reason(errno));
        if (n == 0)
            break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

void TFileStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return;
    // Asked once per call, so a Write counts as one operation however many system calls the loop
    // needs, and an empty one does not count. A planned fault strikes before any byte is written;
    // a real error may come after part of the buffer has reached the file.
    if (int error = TFileFaultInjection::Check())
        RaiseWrite("write", error);
    int32_t done = 0;
    while (done < count) {
        ssize_t n = ::write(FHandle, static_cast<const uint8_t*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            RaiseWrite("write", errno);
        done += static_cast<int32_t>(n);
    }
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    // A planned fault skips lseek, so the position stays where it was.
    int error = TFileFaultInjection::Check();
    off_t position = -1;
    if (error == 0) {
        position = ::lseek(FHandle, static_cast<off_t>(offset), whence);
        error = position < 0 ? errno : 0;
    }
    if (error != 0)
        throw EStreamError("Cannot seek to " + std::to_string(offset) + " in file \"" + FFileName +
                           "\": " + Reason(error));
    return position;
}

int64_t TFileStream::GetPosition()
{
    return ::lseek(FHandle, 0, SEEK_CUR); // cannot fail on an open regular file
}

int64_t TFileStream::GetSize()
{
    struct stat st {};
    if (::fstat(FHandle, &st) != 0)
        throw EStreamError("Cannot read the size of file \"" + FFileName + "\": " + Reason(errno));
    return st.st_size;
}

// The file position does not move, even when the file shrinks to less than it.
void TFileStream::SetSize(int64_t size)
{
    int error = TFileFaultInjection::Check();
    if (error == 0 && ::ftruncate(FHandle, static_cast<off_t>(size)) != 0)
        error = errno;
    if (error != 0)
        RaiseWrite("resize", error);
}

// TRollbackJournal::RollBack calls this before it removes the journal: the restored bytes must be
// on the disk before the only copy of them goes.
void TFileStream::Flush()
{
    int error = TFileFaultInjection::Check();
    if (error == 0 && ::fsync(FHandle) != 0)
        error = errno;
    if (error != 0)
        RaiseWrite("flush", error);
}

// Positions and sizes of a memory stream stay below half the range, so a position plus any
// count cannot overflow (and no such block could be allocated anyway).
constexpr int64_t MaxPosition = std::numeric_limits<int64_t>::max() / 2;

int32_t TMemoryStream::Read(void* buffer, int32_t count)
{
    // The position may lie beyond the end after a Seek or a shrink; available is then 0 and
    // nothing is copied. With 10 bytes, position 8 and count 5, n is 2.
    const int64_t available = std::max<int64_t>(0, GetSize() - FPosition);
    const int32_t n = static_cast<int32_t>(std::clamp<int64_t>(count, 0, available));
    if (n > 0)
        std::memcpy(buffer, FBytes.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

void TMemoryStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return;
    // Grows the buffer before copying, so the target range exists: size 4, position 6 and count 2
    // give size 8. If SetSize throws, neither the position nor the stored bytes have changed. An
    // end above MaxPosition also exceeds the size, so SetSize catches it.
    const int64_t end = FPosition + count;
    if (end > GetSize())
        SetSize(end);
    std::memcpy(FBytes.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition = end;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : GetSize();
    // Tests the offset against the room on either side of base, so base + offset is computed only
    // when it lies in 0 to MaxPosition. From base 10, -10 gives 0 and -11 is refused. Going past
    // the end is allowed and does not grow the buffer; a later Write does.
    if (offset < -base || offset > MaxPosition - base)
        throw EStreamError("Cannot seek " + std::to_string(offset) + " bytes from " + std::to_string(base) +
                           " in a memory stream");
    FPosition = base + offset;
    return FPosition;
}

// Leaves FPosition alone, so after a shrink it can lie past the end, which Read and Write both
// handle.
void TMemoryStream::SetSize(int64_t size)
{
    if (size < 0)
        throw EWriteError("Cannot resize a memory stream to " + std::to_string(size) + " bytes");
    if (size > MaxPosition)
        throw EOutOfMemory();
    GuardAllocation([&] { FBytes.resize(static_cast<size_t>(size)); });
}

TFileFaultInjection::TFileFaultInjection(int64_t failAt, int error) : FFailAt(failAt), FError(error)
{
    // Thrown before ActiveFaults is set, and the destructor of the rejected object does not run,
    // so the earlier plan stays active.
    if (ActiveFaults)
        throw Exception("A file fault injection is already active");
    ActiveFaults = this;
}

TFileFaultInjection::~TFileFaultInjection() { ActiveFaults = nullptr; }

int TFileFaultInjection::Check()
{
    if (!ActiveFaults)
        return 0;
    // Counts the operation and fails only the one whose number equals FFailAt: with FFailAt 3, the
    // call that raises FSeen to 3 gets FError and the next gets 0 again. TRollbackJournal draws on
    // the same counter, so journal and stream operations are numbered in one sequence.
    return ++ActiveFaults->FSeen == ActiveFaults->FFailAt ? ActiveFaults->FError : 0;
}

// Opens with a shared lock, so it raises EFileInUse while a writer holds the file. The limit is
// tested on the bytes actually read, before each chunk is stored: with MaxBytes 100000, a file of
// 120000 bytes passes the first chunk of 65536 and yields nullopt at the second. A file of exactly
// MaxBytes is returned whole, and an empty one gives an empty vector, not nullopt, when MaxBytes
// is 0 or more.
std::optional<std::vector<uint8_t>> ReadFileUpTo(const std::string& FileName, int64_t MaxBytes)
{
    TFileStream file(FileName, fmOpenRead);
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    while (const int32_t n = file.Read(chunk, static_cast<int32_t>(sizeof chunk))) {
        if (static_cast<int64_t>(data.size()) + n > MaxBytes)
            return std::nullopt;
        GuardAllocation([&] { data.insert(data.end(), chunk, chunk + n); });
    }
    return data;
}

} // namespace platform
