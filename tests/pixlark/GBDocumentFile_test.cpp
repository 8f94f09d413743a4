/*
 * Exercises the record layer under the documents: saving and reading whole record lists, refusing
 * damaged or unwritable ones, respecting files held elsewhere, and reading fields inside one
 * record. Tests either save through the library and read back, or assemble raw bytes with
 * RawRecord to get files the library would not write. Expected offsets rest on one layout, a
 * 4-byte file signature followed by records of a 20-byte header and their data. Refusals are
 * compared by their full message, so the wording and the offsets in it are part of what is fixed
 * here.
 */
#include <pixlark/GBDocumentFile.h>
#include <pixlark/ProGboFile.h>
#include <platform/base/LittleEndian.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

using namespace pixlark;
using namespace testfiles;

namespace {

namespace fs = std::filesystem;

class DocumentFileTest : public ScratchTest {
protected:
    // The message ReadDocumentRecords raises for the file, or "" when it reads it.
    static std::string ReadRefusal(const std::string& file)
    {
        // Only EGBDocument becomes text; another exception passes through and fails the calling
        // test instead of looking like a refusal.
        try {
            ReadDocumentRecords(file);
            return "";
        } catch (const EGBDocument& e) {
            return e.what();
        }
    }
};

TGBDocumentRecord Record(uint16_t id, uint16_t objectId, uint16_t thirdId, const Bytes& data)
{
    TGBDocumentRecord r;
    r.ID = id;
    r.ObjectID = objectId;
    r.ThirdID = thirdId;
    r.Data = data;
    return r;
}

// A version-1 record header and its data, as the record engine lays them out.
Bytes RawRecord(uint16_t id, uint16_t objectId, uint16_t thirdId, const Bytes& data, int32_t size)
{
    // The header comes to 20 bytes: 6 of marker, three 2-byte identifiers and two 4-byte numbers.
    // Data therefore starts 20 bytes after the record's own offset.
    Bytes bytes = Text("ZKWRTL");
    platform::AppendLE16(bytes, id);
    platform::AppendLE16(bytes, objectId);
    platform::AppendLE16(bytes, thirdId);
    platform::AppendLE32(bytes, 0);
    // The size is passed apart from the data so that a header can contradict what follows it; -4
    // is written as the bytes FC FF FF FF.
    platform::AppendLE32(bytes, static_cast<uint32_t>(size));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

Bytes RawRecord(uint16_t id, const Bytes& data) { return RawRecord(id, 0, 0, data, static_cast<int32_t>(data.size())); }

// What was written is what is read, in order and with the offsets of the file's walk; a record
// with no data and identifiers that differ only in the third ID are records like any other.
TEST_F(DocumentFileTest, RecordsReadBackInOrderWithTheirOffsets)
{
    const TGBDocumentRecords records{Record(1, 0, 0, Text("TSET\x01")), Record(7, 2, 0, {}),
                                     Record(7, 2, 1, Text("third ID")), Record(900, 65535, 5, Bytes(300, 0xA5))};
    const std::string file = PathOf("doc");
    SaveDocumentRecords(file, records);
    const TGBDocumentRecords read = ReadDocumentRecords(file);
    // Equality of records leaves Offset out, since the written ones were never given their places
    // in the file; the offsets are compared on their own below. The assertion also keeps the loop
    // within the four entries of that array.
    ASSERT_EQ(read, records);
    // The walk gives 4, 29, 49 and 77: the signature, then 20 header bytes plus 5, 0 and 8 data
    // bytes. With 320 bytes for the last record the file ends at 397.
    const int64_t offsets[] = {4, 4 + 20 + 5, 4 + 20 + 5 + 20, 4 + 20 + 5 + 20 + 20 + 8};
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].Offset, offsets[i]) << i;
    EXPECT_EQ(ReadBytes(file).size(), static_cast<size_t>(offsets[3] + 20 + 300));
    // Saving must leave nothing beside the document itself.
    EXPECT_EQ(Names(), std::vector<std::string>{"doc"});
}

