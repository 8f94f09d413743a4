/*
 * Exercises file streams, the size-limited file reader, memory streams and the fault injection
 * that makes a chosen file operation fail. The file tests work on paths from the scratch fixture.
 * A stream holds its file for as long as it lives, so the block a stream is declared in decides
 * when another opener may succeed. Failures are checked in two parts: the exception's type or
 * message, and a position, size or content that must not have changed.
 */
#include <platform/base/Stream.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

using namespace platform;
using namespace testfiles;

namespace {

class FileStreamTest : public ScratchTest {};

TEST_F(FileStreamTest, CreateEmptiesAnExistingFileAndReadsStopAtTheEnd)
{
    const std::string name = PathOf("f");
    WriteBytes(name, Text("old contents"));
    TFileStream s(name, fmCreate);
    EXPECT_EQ(s.GetSize(), 0);
    s.Write("abcdef", 6);
    EXPECT_EQ(s.GetPosition(), 6);
    EXPECT_EQ(s.Seek(2, soBeginning), 2);
    char buf[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    // From position 2 only 4 of the 6 bytes are left, so a request for 8 gives 4. The filling of
    // 'x' shows that the rest of the buffer is not touched.
    EXPECT_EQ(s.Read(buf, 8), 4);
    EXPECT_EQ(std::string(buf, 8), "cdefxxxx");
    EXPECT_EQ(s.Read(buf, 8), 0);
    // One before the end is 6 - 1 = 5; two back from there is 3.
    EXPECT_EQ(s.Seek(-1, soEnd), 5);
    EXPECT_EQ(s.Seek(-2, soCurrent), 3);
}

TEST_F(FileStreamTest, SetSizeCutsAndExtendsWithZerosWithoutMoving)
{
    const std::string name = PathOf("f");
    {
        // The inner block ends the stream, so the file is read back only after it has been let go.
        TFileStream s(name, fmCreate);
        s.Write("abcdef", 6);
        // The cut drops "def" but leaves the position at 6, beyond the new end. Growing to 5 must
        // then add two zeros, not bring back 'd' and 'e'.
        s.SetSize(3);
        EXPECT_EQ(s.GetPosition(), 6);
        s.SetSize(5);
    }
    EXPECT_EQ(ReadBytes(name), (Bytes{'a', 'b', 'c', 0, 0}));
}

TEST_F(FileStreamTest, SeekBeforeTheStartRaisesAndKeepsThePosition)
{
    TFileStream s(PathOf("f"), fmCreate);
    s.Write("ab", 2);
    // The target would be 2 - 5 = -3.
    EXPECT_THROW(s.Seek(-5, soCurrent), EStreamError);
    EXPECT_EQ(s.GetPosition(), 2);
}

TEST_F(FileStreamTest, OpenAndCreateErrorsNameTheFileAndTheReason)
{
    const std::string missing = PathOf("missing");
    try {
        TFileStream s(missing, fmOpenReadWrite);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + missing + "\": No such file or directory");
    }
    const std::string inMissingDir = PathOf("no/such/dir/f");
    try {
        TFileStream s(inMissingDir, fmCreate);
        FAIL() << "created a file in a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + inMissingDir + "\": No such file or directory");
    }
}

TEST_F(FileStreamTest, ReadFileUpToTakesAtMostItsLimit)
{
    const std::string name = PathOf("f");
    const Bytes data(200000, 0x5A); // more than one read's worth
    WriteBytes(name, data);
    // The limit is inclusive: 200000 bytes pass at 200000, while 199999 gives no value at all
    // rather than a shortened one.
    EXPECT_EQ(ReadFileUpTo(name, 200000), data);
    EXPECT_EQ(ReadFileUpTo(name, 199999), std::nullopt);
    EXPECT_EQ(ReadFileUpTo(name, 0), std::nullopt);
    WriteBytes(name, {});
    // An empty file fits a limit of 0, and its empty result is distinct from nullopt.
    EXPECT_EQ(ReadFileUpTo(name, 0), Bytes{});
    // This device never reports an end, so the reader has to stop by counting what it has read.
    EXPECT_EQ(ReadFileUpTo("/dev/zero", 1 << 20), std::nullopt) << "an endless device is given up";
    EXPECT_THROW(ReadFileUpTo(PathOf("missing"), 10), EFOpenError);
    EXPECT_THROW(ReadFileUpTo(Dir.string(), 10), EReadError) << "a folder opens but cannot be read";
}

