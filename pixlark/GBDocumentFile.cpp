/*
 * Reads and writes documents stored as keyed records, and checks their content. Reading walks the
 * file into a TGBDocumentRecords; TGBDocumentContent takes that over, verifies the header and
 * hands out single records as TGBRecordReader, which moves forward field by field with a bounds
 * check before each. Saving checks the records, holds the existing file, writes a replacement and
 * commits it last. Refusals go through Refuse, which puts the file's name in front of the detail.
 */
#include <pixlark/GBDocumentFile.h>

#include <pixlark/ProGboFile.h>
#include <platform/base/FileReplacement.h>
#include <platform/base/LittleEndian.h>
#include <platform/base/Stream.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace pixlark {

namespace {

using TKey = std::tuple<uint16_t, uint16_t, uint16_t>;

// Where the first record begins, and so also the end of a document without records.
constexpr int64_t SignatureSize = 4;
constexpr size_t HeaderRecordSize = 6; // magic, then the format version

[[noreturn]] void Refuse(const std::string& fileName, const std::string& detail)
{
    throw EGBDocument(fileName + ": " + detail);
}

[[noreturn]] void InUse(const std::string& fileName) { throw EGBDocument(fileName + " is open in another program"); }

// The four characters have no terminator, so they are taken one by one; unprintable ones become
// '?' to keep the message readable.
std::string Quoted(const char magic[4])
{
    std::string text = "\"";
    for (int i = 0; i < 4; ++i)
        text += magic[i] >= 0x20 && magic[i] < 0x7F ? magic[i] : '?';
    return text + "\"";
}

std::string RecordName(const TGBDocumentRecord& record)
{
    return "record " + std::to_string(record.ID) + "/" + std::to_string(record.ObjectID) + "/" +
           std::to_string(record.ThirdID) + " at offset " + std::to_string(record.Offset);
}

// Reads the current record of a walk into `records`, refusing what no document holds.
void TakeRecord(TGBORecordFile& file, const std::string& fileName, TGBDocumentRecords& records,
                std::map<TKey, int64_t>& seen)
{
    TGBDocumentRecord record;
    record.ID = file.GetCurID();
    record.ObjectID = file.GetCurObjectID();
    record.ThirdID = file.GetCurThirdID();
    record.Offset = file.GetHeaderStart();
    // Checked even for a deleted record, because ReadRecords uses the size to work out where the
    // record ends. Cast to size_t, a negative size would become an enormous allocation.
    const int32_t size = file.GetCurSize();
    if (size < 0)
        Refuse(fileName, "the " + RecordName(record) + " has a negative data size (" + std::to_string(size) + ")");
    // Skipped ahead of the checks below, so deleted records may share a key and do not count
    // towards the limit.
    if (record.ID == ProGboFile::DeletedID)
        return;
    // On a repeated key emplace leaves the first entry in place, so the message can give the
    // offset of the earlier record.
    const auto [earlier, fresh] = seen.emplace(TKey{record.ID, record.ObjectID, record.ThirdID}, record.Offset);
    if (!fresh)
        Refuse(fileName, "the " + RecordName(record) + " repeats the one at offset " + std::to_string(earlier->second));
    // Tested before the data is loaded, so a file with too many records is refused without reading
    // the surplus one.
    if (records.size() == MaxDocumentRecords)
        Refuse(fileName, "more than " + std::to_string(MaxDocumentRecords) + " records; a document holds at most " +
                             std::to_string(MaxDocumentRecords));
    record.Data.resize(static_cast<size_t>(size));
    file.LoadData(record.Data.data(), size);
    records.push_back(std::move(record));
}

// The opened file as one reader sees it: refuses bytes after the last whole record, which the
// record engine takes for no record but which a complete document never has.
TGBDocumentRecords ReadRecords(TGBORecordFile& file, const std::string& fileName)
{
    TGBDocumentRecords records;
    std::map<TKey, int64_t> seen;
    int64_t end = SignatureSize;
    if (!file.FileIsEmpty()) {
        file.First();
        for (;;) {
            TakeRecord(file, fileName, records, seen);
            // Taken before Next, while the getters still describe this record. If its data starts
            // at 20 and holds 6 bytes, the end is 26; a file of 30 bytes is then refused for the 4
            // left over.
            end = file.GetDataStart() + file.GetCurSize();
            // Asked after the record was taken, so the last one is included and Next is not called
            // from it.
            if (file.Eof())
                break;
            file.Next();
        }
    }
    if (const int64_t size = file.GetFileSize(); end < size)
        Refuse(fileName, "the " + std::to_string(size - end) + " bytes from offset " + std::to_string(end) +
                             " are no whole record (the file is cut short or damaged)");
    return records;
}

void CheckWritable(const std::string& fileName, const TGBDocumentRecords& records)
{
    // Applies the limits the reading side enforces, on count, deleted ID and repeated keys, so
    // that no document is written that ReadDocumentRecords would refuse for them.
    if (records.size() > MaxDocumentRecords)
        Refuse(fileName, std::to_string(records.size()) + " records; a document holds at most " +
                             std::to_string(MaxDocumentRecords));
    std::map<TKey, size_t> seen;
    for (size_t i = 0; i < records.size(); ++i) {
        const TGBDocumentRecord& r = records[i];
        const std::string name =
            "record " + std::to_string(r.ID) + "/" + std::to_string(r.ObjectID) + "/" + std::to_string(r.ThirdID);
        if (r.ID == ProGboFile::DeletedID)
            Refuse(fileName, name + ": ID 65535 marks deleted records");
        // SaveTo takes the size as an int32_t, and the cast in WriteDocumentRecords relies on this
        // limit.
        if (r.Data.size() > static_cast<size_t>(INT32_MAX))
            Refuse(fileName, name + ": " + std::to_string(r.Data.size()) + " bytes, more than a record holds");
        if (!seen.emplace(TKey{r.ID, r.ObjectID, r.ThirdID}, i).second)
            Refuse(fileName, name + " is there twice");
    }
}

} // namespace

