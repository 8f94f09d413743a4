// Byte streams: the abstract TStream, TFileStream (a file held open for an object's life) and
// TMemoryStream. Every write, seek or size change either happens completely or raises an
// EStreamError subclass naming the file and the operating system's reason.
#pragma once

#include <platform/base/Exception.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class TComponent;

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to count bytes at the position into buffer and advances past them. Returns the
    // number read: fewer than count only at the end of the stream, which is not an error.
    // A count of zero or less reads nothing.
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // Writes count bytes at the position (extending the stream as needed) and advances past
    // them; raises EWriteError unless all of them were written. Zero or less writes nothing.
    virtual void Write(const void* buffer, int32_t count) = 0;
    // Moves the position relative to origin and returns the new position. A position beyond
    // the end is allowed (a later write fills the gap with zeros); before 0 raises.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    virtual int64_t GetPosition() = 0;
    void SetPosition(int64_t position) { Seek(position, soBeginning); }
    virtual int64_t GetSize() = 0;
    // Cuts the stream to size bytes or extends it with zeros; the position is left alone.
    virtual void SetSize(int64_t size) = 0;

    // Writes Instance, its published properties and the components it stores inside it, in the
    // component stream format (platform/base/ComponentStream.h), at the position.
    void WriteComponent(TComponent& Instance);
    // Reads one component that WriteComponent wrote, from the position: into Instance, or with
    // nullptr into a new component of the registered class the stream names (the caller owns
    // it). Refuses damaged input with EComponentStreamError; see ComponentStream.h.
    TComponent* ReadComponent(TComponent* Instance);
};

enum TFileMode : uint8_t {
    fmCreate, // create the file, or empty an existing one; read and write, exclusive
    fmOpenRead, // open an existing file to read; shared with other readers only
    fmOpenReadWrite, // open an existing file to read and write; exclusive
};

// A file opened with a lock that every TFileStream takes (flock on its own descriptor), so
// exclusive holds exclude every other opener, in this process or any other, for as long as
// the stream lives. A file held by another opener raises EFileInUse (EFCreateError for
// fmCreate) at once; an existing file is never emptied while someone else holds it.
// Freeing the stream closes the file and releases the lock.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int32_t Read(void* buffer, int32_t count) override;
    void Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetPosition() override;
    int64_t GetSize() override;
    void SetSize(int64_t size) override;
    // Makes everything written so far durable on the disk (fsync); raises EWriteError. Counted
    // with the writes by TFileFaultInjection.
    void Flush();

    const std::string& GetFileName() const { return FFileName; } // as given to the constructor
    int GetHandle() const { return FHandle; } // the open descriptor, owned by the stream

private:
    [[noreturn]] void RaiseWrite(const char* what, int error) const;

    std::string FFileName;
    int FHandle = -1;
};

// A stream over a block of memory that grows as it is written; it starts empty.
class TMemoryStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override;
    void Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetPosition() override { return FPosition; }
    int64_t GetSize() override { return static_cast<int64_t>(FBytes.size()); }
    void SetSize(int64_t size) override;

    // The contents; valid until the next write or size change.
    const std::vector<uint8_t>& GetBytes() const { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
    int64_t FPosition = 0;
};
// All the bytes of a file (or of a FIFO or device opened there) when there are at most MaxBytes;
// nullopt as soon as more arrive, so an endless device is given up at once. Raises EStreamError,
// naming the file, when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadFileUpTo(const std::string& FileName, int64_t MaxBytes);

// Test facility for failure paths. While a TFileFaultInjection lives, every TFileStream of the
// process counts its writes, seeks, size changes and flushes together with the writes, flushes
// and removals of rollback journals, and the one numbered failAt (1-based) fails as though the
// operating system had refused it with errno `error`: nothing is written, moved, resized or
// removed, and the usual exception is raised. Operations after it succeed
// again. Only one may live at a time (a second raises Exception). With none alive, a stream
// pays one pointer test per call.
class TFileFaultInjection {
public:
    explicit TFileFaultInjection(int64_t failAt, int error = EIO);
    ~TFileFaultInjection();
    TFileFaultInjection(const TFileFaultInjection&) = delete;
    TFileFaultInjection& operator=(const TFileFaultInjection&) = delete;

    bool Fired() const { return FSeen >= FFailAt; } // the chosen operation has been reached

private:
    friend class TFileStream;
    friend class TRollbackJournal;
    // Counts one operation of a stream; returns the errno to fail it with, or 0.
    static int Check();

    int64_t FFailAt;
    int FError;
    int64_t FSeen = 0;
};

} // namespace platform
