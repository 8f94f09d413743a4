// File types in a crafted XDG tree: nothing the machine has installed takes part.
#include <platform/base/XdgDirs.h>
#include <platform/ui/FileTypes.h>

#include <XdgTree.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using namespace platform;
using namespace testfiles;

namespace {

class FileTypes : public XdgTreeTest {
protected:
    // A desktop entry running exec, in the folder's applications/ folder.
    void PutApp(const std::string& folder, const std::string& id, const std::string& exec, const std::string& more = "")
    {
        Put(folder + "/applications/" + id, "[Desktop Entry]\nType=Application\nName=App\nExec=" + exec + "\n" + more);
    }
};

} // namespace

TEST_F(FileTypes, BaseFoldersComeFromTheVariablesAndTheirDefaults)
{
    const std::string root = Dir.string();
    EXPECT_EQ(XdgDataHome(), root + "/user-data");
    EXPECT_EQ(XdgConfigHome(), root + "/user-config");
    EXPECT_EQ(XdgDataDirs(), (std::vector<std::string>{root + "/sys-data-1", root + "/sys-data-2"}));
    EXPECT_EQ(XdgConfigDirs(), std::vector<std::string>{root + "/sys-config"});
    EXPECT_EQ(XdgDataFolders(),
              (std::vector<std::string>{root + "/user-data", root + "/sys-data-1", root + "/sys-data-2"}));
    EXPECT_EQ(XdgConfigFolders(), (std::vector<std::string>{root + "/user-config", root + "/sys-config"}));

    // Relative values are ignored; unset or empty lists fall back to the system's folders.
    Set("XDG_DATA_HOME", "relative/data");
    Set("XDG_CONFIG_HOME", "");
    Set("XDG_DATA_DIRS", "relative:" + root + "/only::");
    Set("XDG_CONFIG_DIRS", "");
    EXPECT_EQ(XdgDataHome(), root + "/home/.local/share");
    EXPECT_EQ(XdgConfigHome(), root + "/home/.config");
    EXPECT_EQ(XdgDataDirs(), std::vector<std::string>{root + "/only"});
    EXPECT_EQ(XdgConfigDirs(), std::vector<std::string>{"/etc/xdg"});
    Set("XDG_DATA_DIRS", "");
    EXPECT_EQ(XdgDataDirs(), (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
}

TEST_F(FileTypes, AnExtensionTakesTheTypeOfTheBestGlob)
{
    Put("sys-data-2/mime/globs2", "# weight:type:glob\n"
                                  "50:text/plain:*.txt\n"
                                  "50:text/x-csrc:*.c\n"
                                  "50:text/x-c++src:*.C:cs\n"
                                  "10:application/x-light:*.dat\n"
                                  "60:application/x-heavy:*.dat\n"
                                  "50:text/x-second:*.dup\n"
                                  "50:application/x-tgz:*.tar.gz\n"
                                  "50:text/x-wild:*.w?\n"
                                  "50:text/x-readme:README\n"
                                  "50:image/png:*.png\n");
    Put("sys-data-1/mime/globs2", "50:text/x-first:*.dup\n");
    // The user's folder gives up text/plain's globs in the folders after it and names its own.
    Put("user-data/mime/globs2", "0:text/plain:__NOGLOBS__\n40:text/x-notes:*.txt\n");

    const struct {
        const char* Extension;
        const char* Type;
    } cases[] = {
        {".txt", "text/x-notes"}, // text/plain's heavier glob is dropped
        {".TXT", "text/x-notes"}, // ignoring case
        {".c", "text/x-csrc"},
        {".C", "text/x-c++src"}, // the extension's own case wins
        {".dat", "application/x-heavy"},
        {".dup", "text/x-first"}, // the folder searched first
        {".tar.gz", "application/x-tgz"},
        {".gz", ""},
        {".png", "image/png"},
        {".wx", ""}, // wildcards name no extension
        {".none", ""},
        {"txt", ""}, // the dot belongs to it
        {".", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeTypeOfExtension(c.Extension), c.Type) << c.Extension;
}

TEST_F(FileTypes, DamagedGlobFilesAreReadForTheirSoundLines)
{
    std::string junk = "no colons at all\n:text/x-empty-weight:*.a\nxx:text/x-bad-weight:*.a\n"
                       "-5:text/x-negative:*.a\n50:notatype:*.a\n50:text/x-short\n";
    junk += std::string("\x01\xFF\xFE\0binary\0", 12) + "\n";
    junk += std::string(100000, 'L') + "\n";
    junk += "50:text/x-sound:*.a\r\n"; // a CR LF line end
    Put("user-data/mime/globs2", junk);
    EXPECT_EQ(MimeTypeOfExtension(".a"), "text/x-sound");

    // A folder, or a FIFO, where the file should be: skipped without waiting.
    std::filesystem::create_directories(Dir / "sys-data-1/mime/globs2");
    std::filesystem::create_directories(Dir / "sys-data-2/mime");
    ASSERT_EQ(::mkfifo((Dir / "sys-data-2/mime/globs2").c_str(), 0600), 0);
    EXPECT_EQ(MimeTypeOfExtension(".a"), "text/x-sound");
}

TEST_F(FileTypes, AFileIsReadUpToTheBound)
{
    // A glob before the bound counts, one past it does not, nor the line the bound cuts, whose
    // first part would read as another glob.
    std::string big = "50:text/x-early:*.early\n";
    const std::string filler = "# " + std::string(1000, 'x') + "\n";
    while (big.size() + filler.size() < MaxFileTypeFileSize - 100)
        big += filler;
    const std::string cut = "50:text/x-cut:*.cut\n";
    big += "#" + std::string(MaxFileTypeFileSize - (cut.size() - 2) - big.size() - 2, ' ') + "\n";
    big += cut;
    big += "50:text/x-late:*.late\n";
    ASSERT_EQ(big.substr(MaxFileTypeFileSize - 4, 4), "*.cu");
    Put("user-data/mime/globs2", big);
    EXPECT_EQ(MimeTypeOfExtension(".early"), "text/x-early");
    EXPECT_EQ(MimeTypeOfExtension(".cu"), "");
    EXPECT_EQ(MimeTypeOfExtension(".cut"), "");
    EXPECT_EQ(MimeTypeOfExtension(".late"), "");
}

TEST_F(FileTypes, TheDefaultApplicationIsTheFirstInstalledOneInTheXdgOrder)
{
    PutApp("sys-data-2", "viewer.desktop", "viewer %f");
    PutApp("sys-data-2", "editor.desktop", "editor %U");
    PutApp("sys-data-2", "painter.desktop", "painter");
    PutApp("sys-data-2", "mailer.desktop", "mailer");
    // Ids that are not installed are passed over, in a line and across files.
    Put("user-config/mimeapps.list", "[Added Associations]\nimage/png=mailer.desktop;\n"
                                     "[Default Applications]\ntext/plain=gone.desktop;editor.desktop;\n"
                                     "image/gif=gone.desktop\n");
    Put("sys-config/mimeapps.list", "[Default Applications]\ntext/plain=viewer.desktop\nimage/gif=painter.desktop\n");
    Put("user-data/applications/mimeapps.list", "[Default Applications]\nimage/bmp=painter.desktop\n");
    Put("sys-data-1/applications/mimeapps.list", "[Default Applications]\nIMAGE/JPEG = viewer.desktop ;\n");

    EXPECT_EQ(DefaultApplicationOf("text/plain"), "editor.desktop");
    EXPECT_EQ(DefaultApplicationOf("image/gif"), "painter.desktop");
    EXPECT_EQ(DefaultApplicationOf("image/bmp"), "painter.desktop");
    EXPECT_EQ(DefaultApplicationOf("image/jpeg"), "viewer.desktop"); // types ignore case
    EXPECT_EQ(DefaultApplicationOf("image/png"), ""); // able to open it is no default
    EXPECT_EQ(DefaultApplicationOf(""), "");

    // A desktop's own list comes before the plain one of the same folder, not before the folders
    // searched earlier.
    Set("XDG_CURRENT_DESKTOP", "Test:Other");
    Put("sys-config/other-mimeapps.list", "[Default Applications]\nimage/gif=mailer.desktop\n");
    Put("user-config/other-mimeapps.list", "[Default Applications]\nimage/bmp=viewer.desktop\n");
    EXPECT_EQ(DefaultApplicationOf("image/gif"), "mailer.desktop");
    EXPECT_EQ(DefaultApplicationOf("image/bmp"), "viewer.desktop");
    EXPECT_EQ(DefaultApplicationOf("text/plain"), "editor.desktop");
}

TEST_F(FileTypes, DesktopEntriesAreFoundInTheDataFoldersOnly)
{
    PutApp("sys-data-2", "viewer.desktop", "viewer\\s--open \"%f\" \\\\x\\q");
    PutApp("sys-data-2", "kde/painter.desktop", "painter %U");
    PutApp("sys-data-2", "hidden.desktop", "hidden");
    PutApp("user-data", "hidden.desktop", "mine", "Hidden=true\n");
    Put("sys-data-2/applications/noexec.desktop", "[Desktop Entry]\nName=No Exec\n[Other Group]\nExec=other\n");
    Put("sys-data-2/applications/early.desktop", "Exec=before any group\n[Desktop Entry]\nName=x\n");
    Put("sys-data-2/evil.desktop", "[Desktop Entry]\nExec=outside\n"); // beside applications/
    std::filesystem::create_directories(Dir / "sys-data-2/applications/x");

    const struct {
        const char* Id;
        const char* Exec;
    } cases[] = {
        {"viewer.desktop", "viewer --open \"%f\" \\x\\q"}, // escapes decoded, field codes kept
        {"kde-painter.desktop", "painter %U"}, // a dash names a sub-folder
        {"hidden.desktop", ""}, // the user's copy hides the system's
        {"noexec.desktop", ""},
        {"early.desktop", ""},
        {"missing.desktop", ""},
        {"../evil.desktop", ""},
        {"x-..-..-evil.desktop", ""}, // ".." names no sub-folder
        {".desktop", ""},
        {"viewer", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopEntryExec(c.Id), c.Exec) << c.Id;

    Put("user-config/mimeapps.list",
        "[Default Applications]\ntext/plain=hidden.desktop;../evil.desktop;viewer.desktop\n");
    EXPECT_EQ(DefaultApplicationOf("text/plain"), "viewer.desktop");
}
