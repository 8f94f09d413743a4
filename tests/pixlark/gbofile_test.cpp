/*
 * Checks a file of tagged records by comparing its exact bytes, or the results of reading it back,
 * after each operation. The file starts with a four-byte signature, and each record is an
 * eight-byte header followed by its data. One record at a time is current: searching, creating and
 * saving move that position, and the size, identifier and delete calls act on it. Several tests
 * write through one object, let it close, and open a second one to see what was really stored.
 */
#include <pixlark/gbofile.h>

#include <TestFiles.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Messages.h>

#include <gtest/gtest.h>

using namespace pixlark::gbofile;
using namespace testfiles;

namespace {

class GBOFile : public ScratchTest {
protected:
    std::string Name() const { return PathOf("doc.gbo"); }
};

// Consecutive byte values make a shifted, repeated or lost byte show up in a comparison. The cast
// wraps past 255.
Bytes Counting(int n, uint8_t from)
{
    Bytes b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(from + i);
    return b;
}

// Turns the expected exception into its text, so that a call that does not throw fails with a
// readable comparison. Exceptions of other types pass through to the test framework.
template <class F>
std::string ErrorOf(F&& f)
{
    try {
        f();
    } catch (const EGBOError& e) {
        return e.what();
    }
    return "(no EGBOError)";
}

TEST_F(GBOFile, NewFileIsTheSignatureAloneAndHasNoCurrentRecord)
{
    TGBOFile f(Name(), true);
    EXPECT_EQ(ReadBytes(Name()), Text("GBO0"));
    EXPECT_TRUE(f.FileIsEmpty());
    EXPECT_TRUE(f.Eof());
    EXPECT_FALSE(f.Locate(0, 0)) << "the all-zero header of a new file is no record";
    uint8_t buf[4];
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"GetCurID", [&] { f.GetCurID(); }},         {"GetCurObjectID", [&] { f.GetCurObjectID(); }},
        {"GetCurSize", [&] { f.GetCurSize(); }},     {"LoadData", [&] { f.LoadData(buf, 4); }},
        {"DeleteObject", [&] { f.DeleteObject(); }}, {"AssureSpace", [&] { f.AssureSpace(4); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(ErrorOf(call), "End of file reached") << name;
    // AssureSpace and DeleteObject would write if they ran, so the unchanged bytes show that the
    // refused calls stopped before touching the file.
    EXPECT_EQ(ReadBytes(Name()), Text("GBO0"));
}

TEST_F(GBOFile, CreateEmptiesAnExistingFile)
{
    WriteBytes(Name(), Text("GBO0 and some records"));
    TGBOFile f(Name(), true);
    EXPECT_EQ(ReadBytes(Name()), Text("GBO0"));
}

// Save, overwrite in place, then grow: the exact bytes after each step.
TEST_F(GBOFile, SaveToWritesExactBytesOverwritesInPlaceAndGrowsAtTheEnd)
{
    const Bytes ten = Counting(10, 0x10), four = Counting(4, 0xA0), sixteen = Counting(16, 0x40);
    // The header is little-endian: two bytes of ID (1), two of object ID (2), then four of data
    // size (10).
    const Bytes header10{0x01, 0x00, 0x02, 0x00, 0x0A, 0x00, 0x00, 0x00};
    TGBOFile f(Name(), true);

    f.SaveTo(1, 2, 10, ten.data());
    EXPECT_EQ(ReadBytes(Name()), Join({Text("GBO0"), header10, ten}));

    // Four bytes fit in the ten reserved, so the record is reused: its first four data bytes
    // change, the other six keep their old values, and the stored size stays 10.
    f.SaveTo(1, 2, 4, four.data());
    Bytes overwritten = ten;
    std::copy(four.begin(), four.end(), overwritten.begin());
    EXPECT_EQ(ReadBytes(Name()), Join({Text("GBO0"), header10, overwritten}));
    EXPECT_EQ(f.GetCurSize(), 10);

    // Sixteen bytes do not fit in ten. The old record stays in place with its ID set to 255, and a
    // new one is appended.
    f.SaveTo(1, 2, 16, sixteen.data());
    const Bytes deleted10{0xFF, 0x00, 0x02, 0x00, 0x0A, 0x00, 0x00, 0x00};
    const Bytes header16{0x01, 0x00, 0x02, 0x00, 0x10, 0x00, 0x00, 0x00};
    EXPECT_EQ(ReadBytes(Name()), Join({Text("GBO0"), deleted10, overwritten, header16, sixteen}));
    // 4 signature bytes, 8 + 10 for the retired record and 8 + 16 for the new one make 46. The new
    // data therefore starts at 4 + 18 + 8 = 30.
    EXPECT_EQ(ReadBytes(Name()).size(), 46u);
    EXPECT_EQ(f.GetDataStart(), 30);
}

TEST_F(GBOFile, AssureSpaceCopiesOldDataFollowedByZerosAndNeverShrinks)
{
    const Bytes three = Counting(3, 1);
    TGBOFile f(Name(), true);
    f.SaveTo(7, 8, 3, three.data());
    f.AssureSpace(2);
    EXPECT_EQ(ReadBytes(Name()).size(), 4u + 8 + 3);
    f.AssureSpace(5);
    EXPECT_EQ(ReadBytes(Name()),
              Join({Text("GBO0"), {0xFF, 0, 8, 0, 3, 0, 0, 0}, three, {7, 0, 8, 0, 5, 0, 0, 0}, three, {0, 0}}));
    // The enlarged copy must be current, not the retired record, whose ID would read 255.
    EXPECT_EQ(f.GetCurID(), 7);
    EXPECT_EQ(f.GetCurSize(), 5);
}

TEST_F(GBOFile, LoadFromZeroFillsWhatTheRecordDoesNotCover)
{
    const Bytes data = Counting(6, 0x31);
    {
        // The inner block closes the writer before the same file is opened again below.
        TGBOFile f(Name(), true);
        f.SaveTo(1, 2, 6, data.data());
    }
    TGBOFile f(Name(), false);
    // The 0xAA filler tells bytes that were set to zero from bytes that were not touched.
    Bytes buf(10, 0xAA);
    EXPECT_TRUE(f.LoadFrom(1, 2, 10, buf.data()));
    EXPECT_EQ(buf, Join({data, {0, 0, 0, 0}}));
    buf.assign(10, 0xAA);
    EXPECT_TRUE(f.LoadFrom(1, 2, 3, buf.data()));
    EXPECT_EQ(buf, Join({Counting(3, 0x31), Bytes(7, 0xAA)})) << "nothing beyond the caller's count";
    buf.assign(10, 0xAA);
    // The swapped identifiers match no record. The call reports that, but still clears the whole
    // requested range, so the caller does not see stale bytes.
    EXPECT_FALSE(f.LoadFrom(2, 1, 10, buf.data()));
    EXPECT_EQ(buf, Bytes(10, 0));
}

TEST_F(GBOFile, WalkOfASingleRecordEndsAtOnceAndNextChangesNothing)
{
    {
        TGBOFile f(Name(), true);
        f.CreateNewObject(3, 4, 2);
    }
    TGBOFile f(Name(), false);
    EXPECT_FALSE(f.FileIsEmpty());
    EXPECT_EQ(f.GetCurID(), 3) << "opening reads the first header";
    f.First();
    // Eof means that the current record is the last one, not that the position is past it, so it
    // is true while a valid record can still be read.
    EXPECT_TRUE(f.Eof());
    f.Next();
    EXPECT_EQ(f.GetCurID(), 3);
    EXPECT_EQ(f.GetCurObjectID(), 4);
    EXPECT_EQ(f.GetDataStart(), 12);
    EXPECT_TRUE(f.Locate(3, 4));
}

// Records in file order: (1,1) (2,2) (1,1 again) (3,3) deleted. The first match wins and
// deleted records are found under ID 255.
TEST_F(GBOFile, LocateTakesTheFirstMatchInFileOrder)
{
    {
        TGBOFile f(Name(), true);
        const uint8_t a = 'a', b = 'b', c = 'c', d = 'd';
        f.CreateNewObject(1, 1, 1);
        f.SaveData(&a, 1);
        f.CreateNewObject(2, 2, 1);
        f.SaveData(&b, 1);
        f.CreateNewObject(1, 1, 1);
        f.SaveData(&c, 1);
        f.CreateNewObject(3, 3, 1);
        f.SaveData(&d, 1);
        f.DeleteObject();
    }
    TGBOFile f(Name(), false);
    std::vector<std::pair<int, int>> walked;
    f.First();
    // The record is handled before Eof is tested. A loop that tested Eof first would skip the last
    // record.
    for (;;) {
        walked.emplace_back(f.GetCurID(), f.GetCurObjectID());
        if (f.Eof())
            break;
        f.Next();
    }
    EXPECT_EQ(walked, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {1, 1}, {255, 3}}));
    struct Case {
        uint16_t id, objectId;
        bool found;
        uint8_t data;
    } cases[] = {{2, 2, true, 'b'}, {1, 1, true, 'a'}, {3, 3, false, 0}, {255, 3, true, 'd'}, {2, 1, false, 0}};
    // A failed lookup turns 0xEE into 0, because the one requested byte is cleared. The last case
    // fails on purpose, which sets up the check after the loop.
    for (const Case& c : cases) {
        uint8_t got = 0xEE;
        EXPECT_EQ(f.LoadFrom(c.id, c.objectId, 1, &got), c.found) << c.id << "," << c.objectId;
        EXPECT_EQ(got, c.data) << c.id << "," << c.objectId;
    }
    EXPECT_EQ(f.GetCurID(), 255) << "a failed search leaves the last record current";
}

