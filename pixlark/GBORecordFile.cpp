#include <pixlark/GBORecordFile.h>

#include <corvane/mainlib.h>
#include <platform/base/LittleEndian.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

namespace pixlark {

namespace {

constexpr int64_t SignatureSize = 4;
constexpr int32_t ZeroChunk = 65536;

std::unique_ptr<platform::TFileStream> OpenStream(const std::string& fileName, TGBOOpenMode mode)
{
    const platform::TFileMode fileMode = mode == gbomCreate      ? platform::fmCreate
                                         : mode == gbomReadWrite ? platform::fmOpenReadWrite
                                                                 : platform::fmOpenRead;
    return std::make_unique<platform::TFileStream>(fileName, fileMode);
}

} // namespace

TGBORecordFile::TGBORecordFile(const std::string& fileName, TGBOOpenMode mode, const TGBOFormat& format)
    : TGBORecordFile(OpenStream(fileName, mode), mode, format)
{}

TGBORecordFile::TGBORecordFile(std::unique_ptr<platform::TFileStream> stream, TGBOOpenMode mode,
                               const TGBOFormat& format)
    : FStream(std::move(stream)), FFormat(format), FReadOnly(mode == gbomReadOnly)
{
    if (mode == gbomCreate) {
        const uint8_t signature[4] = {'G', 'B', 'O', static_cast<uint8_t>(FFormat.VersionDigit)};
        FStream->Write(signature, 4);
        return;
    }
    CheckSignature();
    if (FStream->GetPosition() < FStream->GetSize()) {
        ProcessHeader();
        FCur.FirstOfKey = true;
    }
}

void TGBORecordFile::CheckSignature()
{
    uint8_t signature[4] = {};
    FStream->Read(signature, 3);
    if (signature[0] != 'G' || signature[1] != 'B' || signature[2] != 'O')
        Fail("This is not a GBO-file");
    FStream->Read(signature + 3, 1);
    if (signature[3] != static_cast<uint8_t>(FFormat.VersionDigit))
        Fail("This GBO-file version is not supported");
}

TGBOKey TGBORecordFile::KeyOf(const THeader& header) const
{
    const uint8_t* ids = header.data() + FFormat.IDOffset;
    return {platform::GetLE16(ids), platform::GetLE16(ids + 2),
            FFormat.HasThirdID ? platform::GetLE16(ids + 4) : uint16_t{0}};
}

int32_t TGBORecordFile::SizeOf(const THeader& header) const
{
    return platform::GetLE32Signed(header.data() + FFormat.SizeOffset);
}

bool TGBORecordFile::Matches(const THeader& header, const TGBOKey& key) const
{
    const TGBOKey k = KeyOf(header);
    return k.ID == key.ID && k.ObjectID == key.ObjectID && (!FFormat.HasThirdID || k.ThirdID == key.ThirdID);
}

bool TGBORecordFile::FileIsEmpty() { return FStream->GetSize() == SignatureSize; }

void TGBORecordFile::Fail(const std::string& message) const
{
    FFormat.Raise(message);
    std::terminate(); // not reached: Raise throws
}

void TGBORecordFile::RequireRecords()
{
    if (FileIsEmpty())
        Fail("End of file reached");
}

void TGBORecordFile::RequireWritable()
{
    if (FReadOnly)
        Fail("Cannot change \"" + FStream->GetFileName() + "\": the GBO-file is open read-only");
}

void TGBORecordFile::ProcessHeader()
{
    // A short read leaves the bytes it did not reach as they were. The data starts after the
    // full header even then, so a save into such a record never lands in its header.
    FCur.HeaderStart = FStream->GetPosition();
    FStream->Read(FCur.Header.data(), FFormat.HeaderSize);
    FCur.DataStart = FCur.HeaderStart + FFormat.HeaderSize;
    FCur.FirstOfKey = false;
}

void TGBORecordFile::First()
{
    FStream->Seek(SignatureSize, platform::soBeginning);
    ProcessHeader();
    FCur.FirstOfKey = true;
}

bool TGBORecordFile::Eof()
{
    const int32_t size = CurSize();
    return FileIsEmpty() || size < 0 || FCur.DataStart + size >= FStream->GetSize();
}

void TGBORecordFile::Next()
{
    // Eof() false guarantees a size >= 0 and a next header inside the file, so every step
    // moves forward and a walk over any file ends.
    FStream->Seek(FCur.DataStart + std::max(CurSize(), 0), platform::soBeginning);
    if (!Eof())
        ProcessHeader();
}

uint16_t TGBORecordFile::GetCurID()
{
    RequireRecords();
    return CurKey().ID;
}

uint16_t TGBORecordFile::GetCurObjectID()
{
    RequireRecords();
    return CurKey().ObjectID;
}

uint16_t TGBORecordFile::GetCurThirdID()
{
    RequireRecords();
    return CurKey().ThirdID;
}

int32_t TGBORecordFile::GetCurSize()
{
    RequireRecords();
    return CurSize();
}

void TGBORecordFile::LoadData(void* buffer, int32_t count)
{
    RequireRecords();
    const int32_t n = std::min(count, CurSize());
    if (n <= 0)
        return;
    FStream->Seek(FCur.DataStart, platform::soBeginning);
    FStream->Read(buffer, n);
}

void TGBORecordFile::SaveData(const void* buffer, int32_t count)
{
    RequireWritable();
    const int32_t n = std::min(count, CurSize());
    if (n <= 0)
        return;
    FStream->Seek(FCur.DataStart, platform::soBeginning);
    FStream->Write(buffer, n);
}

// One pass over the headers from the first record, as a walk sees them.
TGBORecordFile::TScan TGBORecordFile::Scan(const TGBOKey& key, int64_t copiesAfter)
{
    TScan scan;
    const int64_t fileSize = FStream->GetSize();
    for (int64_t position = SignatureSize; position < fileSize;) {
        THeader header{};
        FStream->Seek(position, platform::soBeginning);
        FStream->Read(header.data(), FFormat.HeaderSize);
        const int32_t size = SizeOf(header);
        if (size < 0) {
            scan.NegativeAt = position;
            return scan;
        }
        if (position > copiesAfter && Matches(header, key))
            scan.Copies.push_back(position);
        scan.LastStart = position;
        position += FFormat.HeaderSize + int64_t{size};
        scan.End = position;
    }
    return scan;
}

// Where a record can be appended so that a walk reaches it. A last record that runs past the
// end of the file is an append that never completed (a crash in the middle of one): appending
// after it would land inside its data, so it is cut off first. Copies beyond the cut go too.
int64_t TGBORecordFile::PrepareAppend(TScan& scan)
{
    if (scan.NegativeAt >= 0)
        Fail("This GBO-file is damaged: the record at offset " + std::to_string(scan.NegativeAt) +
             " has a negative size");
    if (scan.End <= FStream->GetSize())
        return scan.End;
    FStream->SetSize(scan.LastStart);
    std::erase_if(scan.Copies, [&](int64_t at) { return at >= scan.LastStart; });
    return scan.LastStart;
}

// Runs an append step; if it raises, the file is cut back to its former size and the former
// current record restored, so a failed append leaves the file as it was.
template <class Step>
void TGBORecordFile::AppendOrRollBack(Step step)
{
    const int64_t formerSize = FStream->GetSize();
    const TCursor former = FCur;
    try {
        step();
    } catch (...) {
        FCur = former;
        try {
            FStream->SetSize(formerSize);
        } catch (const platform::EStreamError&) {
            // The first failure is the one to report. A tail that could not be cut is an
            // incomplete last record, which the next append cuts off.
        }
        throw;
    }
}

// Writes header + data + zeros up to size at `at`, the end of the records; the new record
// becomes current. dataCount <= size.
void TGBORecordFile::WriteRecord(int64_t at, const TGBOKey& key, int32_t size, const uint8_t* data, int32_t dataCount)
{
    TCursor next;
    next.Header = FFormat.NewHeader;
    platform::PutLE16(next.Header.data() + FFormat.IDOffset, key.ID);
    platform::PutLE16(next.Header.data() + FFormat.IDOffset + 2, key.ObjectID);
    if (FFormat.HasThirdID)
        platform::PutLE16(next.Header.data() + FFormat.IDOffset + 4, key.ThirdID);
    platform::PutLE32(next.Header.data() + FFormat.SizeOffset, static_cast<uint32_t>(size));
    next.HeaderStart = at;
    next.DataStart = at + FFormat.HeaderSize;
    FCur = next;

    FStream->Seek(at, platform::soBeginning);
    FStream->Write(FCur.Header.data(), FFormat.HeaderSize);
    FStream->Write(data, dataCount);
    const std::vector<uint8_t> zeros(static_cast<size_t>(std::min(size - dataCount, ZeroChunk)));
    for (int32_t left = size - dataCount; left > 0; left -= ZeroChunk)
        FStream->Write(zeros.data(), std::min(left, ZeroChunk));
}

void TGBORecordFile::CreateNewObject(const TGBOKey& key, int32_t size)
{
    RequireWritable();
    Append(key, std::max(size, 0), nullptr, 0);
}

void TGBORecordFile::Append(const TGBOKey& key, int32_t size, const uint8_t* data, int32_t dataCount)
{
    TScan scan = Scan(key, INT64_MAX);
    const int64_t at = PrepareAppend(scan);
    AppendOrRollBack([&] { WriteRecord(at, key, size, data, dataCount); });
}

void TGBORecordFile::MarkDeleted(int64_t headerStart)
{
    uint8_t id[2];
    platform::PutLE16(id, FFormat.DeletedID);
    FStream->Seek(headerStart + FFormat.IDOffset, platform::soBeginning);
    FStream->Write(id, 2);
}

// Marks the record at headerStart deleted together with every later live copy of its key.
// Such copies exist only where a crash came between copying a growing record and marking
// its old place; the old record shadows them, so they are marked first, last one first, and
// an interruption anywhere still leaves the old record the one that is found.
void TGBORecordFile::MarkDeletedWithCopies(int64_t headerStart, const std::vector<int64_t>& copies)
{
    for (auto it = copies.rbegin(); it != copies.rend(); ++it)
        MarkDeleted(*it);
    MarkDeleted(headerStart);
}

void TGBORecordFile::DeleteObject()
{
    RequireWritable();
    RequireRecords();
    MarkDeletedWithCopies(FCur.HeaderStart, Scan(CurKey(), FCur.HeaderStart).Copies);
    platform::PutLE16(FCur.Header.data() + FFormat.IDOffset, FFormat.DeletedID);
    FCur.FirstOfKey = false;
}

int64_t TGBORecordFile::AvailableData()
{
    return std::clamp<int64_t>(FStream->GetSize() - FCur.DataStart, 0, std::max(CurSize(), 0));
}

void TGBORecordFile::AssureSpace(int32_t size)
{
    RequireWritable();
    RequireRecords();
    if (size <= CurSize())
        return;
    std::vector<uint8_t> old(static_cast<size_t>(AvailableData()));
    LoadData(old.data(), static_cast<int32_t>(old.size()));
    Grow(size, old.data(), static_cast<int32_t>(old.size()));
}

// Moves the current record to the end with room for size bytes, data first, then zeros.
// Copy first, mark second: until the old record is marked, it is the first match of its key,
// so a failure or a crash at any point leaves it found with its data.
void TGBORecordFile::Grow(int32_t size, const uint8_t* data, int32_t dataCount)
{
    const TCursor oldRecord = FCur;
    const TGBOKey key = CurKey();
    TScan scan = Scan(key, oldRecord.HeaderStart);
    const int64_t at = PrepareAppend(scan);
    AppendOrRollBack([&] {
        WriteRecord(at, key, size, data, dataCount);
        if (at > oldRecord.HeaderStart) // else the old record was the incomplete last one, cut off
            MarkDeletedWithCopies(oldRecord.HeaderStart, scan.Copies);
    });
    FCur.FirstOfKey = oldRecord.FirstOfKey; // the old place and its later copies are marked
}

bool TGBORecordFile::Locate(const TGBOKey& key)
{
    if (FileIsEmpty())
        return false;
    // The current record is taken without reading the file only when it is known to be the
    // first match of its key: a walk may have stopped on a later copy (left by a crash while
    // a record grew, or made on purpose), and the first match is the one that counts.
    if (FCur.FirstOfKey && IsCurrent(key))
        return true;
    First();
    for (;;) {
        if (IsCurrent(key)) {
            FCur.FirstOfKey = true;
            return true;
        }
        if (Eof())
            return false;
        Next();
    }
}

bool TGBORecordFile::LoadFrom(const TGBOKey& key, int32_t size, void* buffer)
{
    corvane::ClearBuf(buffer, size);
    const bool found = Locate(key);
    if (found)
        LoadData(buffer, size);
    return found;
}

// The record's new data goes out with the append whenever there is one, so a failed save
// never leaves a new or moved record without its data. The bytes are those of the plain
// steps: append (or grow), then write.
void TGBORecordFile::SaveTo(const TGBOKey& key, int32_t size, const void* buffer)
{
    RequireWritable();
    const auto* data = static_cast<const uint8_t*>(buffer);
    if (!Locate(key)) {
        Append(key, std::max(size, 0), data, std::max(size, 0));
        FCur.FirstOfKey = true; // there was no record of the key before it
    } else if (size > CurSize())
        Grow(size, data, size);
    else
        SaveData(buffer, size);
}

} // namespace pixlark