// Who may open a file that one stream already holds: readers share with readers only, and a
// create never empties a file that is held.
TEST_F(FileStreamTest, LocksExcludeOtherOpenersInThisProcess)
{
    const std::string name = PathOf("f");
    WriteBytes(name, Text("keep"));
    struct Case {
        TFileMode first, second;
        bool secondOpens;
    } cases[] = {
        {fmOpenReadWrite, fmOpenReadWrite, false},
        {fmOpenReadWrite, fmOpenRead, false},
        {fmOpenReadWrite, fmCreate, false},
        {fmOpenRead, fmOpenReadWrite, false},
        {fmOpenRead, fmCreate, false},
        {fmOpenRead, fmOpenRead, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.first) << " then " << int(c.second));
        // Lives until the end of the pass, through the second attempt, and then frees the file for
        // the next case.
        TFileStream first(name, c.first);
        if (c.secondOpens) {
            EXPECT_NO_THROW(TFileStream(name, c.second));
        } else {
            try {
                TFileStream second(name, c.second);
                ADD_FAILURE() << "second opener got the file";
            } catch (const EStreamError& e) {
                EXPECT_NE(std::string(e.what()).find("\": the file is in use"), std::string::npos) << e.what();
                // Both errors derive from EStreamError, so one handler catches them. A refused
                // create must be an EFCreateError and not an EFileInUse; a refused open must be
                // the reverse.
                EXPECT_EQ(c.second == fmCreate, dynamic_cast<const EFCreateError*>(&e) != nullptr);
                EXPECT_EQ(c.second != fmCreate, dynamic_cast<const EFileInUse*>(&e) != nullptr);
            }
        }
    }
    EXPECT_EQ(ReadBytes(name), Text("keep"));
    EXPECT_NO_THROW(TFileStream(name, fmOpenReadWrite)) << "freeing a stream lets go of the file";
}

TEST_F(FileStreamTest, LocksExcludeOtherProcesses)
{
    const std::string name = PathOf("f");
    WriteBytes(name, Text("x"));
    {
        FileHolder holder(name, "rw");
        // Stops here if the other process did not get the file, because the refusals below would
        // then prove nothing.
        ASSERT_TRUE(holder.Held);
        EXPECT_THROW(TFileStream(name, fmOpenRead), EFileInUse);
        EXPECT_THROW(TFileStream(name, fmOpenReadWrite), EFileInUse);
        holder.Release();
        EXPECT_NO_THROW(TFileStream(name, fmOpenReadWrite));
    }
    // Must be opened before the holder starts, so that the holder is the one refused.
    TFileStream mine(name, fmOpenReadWrite);
    FileHolder holder(name, "r");
    EXPECT_FALSE(holder.Held);
    EXPECT_EQ(holder.Release(), 3) << "the other process is refused while this one holds the file";
}

