/*
 * Checks how settings files are read, changed and protected, by writing files byte for byte,
 * working on them through TIniFile and comparing the bytes afterwards. A write reaches the file in
 * the call itself, and each operation goes by what the file holds at that time, so two objects on
 * one file can take turns. The tests run from plain reading and writing, through the choice of
 * folder and damaged input, to refused and failing writes, after which the old file must still be
 * whole. Each test works in a scratch folder from its fixture.
 */
#include <platform/base/Exception.h>
#include <platform/base/IniFile.h>
#include <platform/base/Stream.h>
#include <platform/base/StringList.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace platform;
using namespace testfiles;
namespace fs = std::filesystem;

namespace {

// Compares raw bytes, so line ends and blank lines count in the expectations.
std::string FileText(const fs::path& path)
{
    const Bytes b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

std::vector<std::string> Lines(const TStrings& s)
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < s.GetCount(); ++i)
        lines.push_back(s.Get(i));
    return lines;
}

std::vector<std::string> SectionValues(const TIniFile& ini, const std::string& section)
{
    TStringList list;
    ini.ReadSectionValues(section, list);
    return Lines(list);
}

class IniFileTest : public ScratchTest {
protected:
    // Uses the same name each time: a second call in a test replaces the file under a TIniFile
    // that is already bound to it.
    std::string Make(const std::string& text)
    {
        const std::string name = PathOf("settings.ini");
        WriteBytes(name, Text(text));
        return name;
    }
    // Nothing but the files the test made: no temporary file stays behind.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Dir))
            names.push_back(e.path().filename().string());
        // A directory iterator gives no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(IniFileTest, WritesKeepFileOrderAndReadBackExactly)
{
    TIniFile ini(PathOf("settings.ini"));
    ini.WriteString("MRU Items", "F0", "C:\\Tiles\\ball.gbo");
    ini.WriteInteger("Window", "Left", -20);
    ini.WriteString("MRU Items", "F1", " spaced = value ");
    // An existing key is changed in place and stays ahead of F1. F1 itself went to the end of its
    // own section, although Window already followed it.
    ini.WriteString("MRU Items", "F0", "first");
    EXPECT_EQ(FileText(ini.GetFileName()), "[MRU Items]\nF0=first\nF1= spaced = value \n\n[Window]\nLeft=-20\n");
    EXPECT_EQ(ini.ReadString("MRU Items", "F1", "?"), " spaced = value ");
    EXPECT_EQ(ini.ReadInteger("Window", "Left", 0), -20);
    EXPECT_EQ(ini.ReadString("Window", "Top", "none"), "none");
    EXPECT_EQ(ini.ReadString("Nowhere", "Left", "none"), "none");
    EXPECT_EQ(SectionValues(ini, "MRU Items"), (std::vector<std::string>{"F0=first", "F1= spaced = value "}));
    TStringList keys;
    ini.ReadSection("MRU Items", keys);
    EXPECT_EQ(Lines(keys), (std::vector<std::string>{"F0", "F1"}));
    EXPECT_TRUE(ini.SectionExists("window"));
    EXPECT_FALSE(ini.SectionExists("Door"));
}

TEST_F(IniFileTest, ReadsSectionsAndKeysAsAHandWrittenFileHasThem)
{
    // Mixes all three line ends, LF, CR LF and a lone CR. Blanks around section names and keys are
    // dropped but kept in values, and only the first '=' splits, so "  F0 = a=b" becomes key F0
    // with value " a=b". A section that comes twice reads as one, whatever its case. "[broken" has
    // no closing bracket and opens nothing, so F3 still belongs to the section before it.
    const std::string name = Make("; settings\n"
                                  "top=level\n"
                                  "[ MRU Items ]\r\n"
                                  "F2=c\r\n"
                                  "  F0 = a=b\r\n"
                                  "# a comment=not an entry\n"
                                  "=no key\n"
                                  "no value\n"
                                  "[Other]\rx=1\r"
                                  "[mru items]\n"
                                  "F1=late\n"
                                  "[broken\n"
                                  "F3=after broken");
    TIniFile ini(name);
    EXPECT_EQ(SectionValues(ini, "MRU ITEMS"),
              (std::vector<std::string>{"F2=c", "F0= a=b", "F1=late", "F3=after broken"}));
    EXPECT_EQ(ini.ReadString("mru items", "f0", ""), " a=b");
    EXPECT_EQ(ini.ReadString("Other", "X", ""), "1");
    EXPECT_EQ(ini.ReadString("", "top", "none"), "none"); // lines before the first section are no entries
}

TEST_F(IniFileTest, ChangesKeepCommentsBlankLinesAndTheFilesSpelling)
{
    const std::string name = Make("; kept\n[Main]\n; about x\nX=1\n\n[Tail]\ny=2\n");
    TIniFile ini(name);
    // Names match without regard to case, and the file's own spelling, [Main] and X, stays.
    ini.WriteString("MAIN", "x", "10");
    // A new key goes after the section's last entry and ahead of the blank line that parts it from
    // the next section.
    ini.WriteString("main", "z", "3");
    EXPECT_EQ(FileText(name), "; kept\n[Main]\n; about x\nX=10\nz=3\n\n[Tail]\ny=2\n");
    // Erasing takes everything from the header up to the next one, with the comment and blank line
    // in between; the comment above the header stays.
    ini.EraseSection("main");
    EXPECT_EQ(FileText(name), "; kept\n[Tail]\ny=2\n");
    ini.WriteString("Main", "a", "b");
    EXPECT_EQ(FileText(name), "; kept\n[Tail]\ny=2\n\n[Main]\na=b\n");
}

TEST_F(IniFileTest, DeleteKeyRemovesEveryEntryOfTheKeyAndMissingThingsChangeNothing)
{
    const std::string name = Make("[S]\nk=1\nother=2\nK=3\n");
    TIniFile ini(name);
    // k and K are the same key, so both entries go, including the one after other.
    ini.DeleteKey("s", "K");
    EXPECT_EQ(FileText(name), "[S]\nother=2\n");
    const std::string before = FileText(name);
    ini.DeleteKey("S", "missing");
    ini.DeleteKey("Missing", "other");
    ini.EraseSection("Missing");
    ini.WriteString("S", "other", "2"); // the same value
    EXPECT_EQ(FileText(name), before);
    // Removing something from a file that isn't there must not create it.
    TIniFile absent(PathOf("absent.ini"));
    absent.EraseSection("S");
    absent.DeleteKey("S", "k");
    EXPECT_FALSE(fs::exists(absent.GetFileName()));
}

TEST_F(IniFileTest, ReadIntegerTakesStrToIntsSyntaxAndFallsBackOtherwise)
{
    // A '$' starts a hexadecimal number, so $1F is 31, and a blank in front is allowed. The whole
    // value must be a number: "12a" gives the default, not 12. The default of -1 occurs nowhere in
    // the file, so it can't be mistaken for a value read.
    TIniFile ini(Make("[N]\na=12\nb=$1F\nc=12a\nd=\ne= 7\n"));
    struct Case {
        const char* Key;
        int32_t Expected;
    };
    for (const Case& c : {Case{"a", 12}, Case{"b", 31}, Case{"c", -1}, Case{"d", -1}, Case{"e", 7}, Case{"f", -1}})
        EXPECT_EQ(ini.ReadInteger("N", c.Key, -1), c.Expected) << c.Key;
}

TEST_F(IniFileTest, ABareNameLivesInTheConfigurationFolderOfTheXdgRules)
{
    const std::string config = (Dir / "config").string(), home = (Dir / "home").string();
    struct Case {
        const char* Xdg; // XDG_CONFIG_HOME, nullptr: unset
        std::string Folder;
    };
    // The XDG rules treat an empty variable as unset and ignore a relative path, so only an
    // absolute one moves the folder away from HOME.
    const Case cases[] = {
        {"", home + "/.config/pixlark"},
        {"relative/path", home + "/.config/pixlark"},
        {nullptr, home + "/.config/pixlark"},
        {config.c_str(), config + "/pixlark"},
    };
    TEnvironment homeVar("HOME", home.c_str());
    for (const Case& c : cases) {
        TEnvironment xdg("XDG_CONFIG_HOME", c.Xdg);
        EXPECT_EQ(IniFileFolder(), c.Folder);
        TIniFile ini("MyINI.INI");
        EXPECT_EQ(ini.GetFileName(), c.Folder + "/MyINI.INI");
        // The first write also has to create the folder, open to its owner alone.
        ini.WriteString("S", "k", "v");
        EXPECT_EQ(FileText(ini.GetFileName()), "[S]\nk=v\n");
        struct stat st {};
        ASSERT_EQ(::stat(c.Folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Three of the cases share one folder. Without the removal, only the first of them would
        // test its creation and mode.
        fs::remove_all(c.Folder);
    }
    for (const char* bad : {"", ".", ".."})
        EXPECT_THROW(TIniFile{bad}, EIniFileException) << bad;
    // A name with a slash in it is a path already and is used as it stands.
    EXPECT_EQ(TIniFile("./here.ini").GetFileName(), "./here.ini");
}

// Damaged files read as far as they are sound and never further.
TEST_F(IniFileTest, DamagedFilesReadAsFarAsTheyAreSound)
{
    // One byte above the limit, so reading has to stop at this line.
    const std::string longLine(MaxIniLineLength + 1, 'x');
    std::string huge = "[S]\n";
    // Fills up to within five bytes of the size limit, so that the limit falls inside the "last="
    // line at the latest. That cut line must not be read as an entry.
    while (huge.size() < static_cast<size_t>(MaxIniFileSize) - 5)
        huge += "k=" + std::string(1000, 'v') + "\n";
    huge += "last=cut off by the size bound\n";
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Values; // of section S
    };
    // Two kinds of damage end the reading, a NUL byte and a line over the limit; the line itself
    // and all after it are dropped. Other garbage is just a line that is no entry. Texts with a
    // NUL inside give their length, as a plain literal would end there.
    const Case cases[] = {
        {"empty", "", {}},
        {"binary garbage", std::string("\xff\xfe\x01[S]\x02\nk\x80=\x90\n", 13), {}},
        {"garbage then a section", std::string("\xff\x01\n[S]\na=1\n"), {"a=1"}},
        {"NUL in a line", std::string("[S]\na=1\nb=2\0zz\nc=3\n", 19), {"a=1"}},
        {"NUL at the start", std::string("\0[S]\na=1\n", 9), {}},
        {"endless line", "[S]\na=1\n" + longLine + "\nb=2\n", {"a=1"}},
        {"endless last line", "[S]\na=1\n" + longLine, {"a=1"}},
        {"line of the longest length",
         "[S]\na=" + std::string(MaxIniLineLength - 2, 'y') + "\n",
         {"a=" + std::string(MaxIniLineLength - 2, 'y')}},
        {"no line end at the end", "[S]\na=1", {"a=1"}},
        {"only carriage returns", "[S]\ra=1\rb=2", {"a=1", "b=2"}},
    };
    for (const Case& c : cases) {
        TIniFile ini(Make(c.Bytes));
        EXPECT_EQ(SectionValues(ini, "S"), c.Values) << c.Name;
    }
    TIniFile big(Make(huge + "more=beyond\n"));
    const std::vector<std::string> values = SectionValues(big, "S");
    ASSERT_FALSE(values.empty());
    // A line cut by the size limit would show up as the last value, so that one must still be a
    // whole k entry.
    EXPECT_EQ(values.back().substr(0, 2), "k=");
    EXPECT_LT(values.size(), static_cast<size_t>(MaxIniFileSize / 1000));
}

TEST_F(IniFileTest, AChangeKeepsTheSoundPartAndDropsTheDamagedTail)
{
    // [T] is well formed but comes after the NUL, so the write that adds c drops it together with
    // the garbage.
    const std::string name = Make(std::string("[S]\na=1\n\0\x01garbage\n[T]\nb=2\n", 26));
    TIniFile ini(name);
    ini.WriteString("S", "c", "3");
    EXPECT_EQ(FileText(name), "[S]\na=1\nc=3\n");
    // The same path as before, so ini now meets new content. UpdateFile changes no entry, yet it
    // writes the sound part back and the damaged last line goes.
    const std::string damaged = Make(std::string("[S]\na=1\nb\0", 10));
    ini.UpdateFile();
    EXPECT_EQ(FileText(damaged), "[S]\na=1\n");
    TIniFile absent(PathOf("new.ini"));
    absent.UpdateFile();
    EXPECT_EQ(FileText(absent.GetFileName()), "");
}

TEST_F(IniFileTest, WhatTheFileCouldNotHoldIsRefusedAndTheFileStaysAsItWas)
{
    const std::string name = Make("[S]\nk=v\n");
    TIniFile ini(name);
    struct Case {
        const char* Name;
        std::function<void()> Write;
        const char* Reason;
    };
    // Just as long as a line may be, so "k=" in front takes it two bytes over.
    const std::string tooLong(MaxIniLineLength, 'x');
    const Case cases[] = {
        {"section with ]", [&] { ini.WriteString("a]b", "k", "v"); }, "the section holds ']'"},
        {"empty section", [&] { ini.WriteString("", "k", "v"); }, "the section is empty"},
        {"section with a line break", [&] { ini.WriteString("a\nb", "k", "v"); },
         "the section holds a line break or a NUL byte"},
        {"section with blanks", [&] { ini.WriteString(" S", "k", "v"); }, "the section has blanks at its start or end"},
        {"key with =", [&] { ini.WriteString("S", "a=b", "v"); }, "the key holds '='"},
        {"empty key", [&] { ini.WriteString("S", "", "v"); }, "the key is empty"},
        {"key with blanks", [&] { ini.WriteString("S", "k ", "v"); }, "the key has blanks at its start or end"},
        {"comment key", [&] { ini.WriteString("S", ";k", "v"); }, "the key begins with ';'"},
        {"section-like key", [&] { ini.WriteString("S", "[k]", "v"); }, "the key begins with '['"},
        {"value with a line break", [&] { ini.WriteString("S", "k", "a\r\nb"); },
         "the value holds a line break or a NUL byte"},
        {"value with NUL", [&] { ini.WriteString("S", "k", std::string("a\0b", 3)); },
         "the value holds a line break or a NUL byte"},
        {"line too long", [&] { ini.WriteString("S", "k", tooLong); }, "the line is longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        try {
            c.Write();
            ADD_FAILURE() << "wrote " << c.Name;
        } catch (const EIniFileException& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.Reason), std::string::npos) << c.Name << ": " << what;
            // The message must name the file as well as the reason.
            EXPECT_NE(what.find(name), std::string::npos) << what;
        }
    }
    // Leaves eight bytes for the key and '=', so each line passes the line limit and it is the
    // size of the whole file that stops the loop.
    const std::string value(MaxIniLineLength - 8, 'v');
    EXPECT_THROW(
        {
            for (int i = 0; i < MaxIniFileSize / MaxIniLineLength + 1; ++i)
                ini.WriteString("S", "k" + std::to_string(i), value);
        },
        EIniFileException);
    // The write that went too far was refused before it touched the file, and the entry from the
    // start is still there.
    EXPECT_LE(fs::file_size(name), static_cast<uintmax_t>(MaxIniFileSize));
    EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
}

