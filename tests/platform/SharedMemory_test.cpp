/*
 * Checks named shared blocks within one process and between processes: how names become files, who
 * creates a block and how long it lives, and which requests and planted files are refused. Peer
 * processes take text commands and answer in text, so each answer also shows that the command is
 * finished before this process looks at the memory. Tests that open blocks create their
 * TTestSession first, so the blocks and peers declared after it are destroyed before it.
 */
#include <platform/session/Session.h>
#include <platform/session/SharedMemory.h>

#include "PeerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::ESessionError;
using platform::TSharedMemory;

namespace {

// Looks at the whole reported size and not just the size asked for; a block of size 0 would count
// as zeroed.
bool AllZero(const TSharedMemory& block)
{
    const auto* bytes = static_cast<const uint8_t*>(block.Memory());
    return std::all_of(bytes, bytes + block.Size(), [](uint8_t b) { return b == 0; });
}

// lstat does not follow links, so a link whose target is gone still counts as a file in the way.
bool FileExists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Spells text the way the peer reports bytes, two lower-case digits each: hello becomes
// 68656c6c6f. It stops at the first zero byte, so it cannot describe data that contains one.
std::string Hex(const char* text)
{
    std::string hex;
    char digits[3];
    for (; *text; ++text) {
        // Without the cast a byte of 0x80 or more could be negative and widen to ffffff80, which
        // the three-character buffer would cut to ff.
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(*text));
        hex += digits;
    }
    return hex;
}

} // namespace