// Each kind of counted operation, made to fail by the injection: it raises the stream's usual
// error with the injected reason, changes nothing, and the next operation works again.
TEST_F(FileStreamTest, FaultInjectionFailsExactlyTheChosenOperation)
{
    const std::string name = PathOf("f");
    struct Case {
        const char* name;
        void (*operation)(TFileStream&);
        const char* message;
    } cases[] = {
        {"write", [](TFileStream& s) { s.Write("zz", 2); }, "Cannot write file"},
        {"seek", [](TFileStream& s) { s.Seek(1, soBeginning); }, "Cannot seek to 1 in file"},
        {"resize", [](TFileStream& s) { s.SetSize(1); }, "Cannot resize file"},
        {"flush", [](TFileStream& s) { s.Flush(); }, "Cannot flush file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Creating empties the file, so what an earlier case wrote cannot reach this one.
        TFileStream s(name, fmCreate);
        s.Write("abc", 3);
        {
            // Counting starts here, after the write of "abc". The seek below is operation 1, and
            // the case's own operation is number 2, which fails with ENOSPC.
            TFileFaultInjection faults(2, ENOSPC);
            s.Seek(3, soBeginning); // the first counted operation succeeds
            EXPECT_FALSE(faults.Fired());
            try {
                c.operation(s);
                ADD_FAILURE() << "the injected failure did not happen";
            } catch (const EStreamError& e) {
                const std::string what = e.what();
                // With a start of 0, rfind can match only at the front, so this asks whether the
                // message begins with the text.
                EXPECT_EQ(what.rfind(c.message, 0), 0u) << what;
                EXPECT_NE(what.find(name + "\": No space left on device"), std::string::npos) << what;
            }
            EXPECT_TRUE(faults.Fired());
            EXPECT_EQ(s.GetPosition(), 3);
            EXPECT_EQ(s.GetSize(), 3);
            // The injection is still alive but has already fired, so the same call now has to
            // succeed; an exception here would escape and fail the test.
            c.operation(s);
        }
    }
}

TEST(TMemoryStream, GrowsAsItIsWrittenAndReadsStopAtTheEnd)
{
    TMemoryStream s;
    s.Write("abc", 3);
    EXPECT_EQ(s.Seek(5, soBeginning), 5);
    s.Write("z", 1); // past the end: the gap becomes zeros
    EXPECT_EQ(s.GetBytes(), (Bytes{'a', 'b', 'c', 0, 0, 'z'}));
    // The size is 6 now, so this lands on 4 and the next read gets the last gap zero and the 'z'.
    EXPECT_EQ(s.Seek(-2, soEnd), 4);
    char buf[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(s.Read(buf, 4), 2);
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once.
    EXPECT_EQ(std::string(buf, 4), std::string("\0zxx", 4));
    EXPECT_EQ(s.Read(buf, 4), 0);
    EXPECT_EQ(s.Seek(10, soBeginning), 10);
    EXPECT_EQ(s.Read(buf, 4), 0); // beyond the end reads nothing
    // Shrinking leaves the position alone, even far beyond the new end.
    s.SetSize(2);
    EXPECT_EQ(s.GetPosition(), 10);
    EXPECT_EQ(s.GetBytes(), (Bytes{'a', 'b'}));
    EXPECT_EQ(s.Read(buf, -1), 0);
}

TEST(TMemoryStream, PositionsOutsideTheRangeAreRefusedAndChangeNothing)
{
    TMemoryStream s;
    s.Write("abc", 3);
    using Seek = std::pair<int64_t, TSeekOrigin>;
    // With position and size both 3, the first two targets are -1. The last would be INT64_MAX - 2
    // + 3, which overflows int64_t, so the sum has to be checked before it is used.
    for (auto [offset, origin] :
         {Seek{-1, soBeginning}, Seek{-4, soCurrent}, Seek{INT64_MAX, soBeginning}, Seek{INT64_MAX - 2, soEnd}})
        EXPECT_THROW(s.Seek(offset, origin), EStreamError) << offset;
    EXPECT_EQ(s.GetPosition(), 3);
    // A negative size and one too large to allocate raise different errors, and both leave the
    // three bytes in place.
    EXPECT_THROW(s.SetSize(-1), EWriteError);
    EXPECT_THROW(s.SetSize(INT64_MAX), EOutOfMemory);
    EXPECT_EQ(s.GetSize(), 3);
}

TEST(FileFaultInjection, OnlyOneMayBeActive)
{
    // Has to stay alive while the second one is tried, since the refusal depends on an active
    // injection.
    TFileFaultInjection first(1);
    EXPECT_THROW(TFileFaultInjection(1), Exception);
}

} // namespace