// A failed write leaves the old file whole and no temporary file behind: the failure of each
// file operation of a change in turn.
TEST_F(IniFileTest, AFailedWriteLeavesTheOldFileIntact)
{
    const std::string name = Make("[S]\nk=old\n");
    TIniFile ini(name);
    for (int failAt = 1; failAt <= 2; ++failAt) { // the write, then the flush
        // Lives for one round only, so the write after the loop meets no fault.
        TFileFaultInjection faults(failAt, ENOSPC);
        EXPECT_THROW(ini.WriteString("S", "k", "new"), EWriteError) << failAt;
        // Makes sure the error came from the injected fault and that a change really has an
        // operation with this number.
        EXPECT_TRUE(faults.Fired());
        EXPECT_EQ(FileText(name), "[S]\nk=old\n");
        EXPECT_EQ(Entries(), (std::vector<std::string>{"settings.ini"}));
    }
    ini.WriteString("S", "k", "new");
    EXPECT_EQ(FileText(name), "[S]\nk=new\n");
}

TEST_F(IniFileTest, AReadOnlyFolderRefusesTheChangeAndKeepsTheFile)
{
    // Permission bits don't hold the superuser back, so the write would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const std::string name = Make("[S]\nk=old\n");
    ::chmod(Dir.c_str(), 0500);
    TIniFile ini(name);
    // The file itself could be written, but a change goes through a new file in the same folder,
    // and that can't be created. The macro catches the exception, so the folder's mode is put back
    // either way.
    EXPECT_THROW(ini.WriteString("S", "k", "new"), EFCreateError);
    ::chmod(Dir.c_str(), 0700);
    EXPECT_EQ(FileText(name), "[S]\nk=old\n");
}