void CheckDocumentValue(const std::string& fileName, const std::string& problem)
{
    // An empty text means there is no problem, so the result of a checking function can be passed
    // straight in.
    if (!problem.empty())
        Refuse(fileName, problem);
}

TGBDocumentRecords ReadDocumentRecords(const std::string& fileName, const std::string& name)
{
    // Changes only what the messages call the file; the file opened is still fileName.
    const std::string& called = name.empty() ? fileName : name;
    try {
        TGBORecordFile opened(fileName, gbomReadOnly, ProGboFile::RecordFormat);
        return ReadRecords(opened, called);
    } catch (const platform::EFileInUse&) {
        InUse(called);
    } catch (const ProGboFile::EGBOError& e) {
        Refuse(called, e.what());
    }
}

void WriteDocumentRecords(const std::string& fileName, const TGBDocumentRecords& records)
{
    // Checked before the file object is made, so refused records leave the disk untouched.
    CheckWritable(fileName, records);
    ProGboFile::TProGBOFile file(fileName, true);
    // Every key is new, so each save appends one whole record.
    for (const TGBDocumentRecord& r : records)
        file.SaveTo(r.ID, r.ObjectID, r.ThirdID, static_cast<int32_t>(r.Data.size()), r.Data.data());
}

void SaveDocumentRecords(const std::string& fileName, const TGBDocumentRecords& records)
{
    // The order matters. This check reports the real file name, where the one in
    // WriteDocumentRecords would give the replacement's. The lock is taken before the replacement
    // is begun and, being declared first, is released last. The record file is closed when
    // WriteDocumentRecords returns, before Commit. An exception on the way skips Commit.
    CheckWritable(fileName, records);
    const TGBDocumentLock lock(fileName);
    platform::TFileReplacement replacement(fileName);
    WriteDocumentRecords(replacement.GetNewFileName(), records);
    replacement.Commit();
}

TGBDocumentLock::TGBDocumentLock(const std::string& fileName)
{
    // A document saved for the first time has no file yet, so the lock stays empty and saving goes
    // on.
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return; // nothing to hold; TFileReplacement refuses what is no regular file
    try {
        // Kept as a member, so that the file is held for as long as the lock object lives.
        FStream = std::make_unique<platform::TFileStream>(fileName, platform::fmOpenReadWrite);
    } catch (const platform::EFileInUse&) {
        InUse(fileName);
    }
}

TGBDocumentLock::~TGBDocumentLock() = default;

// ---- Reading fields ---------------------------------------------------------------------------

TGBRecordReader::TGBRecordReader(const std::string& fileName, const std::string& recordName,
                                 const TGBDocumentRecord& record)
    : FFileName(fileName), FRecordName(recordName), FData(record.Data), FOffset(record.Offset)
{}

void TGBRecordReader::Fail(const std::string& detail) const
{
    Refuse(FFileName, "the " + FRecordName + " record at offset " + std::to_string(FOffset) + ": " + detail);
}

void TGBRecordReader::Check(int64_t offset, const std::string& problem) const
{
    if (!problem.empty())
        Fail(problem + " (offset " + std::to_string(offset) + ")");
}

void TGBRecordReader::Need(size_t count) const
{
    // Compared with what is left rather than added to the position, so that a huge count cannot
    // wrap around and pass.
    if (count > Left())
        Fail("it ends at offset " + std::to_string(FileOffset() + static_cast<int64_t>(Left())) + ", inside a field");
}

int64_t TGBRecordReader::FileOffset() const
{
    // A position within the data becomes an offset in the file: for a record at 100 with 6 bytes
    // read, 106 plus the size of the record header.
    return FOffset + ProGboFile::RecordFormat.HeaderSize + static_cast<int64_t>(FPos);
}

uint8_t TGBRecordReader::U8()
{
    Need(1);
    return FData[FPos++];
}

