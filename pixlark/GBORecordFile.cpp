#include <pixlark/GBORecordFile.h>

#include <corvane/mainlib.h>

#include <algorithm>
#include <vector>

namespace pixlark {

namespace {

constexpr int64_t SignatureSize = 4;
constexpr int32_t ZeroChunk = 65536;

void Put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

TGBORecordFile::TGBORecordFile(std::unique_ptr<platform::TFileStream> stream, bool created,
                               const TGBOFormat& format)
    : FStream(std::move(stream)), FFormat(format)
{
    if (created) {
        const uint8_t signature[4] = {'G', 'B', 'O', static_cast<uint8_t>(FFormat.VersionDigit)};
        FStream->Write(signature, 4);
        return;
    }
    CheckSignature();
    if (FStream->GetPosition() < FStream->GetSize())
        ProcessHeader();
}

void TGBORecordFile::CheckSignature()
{
    uint8_t signature[4] = {};
    FStream->Read(signature, 3);
    if (signature[0] != 'G' || signature[1] != 'B' || signature[2] != 'O')
        FFormat.Raise("This is not a GBO-file");
    FStream->Read(signature + 3, 1);
    if (signature[3] != static_cast<uint8_t>(FFormat.VersionDigit))
        FFormat.Raise("This GBO-file version is not supported");
}

uint16_t TGBORecordFile::Field16(int32_t offset) const
{
    return static_cast<uint16_t>(FCur.Header[offset] | FCur.Header[offset + 1] << 8);
}

int32_t TGBORecordFile::CurSize() const
{
    const uint8_t* p = FCur.Header.data() + FFormat.SizeOffset;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

bool TGBORecordFile::IsCurrent(const TGBOKey& key) const
{
    return Field16(FFormat.IDOffset) == key.ID && Field16(FFormat.IDOffset + 2) == key.ObjectID &&
           (!FFormat.HasThirdID || Field16(FFormat.IDOffset + 4) == key.ThirdID);
}

bool TGBORecordFile::FileIsEmpty() { return FStream->GetSize() == SignatureSize; }

void TGBORecordFile::RequireRecords()
{
    if (FileIsEmpty())
        FFormat.Raise("End of file reached");
}

void TGBORecordFile::ProcessHeader()
{
    // A short read leaves the bytes it did not reach as they were.
    FCur.HeaderStart = FStream->GetPosition();
    FStream->Read(FCur.Header.data(), FFormat.HeaderSize);
    FCur.DataStart = FStream->GetPosition();
}

void TGBORecordFile::First()
{
    FStream->Seek(SignatureSize, platform::soBeginning);
    ProcessHeader();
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
    return Field16(FFormat.IDOffset);
}

uint16_t TGBORecordFile::GetCurObjectID()
{
    RequireRecords();
    return Field16(FFormat.IDOffset + 2);
}

uint16_t TGBORecordFile::GetCurThirdID()
{
    RequireRecords();
    return FFormat.HasThirdID ? Field16(FFormat.IDOffset + 4) : 0;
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
    const int32_t n = std::min(count, CurSize());
    if (n <= 0)
        return;
    FStream->Seek(FCur.DataStart, platform::soBeginning);
    FStream->Write(buffer, n);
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
            // The first failure is the one to report. A tail that could not be cut holds at
            // most an incomplete copy after every intact record, so no record is lost.
        }
        throw;
    }
}

// Appends header + data + zeros up to size at the end of the file; the new record becomes
// current. dataCount <= size.
void TGBORecordFile::WriteRecord(const TGBOKey& key, int32_t size, const uint8_t* data, int32_t dataCount)
{
    TCursor next;
    next.Header = FFormat.NewHeader;
    Put16(next.Header.data() + FFormat.IDOffset, key.ID);
    Put16(next.Header.data() + FFormat.IDOffset + 2, key.ObjectID);
    if (FFormat.HasThirdID)
        Put16(next.Header.data() + FFormat.IDOffset + 4, key.ThirdID);
    Put32(next.Header.data() + FFormat.SizeOffset, size);
    next.HeaderStart = FStream->Seek(0, platform::soEnd);
    next.DataStart = next.HeaderStart + FFormat.HeaderSize;
    FCur = next;

    FStream->Write(FCur.Header.data(), FFormat.HeaderSize);
    FStream->Write(data, dataCount);
    const std::vector<uint8_t> zeros(static_cast<size_t>(std::min(size - dataCount, ZeroChunk)));
    for (int32_t left = size - dataCount; left > 0; left -= ZeroChunk)
        FStream->Write(zeros.data(), std::min(left, ZeroChunk));
}

void TGBORecordFile::CreateNewObject(const TGBOKey& key, int32_t size)
{
    AppendOrRollBack([&] { WriteRecord(key, std::max(size, 0), nullptr, 0); });
}

void TGBORecordFile::MarkDeleted(int64_t headerStart)
{
    uint8_t id[2];
    Put16(id, FFormat.DeletedID);
    FStream->Seek(headerStart + FFormat.IDOffset, platform::soBeginning);
    FStream->Write(id, 2);
}

void TGBORecordFile::DeleteObject()
{
    RequireRecords();
    MarkDeleted(FCur.HeaderStart);
    Put16(FCur.Header.data() + FFormat.IDOffset, FFormat.DeletedID);
}

int64_t TGBORecordFile::AvailableData()
{
    return std::clamp<int64_t>(FStream->GetSize() - FCur.DataStart, 0, std::max(CurSize(), 0));
}

void TGBORecordFile::AssureSpace(int32_t size)
{
    RequireRecords();
    if (size <= CurSize())
        return;
    // Copy first, mark second: until the old record is marked, it is the first match of its
    // key, so a failure or a crash at any point leaves it found with its data.
    std::vector<uint8_t> old(static_cast<size_t>(AvailableData()));
    LoadData(old.data(), static_cast<int32_t>(old.size()));
    const TCursor oldRecord = FCur;
    const TGBOKey key{Field16(FFormat.IDOffset), Field16(FFormat.IDOffset + 2),
                      FFormat.HasThirdID ? Field16(FFormat.IDOffset + 4) : uint16_t{0}};
    AppendOrRollBack([&] {
        WriteRecord(key, size, old.data(), static_cast<int32_t>(old.size()));
        MarkDeleted(oldRecord.HeaderStart);
    });
}

bool TGBORecordFile::Locate(const TGBOKey& key)
{
    if (FileIsEmpty())
        return false;
    if (IsCurrent(key))
        return true;
    First();
    for (;;) {
        if (IsCurrent(key))
            return true;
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

void TGBORecordFile::SaveTo(const TGBOKey& key, int32_t size, const void* buffer)
{
    if (Locate(key))
        AssureSpace(size);
    else
        CreateNewObject(key, size);
    SaveData(buffer, size);
}

} // namespace pixlark