TEST_F(IniFileTest, TheReplacedFileKeepsItsModeAndALinkStaysALink)
{
    const std::string target = Make("[S]\nk=1\n");
    ::chmod(target.c_str(), 0640);
    const std::string link = PathOf("link.ini");
    fs::create_symlink(target, link);
    TIniFile ini(link);
    // The new content has to replace the link's target. Replacing the name it was given would turn
    // the link into a file and leave the target with the old value.
    ini.WriteString("S", "k", "2");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileText(target), "[S]\nk=2\n");
    struct stat st {};
    ::stat(target.c_str(), &st);
    // The replacement is a new file, so the old mode has to be carried over to it. A file with no
    // predecessor gets 0600, as checked below.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    TIniFile fresh(PathOf("fresh.ini"));
    fresh.WriteString("S", "k", "v");
    ::stat(fresh.GetFileName().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(IniFileTest, SomethingElseThanARegularFileIsRefusedNotRead)
{
    fs::create_directory(Dir / "folder.ini");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a plain open
    // would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(PathOf("pipe.ini").c_str(), 0600), 0);
    for (const char* name : {"folder.ini", "pipe.ini"}) {
        TIniFile ini(PathOf(name));
        EXPECT_THROW(ini.ReadString("S", "k", ""), EFOpenError) << name;
        EXPECT_THROW(ini.WriteString("S", "k", "v"), EFOpenError) << name;
    }
}

TEST_F(IniFileTest, TwoObjectsOnOneFileKeepEachOthersChanges)
{
    const std::string name = PathOf("shared.ini");
    TIniFile first(name), second(name);
    first.WriteString("Editor", "F0", "a");
    second.WriteString("Mirror", "F0", "b");
    // The first object has not seen [Mirror] being added. If it wrote from what it knew after its
    // own last change, that section would be lost.
    first.WriteString("Editor", "F1", "c");
    EXPECT_EQ(FileText(name), "[Editor]\nF0=a\nF1=c\n\n[Mirror]\nF0=b\n");
}

} // namespace