// Bytes does the bounds check and moves the position, for LE32 as well.
uint16_t TGBRecordReader::LE16() { return platform::GetLE16(Bytes(2).data()); }

uint32_t TGBRecordReader::LE32() { return platform::GetLE32(Bytes(4).data()); }

std::span<const uint8_t> TGBRecordReader::Bytes(size_t count)
{
    // Fails before the position moves. The result is a view of the record's data, not a copy, so
    // it must not outlive the record.
    Need(count);
    const std::span<const uint8_t> bytes = FData.subspan(FPos, count);
    FPos += count;
    return bytes;
}

void TGBRecordReader::RequireSize(uint64_t size, const std::string& what) const
{
    // Demands the exact size: surplus bytes are refused as well as missing ones.
    if (FData.size() != size)
        Fail(std::to_string(FData.size()) + " data bytes where " + what + " take " + std::to_string(size));
}

// ---- Document content -------------------------------------------------------------------------

namespace {

constexpr TGBDocumentContent::TKind KnownKinds[] = {TGBDocumentContent::TileSetKind, TGBDocumentContent::MapKind};

// What the header's kind is, in words, when it is not the one wanted.
std::string KindMismatch(const char magic[4], const TGBDocumentContent::TKind& wanted)
{
    // Reached once the kind is known to differ from the wanted one, so a match here is another
    // kind of document, which the message can name.
    for (const auto& known : KnownKinds)
        if (std::memcmp(known.Magic, magic, 4) == 0)
            return "this is a " + std::string(known.Name) + " document, not a " + wanted.Name + " document";
    return "kind " + Quoted(magic) + " is not a " + std::string(wanted.Name) + " document (" + Quoted(wanted.Magic) +
           ")";
}

} // namespace

// FTaken runs parallel to FRecords, one flag per record. Its size is read from FRecords after the
// move, so FRecords must be declared before it in the class.
TGBDocumentContent::TGBDocumentContent(const std::string& fileName, TGBDocumentRecords records, const TKind& kind,
                                       uint16_t maxVersion)
    : FFileName(fileName), FRecords(std::move(records)), FTaken(FRecords.size(), false)
{
    const auto header = std::find_if(FRecords.begin(), FRecords.end(), [](const TGBDocumentRecord& r) {
        return r.ID == HeaderID && r.ObjectID == 0 && r.ThirdID == 0;
    });
    if (header == FRecords.end())
        Refuse(fileName, std::string("not a ") + kind.Name + " document: it has no header record (ID 1)");
    // Marked as taken so that Others leaves the header out; a save makes a new one with Header.
    FTaken[static_cast<size_t>(header - FRecords.begin())] = true;
    TGBRecordReader reader(fileName, "header", *header);
    // Fixes the size at 6 bytes, which the two reads below use up exactly: 4 for the kind and 2
    // for the version.
    reader.RequireSize(HeaderRecordSize, "the kind and format version");
    char magic[4];
    std::memcpy(magic, reader.Bytes(4).data(), 4);
    if (std::memcmp(magic, kind.Magic, 4) != 0)
        reader.Fail(KindMismatch(magic, kind));
    FVersion = reader.LE16();
    if (FVersion == 0)
        reader.Fail("format version 0 does not exist (versions start at 1)");
    if (FVersion > maxVersion)
        reader.Fail("format version " + std::to_string(FVersion) + " is newer than this program reads (" +
                    std::to_string(maxVersion) + ")");
}

TGBRecordReader TGBDocumentContent::Take(uint16_t id, const std::string& name)
{
    // Looks only at records whose other two key parts are 0. Taking the same ID again gives a
    // fresh reader at the start of the data. The reader refers to the data in FRecords, so this
    // object must outlive it.
    for (size_t i = 0; i < FRecords.size(); ++i) {
        const TGBDocumentRecord& r = FRecords[i];
        if (r.ID == id && r.ObjectID == 0 && r.ThirdID == 0) {
            FTaken[i] = true;
            return TGBRecordReader(FFileName, name, r);
        }
    }
    Refuse(FFileName, "it has no " + name + " record (ID " + std::to_string(id) + ")");
}

TGBDocumentRecords TGBDocumentContent::Others() const
{
    // Copies what was neither the header nor taken so far, in file order, so it is to be called
    // after the last Take. Records with a nonzero ObjectID or ThirdID are among them, since Take
    // never matches those.
    TGBDocumentRecords others;
    for (size_t i = 0; i < FRecords.size(); ++i)
        if (!FTaken[i])
            others.push_back(FRecords[i]);
    return others;
}

TGBDocumentRecord TGBDocumentContent::Header(const TKind& kind, uint16_t version)
{
    TGBDocumentRecord header;
    header.ID = HeaderID;
    // Four bytes of kind and two of version make the 6 the constructor requires; version 1 is
    // stored as 01 00.
    header.Data.assign(kind.Magic, kind.Magic + 4);
    platform::AppendLE16(header.Data, version);
    return header;
}

} // namespace pixlark
