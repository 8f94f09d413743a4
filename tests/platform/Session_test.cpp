#include <platform/base/StrUtils.h>
#include <platform/session/RegisteredMessage.h>
#include <platform/session/Session.h>
#include <platform/session/SharedMemory.h>

#include "PeerProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using platform::ESessionError;

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void MakeDirectory(const std::string& path, mode_t mode)
{
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

// Points TMPDIR somewhere else for one test and puts the old value back, so that the tests run
// after it in this process keep their temporary folder.
class TTmpdirOverride {
public:
    explicit TTmpdirOverride(const std::string& value)
    {
        const char* old = std::getenv("TMPDIR");
        Had = old != nullptr;
        Saved = old ? old : "";
        setenv("TMPDIR", value.c_str(), 1);
    }
    ~TTmpdirOverride() { Had ? setenv("TMPDIR", Saved.c_str(), 1) : unsetenv("TMPDIR"); }

private:
    bool Had;
    std::string Saved;
};

struct TCraftCase {
    const char* What;
    std::function<void(const std::string& path)> Craft; // makes path into the case's directory
    const char* Fault; // "" when the directory must be accepted
    bool NeedsRoot = false;
};

const TCraftCase CraftCases[] = {
    {"missing", [](const std::string&) {}, ""},
    {"private", [](const std::string& p) { mkdir(p.c_str(), 0700); }, ""},
    {"open to all", [](const std::string& p) { MakeDirectory(p, 0777); }, "has mode 0777 instead of 0700"},
    {"group may enter", [](const std::string& p) { MakeDirectory(p, 0710); }, "has mode 0710 instead of 0700"},
    {"owner cannot write", [](const std::string& p) { MakeDirectory(p, 0500); }, "has mode 0500 instead of 0700"},
    {"symbolic link to a private directory",
     [](const std::string& p) {
         mkdir((p + ".real").c_str(), 0700);
         symlink((p + ".real").c_str(), p.c_str());
     },
     "is a symbolic link"},
    {"regular file", [](const std::string& p) { close(open(p.c_str(), O_CREAT | O_WRONLY, 0600)); },
     "is not a directory"},
    {"foreign owner",
     [](const std::string& p) {
         mkdir(p.c_str(), 0700);
         chown(p.c_str(), 65534, 65534);
     },
     "is owned by uid 65534, not by uid 0", true},
};

} // namespace

TEST(Session, PrivateDirectoryIsMadeOrRefusedByItsChecks)
{
    ipctest::TTestSession session;
    for (const TCraftCase& c : CraftCases) {
        if (c.NeedsRoot && geteuid() != 0)
            continue; // crafting another user's directory needs root
        std::string path = session.Root + "/" + c.What;
        c.Craft(path);
        if (*c.Fault == 0) {
            EXPECT_NO_THROW(platform::EnsurePrivateDirectory(path)) << c.What;
            EXPECT_EQ(ModeOf(path), 0700u) << c.What;
            continue;
        }
        try {
            platform::EnsurePrivateDirectory(path);
            ADD_FAILURE() << c.What << " was accepted";
        } catch (const ESessionError& e) {
            EXPECT_EQ(std::string(e.what()), "refusing the session directory " + path + ": it " + c.Fault) << c.What;
        }
    }
}

TEST(Session, UsesTheRuntimeDirectoryOnlyWhenItIsPrivate)
{
    ipctest::TTestSession session;
    EXPECT_EQ(platform::SessionDirectory(), session.Root + "/pixlark");
    EXPECT_EQ(ModeOf(session.Root + "/pixlark"), 0700u);

    // An open runtime directory is passed over for a private one under TMPDIR.
    std::string tmp = session.Root + "/tmp";
    mkdir(tmp.c_str(), 0755);
    TTmpdirOverride tmpdir(tmp);
    std::string open = session.Root + "/open";
    mkdir(open.c_str(), 0700);
    chmod(open.c_str(), 0755);
    setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    std::string fallback = tmp + "/pixlark-" + platform::IntToStr(geteuid());
    EXPECT_EQ(platform::SessionDirectory(), fallback);
    EXPECT_EQ(ModeOf(fallback), 0700u);

    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::SessionDirectory(), fallback);
}

TEST(Session, RefusesACraftedSessionDirectory)
{
    ipctest::TTestSession session;
    std::string elsewhere = session.Root + "/elsewhere";
    mkdir(elsewhere.c_str(), 0700);

    // Inside a good runtime directory, a planted link is refused, not followed.
    symlink(elsewhere.c_str(), (session.Root + "/pixlark").c_str());
    EXPECT_THROW(platform::SessionDirectory(), ESessionError);

    // The same for the fallback under TMPDIR, where someone else may have been first.
    unsetenv("XDG_RUNTIME_DIR");
    std::string tmp = session.Root + "/tmp";
    mkdir(tmp.c_str(), 0777);
    TTmpdirOverride tmpdir(tmp);
    std::string fallback = tmp + "/pixlark-" + platform::IntToStr(geteuid());
    mkdir(fallback.c_str(), 0700);
    chmod(fallback.c_str(), 0770);
    EXPECT_THROW(platform::SessionDirectory(), ESessionError);
}

TEST(Session, PrivateFilesAreCheckedBeforeUse)
{
    ipctest::TTestSession session;
    std::string dir = platform::SessionDirectory();
    std::string file = dir + "/file";
    platform::UniqueFd made = platform::OpenPrivateFile(file, O_RDWR | O_CREAT, "the file");
    EXPECT_EQ(ModeOf(file), 0600u);

    chmod(file.c_str(), 0644);
    EXPECT_THROW(platform::OpenPrivateFile(file, O_RDWR, "the file"), ESessionError);
    chmod(file.c_str(), 0600);
    symlink(file.c_str(), (dir + "/link").c_str());
    EXPECT_THROW(platform::OpenPrivateFile(dir + "/link", O_RDWR, "the file"), ESessionError);
    if (geteuid() == 0) {
        chown(file.c_str(), 65534, 65534);
        EXPECT_THROW(platform::OpenPrivateFile(file, O_RDWR, "the file"), ESessionError);
    }
}

// A process of the same user that keeps a session lock (stopped, stuck, or hostile) makes the
// waiter fail with the lock's name; once it lets go, the lock is had again.
TEST(Session, ALockHeldByAnotherProcessFailsTheWaiterNamingTheLock)
{
    ipctest::TTestSession session;
    ipctest::TPeerProcess holder;
    struct Case {
        const char* File;
        off_t Size; // as it must be for the user to get as far as the lock
        std::function<void()> Use;
    } const cases[] = {
        {"memory.lock", 0, [] { platform::TSharedMemory("HELD", 64, platform::saReadWrite); }},
        {"messages", 0, [] { platform::RegisterWindowMessage("HELD"); }},
        {"mem-BUSY", 64, [] { platform::TSharedMemory("BUSY", 64, platform::saReadOnly); }}, // the block's own
    };
    for (const Case& c : cases) {
        std::string path = session.Directory + "/" + c.File;
        platform::UniqueFd made(open(path.c_str(), O_RDWR | O_CREAT, 0600));
        ASSERT_EQ(ftruncate(made.Get(), c.Size), 0) << path;
        ASSERT_EQ(holder.Ask("lock " + path, "ok"), "ok");
        try {
            c.Use();
            ADD_FAILURE() << c.File << " was used while another process held its lock";
        } catch (const ESessionError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "gave up waiting for the lock on " + path + ": another process has held it for 3 seconds");
        }
        holder.Ask("unlock", "ok");
        EXPECT_NO_THROW(c.Use()) << c.File;
    }
}
