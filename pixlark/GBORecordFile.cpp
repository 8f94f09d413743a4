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
    : FStream(std::move(stream)), FFormat(format), FReadOnly(mode == gbomReadOnly), FJournal(*FStream)
{
    if (mode == gbomCreate) {
        FJournal.Remove(); // it was about the content the file no longer has
        const uint8_t signature[4] = {'G', 'B', 'O', static_cast<uint8_t>(FFormat.VersionDigit)};
        FStream->Write(signature, 4);
        return;
    }
    CheckSignature();
    OpenJournal(mode);
    if (!FileIsEmpty()) {
        ReadHeaderAt(SignatureSize);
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

// A journal found on opening is a change that a writer which died did not finish: a writer
// puts the old bytes back, a reader reads through them. A stale one only goes away.
void TGBORecordFile::OpenJournal(TGBOOpenMode mode)
{
    std::optional<platform::TJournalImage> unfinished = FJournal.Find();
    if (mode == gbomReadOnly)
        FReadThrough = std::move(unfinished);
    else if (unfinished)
        FJournal.RollBack(*unfinished);
    else
        FJournal.Remove();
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

// The size of the file as the records see it: before a dead writer's change, for a reader.
int64_t TGBORecordFile::FileSize()
{
    FinishRollBack();
    return FReadThrough ? FReadThrough->Size : FStream->GetSize();
}

// Reads up to count bytes at `at`, none beyond FileSize(); returns how many.
int32_t TGBORecordFile::ReadAt(int64_t at, void* buffer, int32_t count)
{
    const int32_t n = static_cast<int32_t>(std::clamp<int64_t>(FileSize() - at, 0, std::max(count, 0)));
    FStream->Seek(at, platform::soBeginning);
    const int32_t got = FStream->Read(buffer, n);
    if (FReadThrough)
        FReadThrough->Restore(at, static_cast<uint8_t*>(buffer), got);
    return got;
}

// Whether a whole record starts at `at`: its header and all of its data lie inside the file.
// A record with a negative size is whole (and ends the walk).
bool TGBORecordFile::WholeRecordAt(int64_t at)
{
    THeader header{};
    if (ReadAt(at, header.data(), FFormat.HeaderSize) < FFormat.HeaderSize)
        return false;
    const int32_t size = SizeOf(header);
    return size < 0 || at + FFormat.HeaderSize + size <= FileSize();
}

bool TGBORecordFile::FileIsEmpty() { return !WholeRecordAt(SignatureSize); }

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

void TGBORecordFile::ReadHeaderAt(int64_t at)
{
    // A short read leaves the bytes it did not reach as they were. The data starts after the
    // full header even then, so a save into such a record never lands in its header.
    FCur.HeaderStart = at;
    ReadAt(at, FCur.Header.data(), FFormat.HeaderSize);
    FCur.DataStart = at + FFormat.HeaderSize;
    FCur.FirstOfKey = false;
}

void TGBORecordFile::ProcessHeader() { ReadHeaderAt(FStream->GetPosition()); }

void TGBORecordFile::First()
{
    ReadHeaderAt(SignatureSize);
    FCur.FirstOfKey = true;
}

bool TGBORecordFile::Eof()
{
    const int32_t size = CurSize();
    return FileIsEmpty() || size < 0 || !WholeRecordAt(FCur.DataStart + size);
}

void TGBORecordFile::Next()
{
    // Eof() false guarantees a size >= 0 and a whole next record inside the file, so every
    // step moves forward and a walk over any file ends.
    const int64_t next = FCur.DataStart + std::max(CurSize(), 0);
    if (!Eof())
        ReadHeaderAt(next);
    else
        FStream->Seek(next, platform::soBeginning);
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
    ReadAt(FCur.DataStart, buffer, std::min(count, CurSize()));
}

void TGBORecordFile::SaveData(const void* buffer, int32_t count)
{
    RequireWritable();
    const int32_t n = std::min(count, CurSize());
    if (n <= 0)
        return;
    Change({{FCur.DataStart, n}}, [&] {
        FStream->Seek(FCur.DataStart, platform::soBeginning);
        FStream->Write(buffer, n);
    });
}

// One pass over the whole records from the first, as a walk sees them.
TGBORecordFile::TScan TGBORecordFile::Scan(const TGBOKey& key, int64_t copiesAfter)
{
    TScan scan;
    for (int64_t position = SignatureSize; WholeRecordAt(position);) {
        THeader header{};
        ReadAt(position, header.data(), FFormat.HeaderSize);
        const int32_t size = SizeOf(header);
        if (size < 0) {
            scan.NegativeAt = position;
            return scan;
        }
        if (position > copiesAfter && Matches(header, key))
            scan.Copies.push_back(position);
        position += FFormat.HeaderSize + int64_t{size};
        scan.End = position;
    }
    return scan;
}

// Where a record can be appended so that a walk reaches it: after the last whole record. An
// incomplete record there (an append that never completed) is no record; it is cut off, which
// changes nothing any walk sees.
int64_t TGBORecordFile::PrepareAppend(const TScan& scan)
{
    if (scan.NegativeAt >= 0)
        Fail("This GBO-file is damaged: the record at offset " + std::to_string(scan.NegativeAt) +
             " has a negative size");
    if (scan.End < FileSize())
        FStream->SetSize(scan.End);
    return scan.End;
}

// Runs a change of the file as one step that happens completely or not at all, also for a
// process killed in the middle: the bytes it overwrites inside the file (`overwritten`) go to
// the journal first, anything it appends lies beyond the file's former size. When the step
// has reached the disk the journal goes. If anything raises, the file and the current record
// are put back as they were.
template <class Step>
void TGBORecordFile::Change(const std::vector<platform::TByteRange>& overwritten, Step step)
{
    FinishRollBack();
    const int64_t formerSize = FStream->GetSize();
    const TCursor former = FCur;
    std::optional<platform::TJournalImage> journal;
    try {
        if (!overwritten.empty())
            journal = FJournal.Begin(overwritten);
        step();
        FStream->Flush();
        if (journal)
            FJournal.Remove();
    } catch (...) {
        FCur = former;
        Undo(journal, formerSize);
        throw;
    }
}

// Puts the file back after a failed change. The first failure is the one to report; one in
// putting back leaves the journal (or, without one, an incomplete last record, which is no
// record) and is made good later.
void TGBORecordFile::Undo(const std::optional<platform::TJournalImage>& journal, int64_t formerSize)
{
    try {
        if (journal)
            FJournal.RollBack(*journal);
        else
            FStream->SetSize(formerSize);
    } catch (const platform::EStreamError&) {
        FUnfinished = journal;
    }
}

// Completes the putting back of a failed change before the file is used again.
void TGBORecordFile::FinishRollBack()
{
    if (!FUnfinished)
        return;
    const platform::TJournalImage journal = *FUnfinished;
    FUnfinished.reset(); // RollBack uses the file, which calls here again
    try {
        FJournal.RollBack(journal);
    } catch (...) {
        FUnfinished = journal;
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

// An append overwrites nothing, so it needs no journal: cut short, it is an incomplete record.
void TGBORecordFile::Append(const TGBOKey& key, int32_t size, const uint8_t* data, int32_t dataCount)
{
    const int64_t at = PrepareAppend(Scan(key, INT64_MAX));
    Change({}, [&] { WriteRecord(at, key, size, data, dataCount); });
}

platform::TByteRange TGBORecordFile::IDField(int64_t headerStart) const { return {headerStart + FFormat.IDOffset, 2}; }

// The ID fields MarkDeletedWithCopies writes.
std::vector<platform::TByteRange> TGBORecordFile::IDFields(int64_t headerStart,
                                                           const std::vector<int64_t>& copies) const
{
    std::vector<platform::TByteRange> fields{IDField(headerStart)};
    for (int64_t at : copies)
        fields.push_back(IDField(at));
    return fields;
}

void TGBORecordFile::MarkDeleted(int64_t headerStart)
{
    uint8_t id[2];
    platform::PutLE16(id, FFormat.DeletedID);
    FStream->Seek(IDField(headerStart).Offset, platform::soBeginning);
    FStream->Write(id, 2);
}

// Marks the record at headerStart deleted together with every later copy of its key. Such
// copies exist where a writer without a journal died between copying a growing record
// and marking its old place, or were made on purpose; the old record shadows them, so they
// are marked first, last one first.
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
    const std::vector<int64_t> copies = Scan(CurKey(), FCur.HeaderStart).Copies;
    Change(IDFields(FCur.HeaderStart, copies), [&] { MarkDeletedWithCopies(FCur.HeaderStart, copies); });
    platform::PutLE16(FCur.Header.data() + FFormat.IDOffset, FFormat.DeletedID);
    FCur.FirstOfKey = false;
}

void TGBORecordFile::AssureSpace(int32_t size)
{
    RequireWritable();
    RequireRecords();
    if (size <= CurSize())
        return;
    std::vector<uint8_t> old(static_cast<size_t>(std::max(CurSize(), 0)));
    LoadData(old.data(), static_cast<int32_t>(old.size()));
    Grow(size, old.data(), static_cast<int32_t>(old.size()));
}

// Moves the current record to the end with room for size bytes, data first, then zeros, and
// marks the old place (and its later copies) deleted, as one change.
void TGBORecordFile::Grow(int32_t size, const uint8_t* data, int32_t dataCount)
{
    const TCursor oldRecord = FCur;
    const TGBOKey key = CurKey();
    const TScan scan = Scan(key, oldRecord.HeaderStart);
    const int64_t at = PrepareAppend(scan);
    Change(IDFields(oldRecord.HeaderStart, scan.Copies), [&] {
        WriteRecord(at, key, size, data, dataCount);
        MarkDeletedWithCopies(oldRecord.HeaderStart, scan.Copies);
    });
    FCur.FirstOfKey = oldRecord.FirstOfKey; // the old place and its later copies are marked
}

bool TGBORecordFile::Locate(const TGBOKey& key)
{
    if (FileIsEmpty())
        return false;
    // The current record is taken without reading the file only when it is known to be the
    // first match of its key: a walk may have stopped on a later copy, and the first match is
    // the one that counts.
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