// After DeleteObject the same identifiers must not reach the deleted record again.
TEST_F(GBOFile, ADeletedRecordIsNeverTakenForALiveOne)
{
    const Bytes first = Counting(4, 1), second = Counting(4, 0x51);
    TGBOFile f(Name(), true);
    f.SaveTo(1, 2, 4, first.data());
    f.DeleteObject();
    EXPECT_EQ(f.GetCurID(), DeletedID);
    Bytes buf(4);
    EXPECT_FALSE(f.LoadFrom(1, 2, 4, buf.data()));
    // The size equals that of the deleted record, yet its space is not reused: the new record goes
    // to the end and the old data stays behind the 255 header.
    f.SaveTo(1, 2, 4, second.data());
    EXPECT_EQ(ReadBytes(Name()),
              Join({Text("GBO0"), {0xFF, 0, 2, 0, 4, 0, 0, 0}, first, {1, 0, 2, 0, 4, 0, 0, 0}, second}));
}

// A later record with the same identifiers is shadowed by the first, even while it is the
// current record; deleting the first must not bring the later one back (a crash while a
// record grows leaves such a stale copy).
TEST_F(GBOFile, DeletingARecordAlsoRetiresTheCopiesItShadowed)
{
    TGBOFile f(Name(), true);
    f.CreateNewObject(1, 1, 1);
    f.CreateNewObject(2, 2, 1);
    f.CreateNewObject(1, 1, 1);
    ASSERT_TRUE(f.Locate(1, 1));
    EXPECT_EQ(f.GetDataStart(), 12) << "the first match, not the current later copy";
    f.DeleteObject();
    EXPECT_FALSE(f.Locate(1, 1));
    EXPECT_TRUE(f.Locate(2, 2));
    // Both (1, 1) records now carry ID 255, while the (2, 2) record between them is unchanged.
    EXPECT_EQ(ReadBytes(Name()), Join({Text("GBO0"),
                                       {0xFF, 0, 1, 0, 1, 0, 0, 0, 0},
                                       {2, 0, 2, 0, 1, 0, 0, 0, 0},
                                       {0xFF, 0, 1, 0, 1, 0, 0, 0, 0}}));
}

