/*
 * Tests that a message name gets one number shared by the processes of a session. Each test opens
 * its own session; the names are kept in the file "messages" in its directory, which two tests
 * alter by hand to play a dead process and another user. A second process answers text commands to
 * show that both sides agree.
 */
#include <platform/session/RegisteredMessage.h>
#include <platform/session/Session.h>

#include "PeerProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using platform::RegisterWindowMessage;

TEST(RegisterWindowMessage, SameNameInAnyCaseGivesOneNumberInEveryProcess)
{
    ipctest::TTestSession session;
    ipctest::TPeerProcess other;
    uint32_t tile = RegisterWindowMessage("GBQVTILE/home/me/a.gbr");
    uint32_t other_name = RegisterWindowMessage("GBQVTILE/home/me/b.gbr");
    EXPECT_GE(tile, platform::FirstRegisteredMessage);
    EXPECT_LE(tile, platform::LastRegisteredMessage);
    EXPECT_NE(tile, other_name);
    EXPECT_EQ(RegisterWindowMessage("gbqvtile/HOME/ME/A.GBR"), tile);
    EXPECT_EQ(other.Ask("register GbQvTile/home/ME/a.gbr", "message"), "message " + std::to_string(tile));
    // A name first registered by the other process is known here with its number.
    std::string fresh = other.Ask("register Fresh name", "message");
    EXPECT_EQ(fresh, "message " + std::to_string(RegisterWindowMessage("FRESH NAME")));
    // Only a-z have a case: other bytes are part of the name as they are.
    EXPECT_NE(RegisterWindowMessage("N\xE4ME"), RegisterWindowMessage("N\xC4ME"));
}

TEST(RegisterWindowMessage, RefusedNamesGiveZero)
{
    ipctest::TTestSession session;
    // The length 9 is given because the zero byte would otherwise end the text at "zero"; the byte
    // must be inside the name to be refused.
    const std::string refused[] = {"", "two\nlines", std::string("zero\0byte", 9),
                                   std::string(platform::MaxRegisteredNameLength + 1, 'x')};
    for (const std::string& name : refused)
        EXPECT_EQ(RegisterWindowMessage(name), 0u) << name.size() << " bytes";
    // The limit is inclusive: a name of exactly the maximum length is accepted, one byte more is
    // not.
    EXPECT_NE(RegisterWindowMessage(std::string(platform::MaxRegisteredNameLength, 'x')), 0u);
}

TEST(RegisterWindowMessage, ATornEntryOfADeadProcessIsNoName)
{
    ipctest::TTestSession session;
    uint32_t first = RegisterWindowMessage("FIRST");
    // As left by a process that died in the middle of appending "SECOND\n".
    std::string table = session.Directory + "/messages";
    int fd = open(table.c_str(), O_WRONLY | O_APPEND);
    ASSERT_EQ(write(fd, "SEC", 3), 3);
    close(fd);
    // The fragment has no line end, so it does not count as an entry and uses up no number: SECOND
    // follows directly after FIRST.
    EXPECT_EQ(RegisterWindowMessage("SECOND"), first + 1);
    // The fragment must not have become a name, nor may "SEC" match the start of SECOND.
    EXPECT_NE(RegisterWindowMessage("SEC"), first + 1);
    EXPECT_EQ(RegisterWindowMessage("first"), first);
}

TEST(RegisterWindowMessage, ATableOfAnotherUserIsRefused)
{
    // Giving a file to another user needs root, so the test is skipped for anyone else.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to craft another user's file";
    ipctest::TTestSession session;
    RegisterWindowMessage("ANY");
    ASSERT_EQ(chown((session.Directory + "/messages").c_str(), 65534, 65534), 0);
    // The name was registered a moment ago, yet asking again raises: the table's owner matters
    // even for a known name, and the failure is an exception, not the 0 given for a refused name.
    EXPECT_THROW(RegisterWindowMessage("ANY"), platform::ESessionError);
}