TEST(SharedMemory, NamesEncodeOneToOneInsideTheDirectory)
{
    // Letters, digits and the marks @ . _ - stay as they are, and other bytes become % and two
    // upper-case digits. The prefix turns the name .. into an ordinary file name. The name with a
    // zero byte is given its length, as the string would otherwise end before it.
    const std::pair<std::string, std::string> cases[] = {
        {"A@B", "mem-A@B"},   {"/HOME/ME/A.GBR", "mem-%2FHOME%2FME%2FA.GBR"}, {"..", "mem-.."},
        {"%2F", "mem-%252F"}, // the escape byte is escaped, so "/" and "%2F" stay apart
        {"a b", "mem-a%20b"}, {std::string("\0\xff", 2), "mem-%00%FF"},       {"Tile_set-1", "mem-Tile_set-1"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(TSharedMemory::EncodeName(name), file) << name;
}

TEST(SharedMemory, FirstUserCreatesAZeroedBlockThatOthersShare)
{
    ipctest::TTestSession session;
    TSharedMemory first("BLOCK", 4096, platform::saReadWrite);
    EXPECT_FALSE(first.Existed());
    EXPECT_TRUE(AllZero(first));
    std::memcpy(first.Memory(), "hello", 5);

    ipctest::TPeerProcess reader, writer;
    EXPECT_EQ(reader.Ask("shm BLOCK 4096 ro", "block"), "block existed=1 null=0");
    EXPECT_EQ(reader.Ask("read 0 5", "data"), "data " + Hex("hello"));
    EXPECT_EQ(writer.Ask("shm BLOCK 4096 rw", "block"), "block existed=1 null=0");
    // The peer's ok comes after the write, so the comparison below does not race with it.
    writer.Ask("write 100 world", "ok");
    EXPECT_EQ(std::memcmp(static_cast<char*>(first.Memory()) + 100, "world", 5), 0);
    EXPECT_EQ(reader.Ask("read 100 5", "data"), "data " + Hex("world"));

    struct stat st;
    ASSERT_EQ(stat((session.Directory + "/mem-BLOCK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SharedMemory, BlockGoesWithItsLastUserAndComesBackZeroed)
{
    ipctest::TTestSession session;
    std::string file = session.Directory + "/mem-KEEP";
    ipctest::TPeerProcess other;
    {
        TSharedMemory block("KEEP", 64, platform::saReadWrite);
        std::memcpy(block.Memory(), "data", 4);
        // The peer joins while this process still holds the block. Leaving the scope then takes
        // away one of two users, which must not remove the file.
        EXPECT_EQ(other.Ask("shm KEEP 64 rw", "block"), "block existed=1 null=0");
    }
    EXPECT_TRUE(FileExists(file)); // the other process still uses it
    EXPECT_EQ(other.Ask("read 0 4", "data"), "data " + Hex("data"));
    other.Ask("close", "ok");
    EXPECT_FALSE(FileExists(file));

    // Same name and size as before, so only a new block explains that the old data is gone.
    TSharedMemory again("KEEP", 64, platform::saReadWrite);
    EXPECT_FALSE(again.Existed());
    EXPECT_TRUE(AllZero(again));
}

TEST(SharedMemory, UsersThatCrashedLeaveNoBlockBehind)
{
    ipctest::TTestSession session;
    {
        ipctest::TPeerProcess first, second;
        EXPECT_EQ(first.Ask("shm CRASH 128 rw", "block"), "block existed=0 null=0");
        EXPECT_EQ(second.Ask("shm CRASH 128 rw", "block"), "block existed=1 null=0");
        first.Ask("write 0 stale", "ok");
        // SIGKILL cannot be caught, so neither peer gets to clean up. The next user has to find
        // out for itself that nobody holds the block any more.
        first.Signal(SIGKILL);
        second.Signal(SIGKILL);
        // A signal takes effect at its own time, and a peer still counts as a user until it has
        // ended. Opening the block before both are gone could find it in use.
        first.WaitExit();
        second.WaitExit();
    }
    // Asks for 256 bytes where the crashed users had 128, so the size shows too that the block was
    // made afresh.
    TSharedMemory block("CRASH", 256, platform::saReadWrite);
    EXPECT_FALSE(block.Existed());
    EXPECT_EQ(block.Size(), 256u);
    EXPECT_TRUE(AllZero(block));
}

TEST(SharedMemory, ReadOnlyViewReallyCannotBeWritten)
{
    ipctest::TTestSession session;
    TSharedMemory writable("RO", 4096, platform::saReadWrite);
    TSharedMemory readOnly("RO", 4096, platform::saReadOnly);
    EXPECT_TRUE(readOnly.Existed());
    std::memcpy(writable.Memory(), "seen", 4);
    EXPECT_EQ(std::memcmp(readOnly.Memory(), "seen", 4), 0);

    // Write access must not be obtainable later either. The system refuses it for a shared mapping
    // whose file was opened only for reading.
    EXPECT_NE(mprotect(readOnly.Memory(), 4096, PROT_READ | PROT_WRITE), 0);
    // The forbidden write happens in a child process, so the fault ends the child and not the test
    // run.
    pid_t child = fork();
    if (child == 0) {
        struct sigaction fault {};
        // _exit skips the exit handlers and static destructors the child inherited from the test
        // process. Status 42 means the write faulted; 0 is reached only if it went through.
        fault.sa_handler = [](int) { _exit(42); };
        sigaction(SIGSEGV, &fault, nullptr);
        sigaction(SIGBUS, &fault, nullptr);
        *static_cast<volatile uint8_t*>(readOnly.Memory()) = 1;
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << "the write did not fault: status " << status;
    EXPECT_EQ(std::memcmp(readOnly.Memory(), "seen", 4), 0);
}

TEST(SharedMemory, ALaterUserKeepsTheBlockSize)
{
    ipctest::TTestSession session;
    TSharedMemory big("SIZE", 8192, platform::saReadWrite);
    static_cast<char*>(big.Memory())[4000] = 7;
    // A smaller request joins the existing block, and byte 4000 lies within both sizes. One byte
    // more than the 8192 there is refused, because a later user cannot enlarge the block.
    TSharedMemory smaller("SIZE", 4096, platform::saReadOnly);
    EXPECT_TRUE(smaller.Existed());
    EXPECT_EQ(static_cast<const char*>(smaller.Memory())[4000], 7);
    EXPECT_THROW(TSharedMemory("SIZE", 8193, platform::saReadWrite), ESessionError);
}

TEST(SharedMemory, RefusesBadRequestsAndForeignFiles)
{
    ipctest::TTestSession session;
    EXPECT_THROW(TSharedMemory("", 16, platform::saReadWrite), ESessionError);
    EXPECT_THROW(TSharedMemory("ZERO", 0, platform::saReadWrite), ESessionError);
    // Each slash takes three bytes when encoded, so the file name would pass the 255 bytes that
    // Linux file systems commonly allow.
    EXPECT_THROW(TSharedMemory(std::string(100, '/'), 16, platform::saReadWrite), ESessionError); // 300 bytes encoded

    std::string dir = platform::SessionDirectory();
    std::string open = dir + "/mem-OPEN";
    // The local string hides the function of the same name, hence the :: in front of the call.
    close(::open(open.c_str(), O_CREAT | O_RDWR, 0600));
    chmod(open.c_str(), 0644);
    EXPECT_THROW(TSharedMemory("OPEN", 16, platform::saReadWrite), ESessionError);

    ASSERT_EQ(symlink(open.c_str(), (dir + "/mem-LINK").c_str()), 0);
    EXPECT_THROW(TSharedMemory("LINK", 16, platform::saReadWrite), ESessionError);

    if (geteuid() == 0) {
        std::string foreign = dir + "/mem-FOREIGN";
        close(::open(foreign.c_str(), O_CREAT | O_RDWR, 0600));
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_THROW(TSharedMemory("FOREIGN", 16, platform::saReadWrite), ESessionError);
    }
}

// Whatever is found in place of a block file or the lock file is refused with its path and
// what is wrong with it, before anything is read from it or written to it.
TEST(SharedMemory, AFileInTheWayIsRefusedWithItsPathAndFault)
{
    ipctest::TTestSession session;
    const std::string dir = platform::SessionDirectory();
    // Returns a function that plants an empty file with the given mode. The mode is set by chmod
    // because the umask takes bits from the mode given at creation: 0666 under a umask of 022
    // would come out as 0644.
    auto plainFile = [](mode_t mode) {
        return [mode](const std::string& p) {
            close(::open(p.c_str(), O_CREAT | O_RDWR, 0600));
            chmod(p.c_str(), mode);
        };
    };
    struct Plant {
        const char* What;
        std::function<void(const std::string& path)> Make;
        const char* Fault;
        bool NeedsRoot = false;
    } const plants[] = {
        {"link to a private file",
         [&](const std::string& p) {
             plainFile(0600)(p + ".target");
             symlink((p + ".target").c_str(), p.c_str());
         },
         "is a symbolic link"},
        {"dangling link", [](const std::string& p) { symlink("/nonexistent", p.c_str()); }, "is a symbolic link"},
        {"group may read", plainFile(0640), "has mode 0640 instead of 0600"},
        {"open to all", plainFile(0666), "has mode 0666 instead of 0600"},
        {"directory", [](const std::string& p) { mkdir(p.c_str(), 0700); }, "is not a regular file"},
        {"FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "is not a regular file"},
        {"another owner",
         [&](const std::string& p) {
             plainFile(0600)(p);
             chown(p.c_str(), 65534, 65534);
         },
         "is owned by uid 65534, not by uid 0", true},
    };
    // Each path is paired with the words the error message uses for it. The block named PLANTED is
    // stored in the first file, and opening it also needs the lock file, so one request reaches
    // both.
    const std::pair<const char*, const char*> files[] = {{"mem-PLANTED", "the shared block"},
                                                         {"memory.lock", "the lock file"}};
    for (const auto& [file, role] : files) {
        for (const Plant& plant : plants) {
            if (plant.NeedsRoot && geteuid() != 0)
                continue; // crafting another user's file needs root
            const std::string path = dir + "/" + file;
            std::filesystem::remove_all(path); // the lock file that opening a block made
            plant.Make(path);
            // The file is planted once for both kinds of access, so a refusal must also leave it
            // as it was, or the second attempt would report a different fault.
            for (auto access : {platform::saReadWrite, platform::saReadOnly}) {
                try {
                    TSharedMemory block("PLANTED", 64, access);
                    ADD_FAILURE() << file << " as " << plant.What << " was accepted";
                } catch (const ESessionError& e) {
                    EXPECT_EQ(std::string(e.what()),
                              std::string("refusing ") + role + " " + path + ": it " + plant.Fault)
                        << plant.What;
                }
            }
            // Clears the way for the next plant. remove_all deletes a link and not its target, so
            // the target goes separately; for plants without one the call finds nothing and does
            // no harm.
            std::filesystem::remove_all(path);
            std::filesystem::remove_all(path + ".target");
        }
    }
}