TEST_F(GBOFile, CreateNewObjectReservesZerosAndTakesANegativeSizeAsZero)
{
    TGBOFile f(Name(), true);
    f.CreateNewObject(9, 9, 3);
    // The negative size yields a bare header with no data after it.
    f.CreateNewObject(5, 6, -7);
    EXPECT_EQ(f.GetCurSize(), 0);
    EXPECT_EQ(ReadBytes(Name()), Join({Text("GBO0"), {9, 0, 9, 0, 3, 0, 0, 0}, {0, 0, 0}, {5, 0, 6, 0, 0, 0, 0, 0}}));
}

} // namespace

// The retries serve the application's messages: here a posted message is what lets go of the
// file, so the second object can only open it if the attempts ran the message loop.
TEST_F(GBOFile, OpenAttemptsServeTheApplicationsMessages)
{
    auto holder = std::make_unique<TGBOFile>(Name(), true);
    std::unique_ptr<platform::TForm> form = platform::testing::CreateForm();
    constexpr uint32_t ReleaseFile = platform::WM_USER + 7;
    auto inherited = form->WindowProc;
    form->WindowProc = [&](platform::TMessage& m) {
        if (m.Msg == ReleaseFile)
            holder.reset();
        // Other messages still need the form's own handling, so the replacement passes everything
        // on.
        inherited(m);
    };
    ASSERT_TRUE(platform::PostMessage(form->GetHandle(), ReleaseFile, 0, 0));
    EXPECT_NO_THROW(TGBOFile(Name(), false));
    // Nothing else in this test runs the message loop, so an empty holder shows that the message
    // was handled during the open.
    EXPECT_EQ(holder, nullptr);
    // The lambda refers to locals, and inherited is destroyed before form. The form must get its
    // own handler back first, or a message sent during its destruction would reach a dead object.
    form->WindowProc = inherited;
}
