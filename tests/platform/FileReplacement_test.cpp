/*
 * Checks that a file is replaced as a whole or not at all. A TFileReplacement names a new file to
 * write to; Commit puts it in the old one's place, and destruction without Commit discards it. The
 * tests look at content, modes and links afterwards, and list the folder to find leftovers.
 */
#include <platform/base/Exception.h>
#include <platform/base/FileReplacement.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

using namespace platform;
using namespace testfiles;

namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public ScratchTest {
protected:
    static void Replace(const std::string& fileName, const Bytes& content)
    {
        TFileReplacement replacement(fileName);
        WriteBytes(replacement.GetNewFileName(), content);
        replacement.Commit();
    }

    static mode_t ModeOf(const std::string& path)
    {
        // Zeroed, so a failed stat yields mode 0 after the reported failure. The mask 07777 drops
        // the file type and keeps the permission, set-id and sticky bits.
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }
};

// The old content stays whole until the commit, also for a reader that has it open, which goes
// on reading the old file after it; nothing but the file is left in the folder.
TEST_F(FileReplacementTest, TheOldFileStaysWholeUntilTheCommit)
{
    const std::string name = PathOf("doc");
    WriteBytes(name, Text("old content"));
    // Opened before the commit but read after it: had the new content been written into the old
    // file, this reader would see "new".
    std::ifstream reader(name, std::ios::binary);
    {
        TFileReplacement replacement(name);
        // Being in the same folder keeps both names on one file system, where a rename can swap
        // them in one step.
        EXPECT_EQ(fs::path(replacement.GetNewFileName()).parent_path(), Dir);
        WriteBytes(replacement.GetNewFileName(), Text("new"));
        EXPECT_EQ(ReadBytes(name), Text("old content"));
        replacement.Commit();
    }
    EXPECT_EQ(ReadBytes(name), Text("new"));
    std::string seen;
    std::getline(reader, seen);
    EXPECT_EQ(seen, "old content");
    EXPECT_EQ(Names(), std::vector<std::string>{"doc"});
}

TEST_F(FileReplacementTest, WithoutACommitTheNewFileGoesAndTheOldOneStays)
{
    const std::string name = PathOf("doc");
    WriteBytes(name, Text("old"));
    {
        TFileReplacement replacement(name);
        WriteBytes(replacement.GetNewFileName(), Text("half of it"));
    }
    EXPECT_EQ(ReadBytes(name), Text("old"));
    EXPECT_EQ(Names(), std::vector<std::string>{"doc"});
    {
        TFileReplacement replacement(PathOf("new"));
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"doc"}) << "a file that did not exist is not made";
}

TEST_F(FileReplacementTest, ModesAreKeptAndNewFilesFollowTheUmask)
{
    const std::string kept = PathOf("kept");
    WriteBytes(kept, Text("x"));
    // 0604 is not what a usual umask gives a new file, so it must have been taken from the old
    // one.
    ASSERT_EQ(::chmod(kept.c_str(), 0604), 0);
    Replace(kept, Text("y"));
    EXPECT_EQ(ModeOf(kept), 0604u);

    // The umask belongs to the whole process, so it is put back straight after the replacement.
    // 0666 without 022 leaves 0644.
    const mode_t mask = ::umask(022);
    Replace(PathOf("fresh"), Text("z"));
    ::umask(mask);
    EXPECT_EQ(ModeOf(PathOf("fresh")), 0644u);
    EXPECT_EQ(ReadBytes(PathOf("fresh")), Text("z"));
}

// A link stays a link: the file it leads to is replaced, in its own folder.
TEST_F(FileReplacementTest, ALinkLeadsToTheFileThatIsReplaced)
{
    fs::create_directory(Dir / "real");
    WriteBytes(Dir / "real" / "doc", Text("old"));
    // The target is relative to the link's folder, not to the working directory.
    fs::create_symlink("real/doc", Dir / "link");
    Replace(PathOf("link"), Text("new"));
    EXPECT_TRUE(fs::is_symlink(Dir / "link"));
    EXPECT_EQ(ReadBytes(Dir / "real" / "doc"), Text("new"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"link", "real"}));
    EXPECT_EQ(fs::directory_iterator(Dir / "real")->path().filename(), "doc");
}

TEST_F(FileReplacementTest, RefusalsNameTheFile)
{
    fs::create_directory(Dir / "folder");
    const struct {
        std::string Name;
        std::string Reason;
    } cases[] = {
        {PathOf("folder"), "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
        {PathOf("missing/doc"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            // The refusal has to come from the constructor, before there is a new file to write.
            TFileReplacement replacement(c.Name);
            ADD_FAILURE() << c.Name;
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot replace file \"" + c.Name + "\": " + c.Reason);
        }
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
}

} // namespace
