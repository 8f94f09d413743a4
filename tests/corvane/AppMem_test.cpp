/*
 * Checks named, zero-filled memory blocks shared between objects in one process and with a peer
 * process that is driven by text commands. Names are compared after mapping, so different
 * spellings can reach one block, and the existed flag tells a later user from the creator. Each
 * test that makes blocks declares its session first, so the session is destroyed after the blocks.
 */
#include <corvane/AppMem.h>

#include "PeerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using corvane::TAppMem;

TEST(TAppMem, MappingNameUpperCasesAndReplacesBackslashes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Tiles\\a.dat", "C:@TILES@A.DAT"},
        {"a\\b", "A@B"},
        {"/home/me/Tiles.gbr", "/HOME/ME/TILES.GBR"},
        {"\xe4@z", "\xe4@Z"},
    };
    for (const auto& [name, mapped] : cases)
        EXPECT_EQ(TAppMem::MappingName(name), mapped) << name;
}

TEST(TAppMem, NamesThatMapAlikeShareOneBlockAcrossProcesses)
{
    ipctest::TTestSession session;
    // Starts as the opposite of the expected answer, so the constructor has to set it for the test
    // to pass.
    bool existed = true;
    TAppMem mine("a\\b", 50964, false, existed);
    ASSERT_NE(mine.Memory, nullptr);
    EXPECT_FALSE(existed);
    const auto* bytes = static_cast<const uint8_t*>(mine.Memory);
    EXPECT_TRUE(std::all_of(bytes, bytes + 50964, [](uint8_t b) { return b == 0; }));

    ipctest::TPeerProcess other;
    EXPECT_EQ(other.Ask("appmem A@B 50964 ro", "block"), "block existed=1 null=0");
    std::memcpy(static_cast<char*>(mine.Memory) + 50960, "TU01", 4);
    // The peer answers in hexadecimal: 54 55 30 31 are the characters TU01.
    EXPECT_EQ(other.Ask("read 50960 4", "data"), "data 54553031");
}

TEST(TAppMem, AfterTheLastObjectGoesTheNameIsNewAgain)
{
    ipctest::TTestSession session;
    bool existed = false;
    {
        TAppMem writer("Again", 16, false, existed);
        TAppMem reader("AGAIN", 16, true, existed);
        EXPECT_TRUE(existed);
        std::memcpy(writer.Memory, "x", 1);
        EXPECT_EQ(*static_cast<const char*>(reader.Memory), 'x');
    }
    // Both earlier objects are gone, so the x written through them must not reappear here.
    TAppMem fresh("again", 16, false, existed);
    EXPECT_FALSE(existed);
    EXPECT_EQ(*static_cast<const char*>(fresh.Memory), 0);
}

TEST(TAppMem, AReadOnlyFirstUserCreatesTheBlockForAWriterToFill)
{
    ipctest::TTestSession session;
    bool existed = true;
    TAppMem receiver("c:\\tiles\\map.gbr", 64, true, existed);
    ASSERT_NE(receiver.Memory, nullptr);
    EXPECT_FALSE(existed);
    EXPECT_EQ(static_cast<const char*>(receiver.Memory)[63], 0);

    ipctest::TPeerProcess publisher;
    EXPECT_EQ(publisher.Ask("appmem C:@TILES@MAP.GBR 64 rw", "block"), "block existed=1 null=0");
    publisher.Ask("write 60 TU01", "ok");
    EXPECT_EQ(std::memcmp(static_cast<const char*>(receiver.Memory) + 60, "TU01", 4), 0);
}

TEST(TAppMem, FailureLeavesMemoryNilAndExistedFalse)
{
    ipctest::TTestSession session;
    bool existed = false;
    // Stays alive through the loop, so asking for 17 bytes under its name meets an existing block
    // of 16.
    TAppMem block("SMALL", 16, false, existed);
    struct Case {
        const char* Name;
        int32_t Size;
    } const cases[] = {{"SMALL", 17}, {"NOSIZE", 0}, {"NEGATIVE", -1}, {"", 16}};
    for (const Case& c : cases) {
        existed = true;
        TAppMem failed(c.Name, c.Size, false, existed);
        EXPECT_EQ(failed.Memory, nullptr) << c.Name;
        EXPECT_FALSE(existed) << c.Name;
        EXPECT_FALSE(failed.Failure.empty()) << c.Name;
    }
}