// Damaged files and files of other kinds, each refused with the file, the record and the offset.
TEST_F(DocumentFileTest, DamagedFilesAreRefusedNamingTheRecordAndOffset)
{
    const Bytes gbo1 = Text("GBO1");
    // Record a takes 23 bytes and b takes 24, so after the signature a lies at 4, b at 27 and a
    // third record at 51. The offsets in the messages below come from this.
    const Bytes a = RawRecord(1, Text("abc")), b = RawRecord(2, Text("defg"));
    Bytes tooMany = gbo1;
    // The bound is inclusive to get 257 records, one too many. Their IDs all differ, so a repeated
    // identifier cannot be the reason for the refusal.
    for (uint16_t id = 0; id <= MaxDocumentRecords; ++id)
        tooMany = Join({tooMany, RawRecord(id, {})});
    const struct {
        const char* Name;
        Bytes File;
        std::string Message; // after "FILE: "
    } cases[] = {
        {"not a GBO file", Text("PNG1"), "This is not a GBO-file"},
        {"version 0", Text("GBO0"), "This GBO-file version is not supported"},
        {"negative size", Join({gbo1, a, RawRecord(2, 0, 0, {}, -4)}),
         "the record 2/0/0 at offset 27 has a negative data size (-4)"},
        {"cut inside the data", Join({gbo1, a, Bytes(b.begin(), b.end() - 1)}),
         "the 23 bytes from offset 27 are no whole record (the file is cut short or damaged)"},
        {"cut inside a header", Join({gbo1, a, Bytes(b.begin(), b.begin() + 7)}),
         "the 7 bytes from offset 27 are no whole record (the file is cut short or damaged)"},
        {"only a cut record", Join({gbo1, Bytes(a.begin(), a.end() - 2)}),
         "the 21 bytes from offset 4 are no whole record (the file is cut short or damaged)"},
        {"repeated identifiers", Join({gbo1, a, b, RawRecord(1, Text("x"))}),
         "the record 1/0/0 at offset 51 repeats the one at offset 4"},
        {"too many records", tooMany, "more than 256 records; a document holds at most 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = PathOf("damaged");
        WriteBytes(file, c.File);
        // The file name leads the message; the rest must match exactly, including the count of
        // bytes left over, such as 24 - 1 = 23 for b without its last byte.
        EXPECT_EQ(ReadRefusal(file), file + ": " + c.Message);
    }
}

// Deleted records are no part of the document; an empty file is a document without records.
TEST_F(DocumentFileTest, DeletedRecordsAreLeftOut)
{
    const std::string file = PathOf("doc");
    {
        // The inner block ends the engine's object, and with it its use of the file, before the
        // reader opens the same file.
        ProGboFile::TProGBOFile f(file, true);
        f.SaveTo(1, 0, 0, 3, "abc");
        f.SaveTo(2, 0, 0, 2, "de");
        f.SaveTo(1, 0, 0, 6, "abcdef"); // grown: moved to the end, the old place deleted
        f.Locate(2, 0, 0);
        f.DeleteObject();
    }
    const TGBDocumentRecords read = ReadDocumentRecords(file);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], Record(1, 0, 0, Text("abcdef")));
    // Offsets still count the deleted places: 4, plus 23 for the first record and 22 for the
    // second, puts the moved record at 49.
    EXPECT_EQ(read[0].Offset, 4 + 23 + 22);
    WriteBytes(file, Text("GBO1"));
    EXPECT_TRUE(ReadDocumentRecords(file).empty());
}

