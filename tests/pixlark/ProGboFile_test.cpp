/*
 * Checks a record file byte by byte: the tests drive TProGBOFile and compare the whole file on
 * disk with an image put together from the signature, Header and the record data. The image is
 * built without the class, so a wrong offset or byte order shows as a mismatch. Opening with true
 * starts a new file; opening with false reads what an earlier object or WriteBytes left there.
 */
#include <pixlark/ProGboFile.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

using namespace pixlark::ProGboFile;
using namespace testfiles;

namespace {

class ProGBOFile : public ScratchTest {
protected:
    std::string Name() const { return PathOf("doc.gbo"); }
};

// Builds the 20 bytes in front of a record's data: a 6-byte marker, three 16-bit IDs, a zero
// 32-bit word and the size, numbers low byte first. A size of 10 ends the header with 0A 00 00 00.
Bytes Header(uint16_t id, uint16_t objectId, uint16_t thirdId, int32_t size)
{
    Bytes h = Text("ZKWRTL");
    for (uint16_t v : {id, objectId, thirdId})
        h.insert(h.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
    h.insert(h.end(), {0, 0, 0, 0});
    for (int i = 0; i < 4; ++i)
        h.push_back(static_cast<uint8_t>(static_cast<uint32_t>(size) >> (8 * i)));
    return h;
}

TEST_F(ProGBOFile, NewFileIsTheSignatureAlone)
{
    TProGBOFile f(Name(), true);
    EXPECT_EQ(ReadBytes(Name()), Text("GBO1"));
    EXPECT_TRUE(f.FileIsEmpty());
    EXPECT_TRUE(f.Eof());
    try {
        f.GetCurSize();
        ADD_FAILURE() << "GetCurSize on an empty file";
    } catch (const EGBOError& e) {
        EXPECT_STREQ(e.what(), "End of file reached");
    }
}

// Records differ by the third ID alone; each keeps its own data, and growth marks FF FF.
TEST_F(ProGBOFile, TheThirdIDNamesARecordOfItsOwn)
{
    const Bytes a = Bytes(10, 0xA1), b = Bytes(10, 0xB2), grown = Bytes(12, 0xC3);
    {
        TProGBOFile f(Name(), true);
        f.SaveTo(1, 2, 3, 10, a.data());
        EXPECT_EQ(ReadBytes(Name()), Join({Text("GBO1"), Header(1, 2, 3, 10), a}));
        EXPECT_EQ(ReadBytes(Name()).size(), 34u);
        f.SaveTo(1, 2, 4, 10, b.data());
        EXPECT_EQ(ReadBytes(Name()), Join({Text("GBO1"), Header(1, 2, 3, 10), a, Header(1, 2, 4, 10), b}));
    }
    TProGBOFile f(Name(), false);
    // The 4-byte signature plus the 20-byte header put the first record's data at 24.
    EXPECT_EQ(f.GetDataStart(), 24) << "opening reads the first header";
    Bytes buf(10);
    EXPECT_TRUE(f.LoadFrom(1, 2, 3, 10, buf.data()));
    EXPECT_EQ(buf, a);
    EXPECT_TRUE(f.LoadFrom(1, 2, 4, 10, buf.data()));
    EXPECT_EQ(buf, b);
    EXPECT_EQ(f.GetCurThirdID(), 4);
    EXPECT_FALSE(f.Locate(1, 2, 5));

    // Twelve bytes outgrow the stored 10, so the old record keeps its place, size and data with
    // only its first ID overwritten, and the new one goes to the end.
    f.SaveTo(1, 2, 3, 12, grown.data());
    EXPECT_EQ(ReadBytes(Name()),
              Join({Text("GBO1"), Header(0xFFFF, 2, 3, 10), a, Header(1, 2, 4, 10), b, Header(1, 2, 3, 12), grown}));
}

TEST_F(ProGBOFile, AForeignMarkerIsAcceptedAndDeletionKeepsTheRestOfTheHeader)
{
    Bytes header = Header(1, 2, 3, 2);
    std::copy_n("QQQQQQ", 6, header.begin());
    header[12] = 0x77; // reserved word, kept as it is
    WriteBytes(Name(), Join({Text("GBO1"), header, {5, 6}}));
    TProGBOFile f(Name(), false);
    ASSERT_TRUE(f.Locate(1, 2, 3));
    f.DeleteObject();
    EXPECT_EQ(f.GetCurID(), DeletedID);
    EXPECT_FALSE(f.Locate(1, 2, 3));
    header[6] = header[7] = 0xFF;
    EXPECT_EQ(ReadBytes(Name()), Join({Text("GBO1"), header, {5, 6}}));
}

} // namespace