TEST_F(DocumentFileTest, RecordsNoReaderWouldTakeBackAreNotWritten)
{
    // The 257 default records also share their identifiers, so the expected message shows that the
    // count is checked before repeats.
    const struct {
        const char* Name;
        TGBDocumentRecords Records;
        std::string Message;
    } cases[] = {
        {"deleted ID", {Record(65535, 1, 2, {})}, "record 65535/1/2: ID 65535 marks deleted records"},
        {"twice",
         {Record(3, 1, 0, {}), Record(4, 0, 0, {}), Record(3, 1, 0, Text("x"))},
         "record 3/1/0 is there twice"},
        {"too many", TGBDocumentRecords(MaxDocumentRecords + 1), "257 records; a document holds at most 256"},
    };
    const std::string file = PathOf("doc");
    WriteBytes(file, Text("GBO1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both writing functions must refuse with the same message, and the existing file must
        // keep its bytes after each attempt: the check has to come before anything is written.
        for (auto write : {&SaveDocumentRecords, &WriteDocumentRecords}) {
            try {
                write(file, c.Records);
                ADD_FAILURE() << "written";
            } catch (const EGBDocument& e) {
                EXPECT_EQ(std::string(e.what()), file + ": " + c.Message);
            }
            EXPECT_EQ(ReadBytes(file), Text("GBO1"));
        }
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"doc"});
}

// A document another process holds is reported and left as it is: a writer's hold keeps out
// readers and savers, a reader's hold keeps out savers only.
TEST_F(DocumentFileTest, AFileAnotherProcessHoldsIsReportedNotOverwritten)
{
    const std::string file = PathOf("doc");
    const TGBDocumentRecords before{Record(1, 0, 0, Text("before"))}, after{Record(1, 0, 0, Text("after"))};
    SaveDocumentRecords(file, before);
    const Bytes saved = ReadBytes(file);
    const std::string inUse = file + " is open in another program";
    {
        FileHolder writer(file, "rw");
        // Without a hold that really succeeded the refusals below would prove nothing, hence the
        // assertion.
        ASSERT_TRUE(writer.Held);
        EXPECT_EQ(ReadRefusal(file), inUse);
        try {
            SaveDocumentRecords(file, after);
            ADD_FAILURE() << "saved over a held file";
        } catch (const EGBDocument& e) {
            EXPECT_EQ(std::string(e.what()), inUse);
        }
        // Taking the lock alone, without reading or saving, fails as well.
        EXPECT_THROW(TGBDocumentLock lock(file), EGBDocument);
    }
    {
        FileHolder reader(file, "r");
        ASSERT_TRUE(reader.Held);
        EXPECT_EQ(ReadDocumentRecords(file), before);
        EXPECT_THROW(SaveDocumentRecords(file, after), EGBDocument);
    }
    EXPECT_EQ(ReadBytes(file), saved);
    EXPECT_EQ(Names(), std::vector<std::string>{"doc"});
    // Once both holders are gone the same save goes through, so a refusal leaves nothing behind
    // that blocks later ones.
    SaveDocumentRecords(file, after);
    EXPECT_EQ(ReadDocumentRecords(file), after);
}

// The field reader refuses reading past the record and names where it ended.
TEST_F(DocumentFileTest, FieldsAreReadWithTheirFileOffsets)
{
    // Eight data bytes at record offset 100 start at 120, behind the header. Reading 1 + 2 + 4 of
    // them leads to 127 with one left, while the record ends at 128. The multi-byte values are
    // little-endian: 34 12 reads as 0x1234.
    TGBDocumentRecord record = Record(3, 0, 0, {1, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 9});
    record.Offset = 100;
    TGBRecordReader reader("f", "cells", record);
    EXPECT_EQ(reader.FileOffset(), 120);
    EXPECT_EQ(reader.U8(), 1);
    EXPECT_EQ(reader.LE16(), 0x1234);
    EXPECT_EQ(reader.LE32(), 0x12345678u);
    EXPECT_EQ(reader.FileOffset(), 127);
    EXPECT_EQ(reader.Left(), 1u);
    try {
        // Two bytes are wanted and one is left, so the reader must throw rather than return half a
        // value.
        reader.LE16();
        ADD_FAILURE();
    } catch (const EGBDocument& e) {
        EXPECT_EQ(std::string(e.what()), "f: the cells record at offset 100: it ends at offset 128, inside a field");
    }
    try {
        // RequireSize compares the whole record, 8 bytes, and not the single byte still unread.
        reader.RequireSize(4, "2 values");
        ADD_FAILURE();
    } catch (const EGBDocument& e) {
        EXPECT_EQ(std::string(e.what()), "f: the cells record at offset 100: 8 data bytes where 2 values take 4");
    }
}

} // namespace
