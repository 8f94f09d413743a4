/*
 * Exercises a recent-files list from three sides: the names it holds, the entries it puts into a
 * menu, and the ini section it loads and saves. The fixture builds a small menu bar and a list
 * that writes to a scratch folder. Steps written as short phrases drive the list, and the
 * resulting names and menu are flattened into strings that can be compared whole. A run-time list
 * with AutoSave on saves when it is destroyed, so the order of teardown matters, and tests that
 * leave an unusable file or unwanted names switch AutoSave off before they end.
 */
#include <corvane/MRUList.h>

#include <platform/base/Exception.h>
#include <platform/base/IniFile.h>
#include <platform/base/StrUtils.h>
#include <platform/base/Stream.h>
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/MinimizeName.h>
#include <platform/ui/Application.h>
#include <platform/ui/Menus.h>
#include <platform/ui/System.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace corvane;
using platform::TMenuItem;
using namespace testfiles;

namespace {

// The parent is passed as owner and also gets the item as a child, so tests never delete what this
// returns. Only the top of the tree has to be held.
TMenuItem* AddItem(TMenuItem& parent, const std::string& caption)
{
    auto* item = new TMenuItem(&parent);
    item->SetCaption(caption);
    parent.Add(item);
    return item;
}

// The captions under item, '|' between them, a submenu's in brackets after its own, and the
// entries of a recent-files list marked with '*'.
std::string Describe(const TMenuItem& item)
{
    std::string text;
    for (int32_t i = 0; i < item.GetCount(); ++i) {
        const TMenuItem* sub = item.GetItems(i);
        // The star goes to anything of type TMRUMenuItem, so the list's separator and submenu
        // carry it too: "*-" and "*Reopen(...)". A host's own separator would show as a bare "-".
        text += (i ? "|" : "") + std::string(dynamic_cast<const TMRUMenuItem*>(sub) ? "*" : "") + sub->GetCaption();
        // Brackets appear only around children, so a submenu left empty would read like a plain
        // command.
        if (sub->GetCount() > 0)
            text += "(" + Describe(*sub) + ")";
    }
    return text;
}

// Names that contain spaces run together here, and an empty name shows up only as an extra space.
// Check the count as well when a test uses such names.
std::string Joined(const platform::TStrings& list)
{
    std::string text;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        text += (i ? " " : "") + list[i];
    return text;
}

// The file entry numbered n anywhere under item; nullptr when there is none.
TMRUMenuItem* EntryNumbered(const TMenuItem& item, int32_t n)
{
    // Depth first, so entries inside the list's submenu are found as well. The separator and the
    // submenu have number 0, hence n must be 1 or more to pick a file. The pointer holds only
    // until the next rebuild, which makes new entries.
    for (int32_t i = 0; i < item.GetCount(); ++i) {
        auto* entry = dynamic_cast<TMRUMenuItem*>(item.GetItems(i));
        if (entry && entry->FMRUIndex == n)
            return entry;
        if (TMRUMenuItem* deeper = EntryNumbered(*item.GetItems(i), n))
            return deeper;
    }
    return nullptr;
}

// A menu bar item "&File" holding "&New", "&Open" and "E&xit", and a list whose ini files go
// into the scratch folder (XDG_CONFIG_HOME points there, so bare names land in it too).
class MRUList : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        // The font library reads its configuration once per process, under XDG_CONFIG_HOME too:
        // let it do so from the user's real folder before the test moves the folder away.
        platform::TBitmap().GetCanvas().TextWidth("x");
        Config = std::make_unique<TEnvironment>("XDG_CONFIG_HOME", PathOf("config").c_str());
        Bar = std::make_unique<TMenuItem>(nullptr);
        File = AddItem(*Bar, "&File");
        New = AddItem(*File, "&New");
        Open = AddItem(*File, "&Open");
        Exit = AddItem(*File, "E&xit");
        List = std::make_unique<TMRUFileList>(nullptr);
        List->AutoSaveName = PathOf("recent.ini");
        // A width of 0 turns shortening off and puts the "&1 " numbers in front, so the expected
        // menu strings don't depend on the font of the machine.
        List->SetMaxCaptionWidth(0);
        // The suffix appears only when the sender is not a menu entry of the list. Comparing
        // Clicks with a plain "b" therefore checks the sender along with the name.
        List->OnMRUItemClick = [this](platform::TObject* sender, std::string name) {
            Clicks.push_back(name + (dynamic_cast<TMRUMenuItem*>(sender) ? "" : " (not from an entry)"));
        };
    }
    void TearDown() override
    {
        // The list goes first because its destructor may save, and that save needs the scratch
        // folder and, for a bare file name, the changed XDG_CONFIG_HOME. A test that has already
        // reset the list or the bar does no harm, as resetting an empty pointer does nothing.
        List.reset();
        Bar.reset();
        Config.reset();
        ScratchTest::TearDown();
    }

    // Runs one step: "insert N NAME", "add NAME", "click N", "remove NAME", "replace OLD NEW",
    // "maximum N".
    void Step(const std::string& step)
    {
        std::istringstream words(step);
        std::string verb, a, b;
        // Words are split at white space, so a step can't name a file with a space in it, and a
        // missing word stays empty. The number after "maximum" is narrowed to a byte: 256 would
        // arrive as 0.
        words >> verb >> a >> b;
        if (verb == "insert")
            List->InsertItem(platform::StrToInt(a), b);
        else if (verb == "add")
            List->AddItem(a);
        else if (verb == "remove")
            List->RemoveItem(a);
        else if (verb == "replace")
            List->ReplaceItem(a, b);
        else if (verb == "maximum")
            List->SetMaximum(static_cast<uint8_t>(platform::StrToInt(a)));
        else if (verb == "click") {
            // Looked up at the moment of the click, since earlier steps may have replaced the
            // entries. A failed ASSERT_NE leaves only Step; the calling test carries on with its
            // remaining steps.
            TMRUMenuItem* entry = EntryNumbered(*File, platform::StrToInt(a));
            ASSERT_NE(entry, nullptr) << step;
            entry->Click();
        } else
            FAIL() << "unknown step " << step;
    }

    // The list's ini file holding text.
    void Put(const std::string& text) { WriteBytes(PathOf("recent.ini"), Text(text)); }
    // Returns the bytes untouched, so comparisons also cover line ends and the order of keys.
    std::string PathText(const std::string& name)
    {
        const Bytes bytes = ReadBytes(PathOf(name));
        return std::string(bytes.begin(), bytes.end());
    }

    std::unique_ptr<TEnvironment> Config;
    std::unique_ptr<TMenuItem> Bar;
    // These four are borrowed from the tree under Bar and dangle once Bar is reset, or once a test
    // deletes the item itself. SetUp assigns them anew.
    TMenuItem* File = nullptr;
    TMenuItem* New = nullptr;
    TMenuItem* Open = nullptr;
    TMenuItem* Exit = nullptr;
    std::unique_ptr<TMRUFileList> List;
    std::vector<std::string> Clicks;
};

} // namespace

TEST_F(MRUList, TheDefaultsAreThePublishedOnes)
{
    TMRUFileList fresh(nullptr);
    EXPECT_EQ(fresh.GetMaximum(), 5);
    EXPECT_TRUE(fresh.RemoveOnClick);
    EXPECT_FALSE(fresh.GetUseSubmenu());
    EXPECT_TRUE(fresh.GetInsertSeparator());
    EXPECT_EQ(fresh.GetSubmenuName(), "Reopen");
    EXPECT_EQ(fresh.GetFileMenu(), nullptr);
    EXPECT_EQ(fresh.AutoSaveName, "MyINI.INI");
    EXPECT_EQ(fresh.AutoSaveKey, "MRU Items");
    EXPECT_EQ(fresh.GetMaxCaptionWidth(), 200);
    EXPECT_EQ(fresh.GetItems().GetCount(), 0);

    // What a form stores: strings always (no declared default), the rest when not default.
    std::vector<std::string> stored;
    // A property is written to a form only when IsStoredProp says so. Numbers and switches still
    // at their defaults drop out, while the three strings remain although they hold their initial
    // values.
    for (const platform::TPropInfo* prop : TMRUFileList::ClassInfo.AllProperties())
        if (platform::IsStoredProp(*prop, fresh))
            stored.push_back(prop->Name);
    EXPECT_EQ(stored, (std::vector<std::string>{"SubmenuName", "AutoSaveName", "AutoSaveKey"}));
    // Compares addresses: looking the class up by name must give the very same class record, not
    // an equal one.
    EXPECT_EQ(platform::GetClass("TMRUFileList"), &TMRUFileList::ClassInfo);
}

TEST_F(MRUList, TheMenuShowsTheListAfterEachSequence)
{
    struct TCase {
        // Kept as a word rather than a pointer because File and Exit are new objects in each round
        // of the loop below.
        const char* Where; // "File": a menu with items; "Exit": a plain command
        bool Submenu;
        bool Separator;
        std::vector<std::string> Steps;
        const char* Names;
        const char* Menu;
    };
    // Position rules, traced: inserting a at 0, b at 0 and c at 1 gives "b c a". Going over the
    // maximum drops the last name, so a sixth name inserted at 0 pushes out f1, while a sixth one
    // added at the end is itself lost. A name already present goes to the top whatever index is
    // given, which is why "insert 1 TILES.GBO" leaves Tiles.gbo first.
    const TCase cases[] = {
        {"File",
         false,
         true,
         {"insert 0 a", "insert 0 b", "insert 0 c"},
         "c b a",
         "&New|&Open|E&xit|*-|*&1 c|*&2 b|*&3 a"},
        {"File",
         false,
         true,
         {"insert 0 a", "insert 0 b", "insert 1 c"},
         "b c a",
         "&New|&Open|E&xit|*-|*&1 b|*&2 c|*&3 a"},
        // Six at the top of five: the first one is gone.
        {"File",
         false,
         false,
         {"insert 0 f1", "insert 0 f2", "insert 0 f3", "insert 0 f4", "insert 0 f5", "insert 0 f6"},
         "f6 f5 f4 f3 f2",
         "&New|&Open|E&xit|*&1 f6|*&2 f5|*&3 f4|*&4 f3|*&5 f2"},
        // A name met again in other letters moves to the top as it was first written.
        {"File",
         false,
         true,
         {"add Tiles.gbo", "add map.gbo", "insert 1 TILES.GBO"},
         "Tiles.gbo map.gbo",
         "&New|&Open|E&xit|*-|*&1 Tiles.gbo|*&2 map.gbo"},
        {"File",
         false,
         true,
         {"add a", "add b", "add c", "add d", "add e", "add f"},
         "a b c d e",
         "&New|&Open|E&xit|*-|*&1 a|*&2 b|*&3 c|*&4 d|*&5 e"},
        {"File", false, true, {"add a", "add b", "add c", "add c"}, "c a b", "&New|&Open|E&xit|*-|*&1 c|*&2 a|*&3 b"},
        {"File", false, true, {"add a", "add b", "add c", "click 2"}, "a c", "&New|&Open|E&xit|*-|*&1 a|*&2 c"},
        {"File",
         false,
         true,
         {"add a", "add b", "add c", "add d", "add e", "maximum 3"},
         "a b c",
         "&New|&Open|E&xit|*-|*&1 a|*&2 b|*&3 c"},
        {"File",
         false,
         true,
         {"add a", "add b", "replace A x", "replace zz y"},
         "x b",
         "&New|&Open|E&xit|*-|*&1 x|*&2 b"},
        {"File", false, true, {"add a", "add b", "remove B", "remove zz"}, "a", "&New|&Open|E&xit|*-|*&1 a"},
        {"File", false, true, {"add a", "remove a"}, "", "&New|&Open|E&xit"},
        // A plain command gets the entries just above itself.
        {"Exit", false, true, {"add a", "add b"}, "a b", "&New|&Open|*-|*&1 a|*&2 b|E&xit"},
        {"Exit", false, false, {"add a", "add b", "click 1"}, "b", "&New|&Open|*&1 b|E&xit"},
        {"Exit", true, true, {"add a", "add b"}, "a b", "&New|&Open|*-|*Reopen(*&1 a|*&2 b)|E&xit"},
        {"File", true, true, {"add a", "add b"}, "a b", "&New|&Open|E&xit|*-|*Reopen(*&1 a|*&2 b)"},
        {"File", true, false, {"add a", "add b", "click 1"}, "b", "&New|&Open|E&xit|*Reopen(*&1 b)"},
        {"File", true, true, {"add a", "click 1"}, "", "&New|&Open|E&xit"},
        // A name's own '&' shows as itself and takes no accelerator.
        {"File", false, false, {"add R&D.gbo"}, "R&D.gbo", "&New|&Open|E&xit|*&1 R&&D.gbo"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Menu);
        // The framework has already run SetUp once, so the round starts by taking that fixture
        // down. Each case then gets an untouched menu and an empty list, and the framework's own
        // TearDown closes the last one.
        TearDown();
        SetUp();
        List->SetUseSubmenu(c.Submenu);
        List->SetInsertSeparator(c.Separator);
        List->SetFileMenu(std::string(c.Where) == "File" ? File : Exit);
        for (const std::string& step : c.Steps)
            Step(step);
        EXPECT_EQ(Joined(List->GetItems()), c.Names);
        EXPECT_EQ(Describe(*File), c.Menu);
        // Comparing from the bar downwards catches entries that land beside "&File" instead of
        // inside it, which the check on File alone would miss.
        EXPECT_EQ(Describe(*Bar), "&File(" + std::string(c.Menu) + ")") << "nothing beside the file menu";
    }
}

TEST_F(MRUList, EntriesCarryTheirNumberAndFileCaption)
{
    List->SetUseSubmenu(true);
    List->SetFileMenu(File);
    List->AddItem("a");
    List->AddItem("b");
    // Three host items, one separator and one submenu. The two files sit inside the submenu and
    // don't count here.
    ASSERT_EQ(File->GetCount(), 5);
    auto* separator = dynamic_cast<TMRUMenuItem*>(File->GetItems(3));
    auto* submenu = dynamic_cast<TMRUMenuItem*>(File->GetItems(4));
    ASSERT_NE(separator, nullptr);
    ASSERT_NE(submenu, nullptr);
    // Number 0 and an empty file caption set the separator and the submenu apart from file
    // entries, whose numbers start at 1.
    EXPECT_EQ(separator->FMRUIndex, 0);
    EXPECT_EQ(separator->FFileCaption, "");
    EXPECT_EQ(submenu->FMRUIndex, 0);
    EXPECT_EQ(submenu->FFileCaption, "");
    EXPECT_EQ(submenu->GetOwner(), File) << "owned by their container";
    for (int32_t n : {1, 2}) {
        TMRUMenuItem* entry = EntryNumbered(*File, n);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->FFileCaption, "&" + std::to_string(n) + " " + (n == 1 ? "a" : "b"));
        EXPECT_EQ(entry->GetParent(), submenu);
        EXPECT_EQ(entry->GetOwner(), submenu);
        // The accelerator is the digit after the '&', so '0' + 2 gives '2'. This sum works for
        // numbers below 10 only.
        EXPECT_EQ(platform::GetHotkey(entry->GetCaption()), '0' + n);
    }
    EXPECT_EQ(File->GetItems(0), New) << "the host's items stay the same objects";
    EXPECT_EQ(File->GetItems(2), Exit);
}

TEST_F(MRUList, DisplaySettingsRebuildOnlyWhenTheyChange)
{
    List->SetFileMenu(File);
    List->AddItem("a");
    // Kept for its address alone. A rebuild creates new entries, so finding the same pointer later
    // means none took place.
    const TMenuItem* entry = EntryNumbered(*File, 1);
    List->SetUseSubmenu(false);
    List->SetInsertSeparator(true);
    List->SetMaxCaptionWidth(0);
    // The value does change here, unlike in the calls around it, yet nothing visible depends on
    // it. It must still be remembered: the submenu made further down is called "Other".
    List->SetSubmenuName("Other"); // not shown without a submenu
    List->SetMaximum(5);
    EXPECT_EQ(EntryNumbered(*File, 1), entry) << "no rebuild";

    List->SetUseSubmenu(true);
    EXPECT_EQ(Describe(*File), "&New|&Open|E&xit|*-|*Other(*&1 a)");
    List->SetSubmenuName("Recent");
    EXPECT_EQ(Describe(*File), "&New|&Open|E&xit|*-|*Recent(*&1 a)");
    List->SetInsertSeparator(false);
    EXPECT_EQ(Describe(*File), "&New|&Open|E&xit|*Recent(*&1 a)");
}

TEST_F(MRUList, AddStringsRebuildsOnceAtTheEnd)
{
    List->SetFileMenu(File);
    List->AddItem("old");
    platform::TStringList names;
    // "OLD" matches the "old" already in the list without regard to case, so no fourth name
    // appears; the existing one goes to the top in its first spelling. The result is "old a b".
    names.SetText("a\nb\nOLD\n");
    List->AddStringList(names);
    EXPECT_EQ(Joined(List->GetItems()), "old a b");
    EXPECT_EQ(Describe(*File), "&New|&Open|E&xit|*-|*&1 old|*&2 a|*&3 b");

    // A descendant sees one rebuild for the whole run.
    struct TCountingList : TMRUFileList {
        using TMRUFileList::TMRUFileList;
        int32_t Rebuilds = 0;
        // PopulateMenu is virtual and runs even when no file menu is set, so counting its calls
        // needs no menu at all.
        void PopulateMenu() override
        {
            ++Rebuilds;
            TMRUFileList::PopulateMenu();
        }
    } counting(nullptr);
    // Without this the local list would save its names under the default file name when the test
    // ends.
    counting.AutoSave = false;
    const platform::TStrings& moreNames = names;
    // Three names, one rebuild. This list started empty, so "OLD" has nothing to match and stays
    // in capitals as the third name.
    counting.AddStrings(moreNames);
    EXPECT_EQ(counting.Rebuilds, 1);
    EXPECT_EQ(Joined(counting.GetItems()), "a b OLD");
}

TEST_F(MRUList, AClickReportsTheNameAndCanPutItBackOnTop)
{
    List->SetFileMenu(File);
    for (const char* name : {"a", "b", "c"})
        List->AddItem(name);
    // RemoveOnClick is on by default: the list "a b c" loses b, and c moves up to number 2, where
    // the next click finds it.
    Step("click 2");
    EXPECT_EQ(Clicks, std::vector<std::string>{"b"});
    EXPECT_EQ(Joined(List->GetItems()), "a c");

    // With this off the handler still gets the name, but the list keeps it.
    List->RemoveOnClick = false;
    Step("click 2");
    EXPECT_EQ(Clicks, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(Joined(List->GetItems()), "a c");

    // A host that reopens the file puts it back at the top; the clicked entry, replaced by the
    // rebuild, is still whole while the handler runs.
    List->RemoveOnClick = true;
    // The final "c a" depends on the name leaving the list before the handler runs. If it were
    // removed afterwards, the c put back here would go again and only a would remain. The
    // handler's InsertItem also rebuilds the menu in the middle of the click, so the clicked entry
    // must not be destroyed until the click is over.
    List->OnMRUItemClick = [this](platform::TObject* sender, std::string name) {
        auto* entry = dynamic_cast<TMRUMenuItem*>(sender);
        ASSERT_NE(entry, nullptr);
        Clicks.push_back(entry->FFileCaption + " " + std::to_string(entry->FMRUIndex));
        List->InsertItem(0, name);
    };
    Step("click 2");
    // The entry still has the number it was clicked with, 2, although the name is number 1 in the
    // rebuilt menu.
    EXPECT_EQ(Clicks.back(), "&2 c 2");
    EXPECT_EQ(Joined(List->GetItems()), "c a");
    EXPECT_EQ(Describe(*File), "&New|&Open|E&xit|*-|*&1 c|*&2 a");

    // Without a click event the list still loses the entry.
    List->OnMRUItemClick = nullptr;
    Step("click 1");
    EXPECT_EQ(Joined(List->GetItems()), "a");
}

TEST_F(MRUList, OnlyAnEntryCanBeTheSenderOfAClick)
{
    List->SetFileMenu(File);
    List->AddItem("a");
    // The cast of the sender comes before any change, and a null sender fails it in the same way
    // as a foreign item. Hence the list and Clicks are untouched afterwards.
    EXPECT_THROW(List->MRUClicked(New), platform::EInvalidCast);
    EXPECT_THROW(List->MRUClicked(nullptr), platform::EInvalidCast);
    EXPECT_EQ(Joined(List->GetItems()), "a");
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(MRUList, CaptionsAreShortenedInTheMenuFont)
{
    platform::TBitmap measure;
    // Measuring has to use the same font as the list does, or the expected shortened name would
    // differ from the caption.
    platform::GetNonClientFont(platform::ncfMenu, measure.GetCanvas().Font);
    const std::string longName = "/home/user/projects/gameboy/tiles/backgrounds/level-one/sprites.gbo";
    const std::string shortName = "/a/b.gbo";
    // Half of the full width, so the long name can't fit and must be shortened.
    const int32_t width = measure.GetCanvas().TextWidth(longName) / 2;
    List->SetMaxCaptionWidth(width);
    List->SetFileMenu(File);
    List->AddItem(longName);
    List->AddItem(shortName);
    List->AddItem("/tmp/R&D/b&w.gbo");

    const std::string expected = platform::MinimizeName(longName, measure.GetCanvas(), width);
    // Guards the test itself: if nothing had been cut, the next comparison would prove nothing
    // about shortening.
    ASSERT_NE(expected, longName);
    EXPECT_EQ(EntryNumbered(*File, 1)->GetCaption(), expected) << "no number before a shortened name";
    EXPECT_LE(measure.GetCanvas().TextWidth(EntryNumbered(*File, 1)->GetCaption()), width);
    // While a width is set, a name that fits loses its number too. A '&' is still doubled, and
    // FFileCaption keeps the full numbered text whatever the caption shows.
    EXPECT_EQ(EntryNumbered(*File, 2)->GetCaption(), shortName);
    EXPECT_EQ(EntryNumbered(*File, 3)->GetCaption(), "/tmp/R&&D/b&&w.gbo");
    EXPECT_EQ(EntryNumbered(*File, 1)->FFileCaption, "&1 " + longName);

    // Changing the width rebuilds the menu, so the entry is looked up again rather than kept from
    // before.
    List->SetMaxCaptionWidth(0);
    EXPECT_EQ(EntryNumbered(*File, 1)->GetCaption(), "&1 " + longName);
}

TEST_F(MRUList, AnotherFileMenuTakesTheEntriesAway)
{
    TMenuItem* edit = AddItem(*Bar, "&Edit");
    AddItem(*edit, "&Undo");
    List->SetFileMenu(File);
    List->AddItem("a");
    // A change of menu clears the old host and fills the new one in a single call. Passing nullptr
    // only clears.
    List->SetFileMenu(edit);
    EXPECT_EQ(Describe(*File), "&New|&Open|E&xit");
    EXPECT_EQ(Describe(*edit), "&Undo|*-|*&1 a");
    List->SetFileMenu(nullptr);
    EXPECT_EQ(Describe(*edit), "&Undo");
    List->AddItem("b"); // no menu, nothing to show
    EXPECT_EQ(Describe(*Bar), "&File(&New|&Open|E&xit)|&Edit(&Undo)");
}

TEST_F(MRUList, TheListForgetsAFileMenuThatGoes)
{
    List->SetFileMenu(Exit);
    List->AddItem("a");
    // Deleting the item takes it out of File and makes the list drop its pointer to it. The
    // fixture's Exit pointer dangles from here on and must not be used.
    delete Exit; // a plain command: the entries above it are the menu's now
    EXPECT_EQ(List->GetFileMenu(), nullptr);
    EXPECT_EQ(Describe(*File), "&New|&Open|*-|*&1 a");
    List->AddItem("b");
    // The list empties its own names, but it can reach no menu any more, so the separator and the
    // entry for a are left behind.
    List->RemoveAllItems();
    EXPECT_EQ(Describe(*File), "&New|&Open|*-|*&1 a") << "entries of a menu it no longer knows stay";

    TMRUFileList other(nullptr);
    other.AutoSave = false;
    other.SetFileMenu(File);
    other.AddItem("x");
    // File and its entries die with the bar, and the list must clear its pointer at that moment.
    // Otherwise adding "y" would rebuild inside a destroyed menu.
    Bar.reset(); // the whole menu, the entries with it
    EXPECT_EQ(other.GetFileMenu(), nullptr);
    other.AddItem("y");
    EXPECT_EQ(Joined(other.GetItems()), "x y");
}

TEST_F(MRUList, EntriesOutliveTheirListHarmlessly)
{
    List->SetFileMenu(File);
    List->AddItem("a");
    TMRUMenuItem* entry = EntryNumbered(*File, 1);
    // Destroying the list cuts its link to the entries but doesn't remove them, so a host can
    // still hold and click one.
    List.reset();
    EXPECT_EQ(Describe(*File), "&New|&Open|E&xit|*-|*&1 a") << "the entries are the menu's";
    entry->Click(); // reaches no list
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(MRUList, LoadedRaisesOnCreateThenLoadsAtRunTimeOnly)
{
    Put("[MRU Items]\nF0=a\nF1=b\n");
    std::vector<std::string> log;
    List->SetFileMenu(File);
    // Logs the names as they stand when the event is raised. An empty "names: " shows that the
    // file has not been read yet, so a handler can still change settings such as AutoSaveName
    // before the load.
    List->OnCreate = [&](platform::TObject* sender) {
        log.push_back(sender == List.get() ? "create" : "create from elsewhere");
        log.push_back("names: " + Joined(List->GetItems()));
    };
    // Loading sets the csLoading state as a form reader would, and Loaded has to clear it again.
    List->Loading();
    List->Loaded();
    EXPECT_EQ(log, (std::vector<std::string>{"create", "names: "}));
    EXPECT_EQ(Joined(List->GetItems()), "a b");
    EXPECT_EQ(Describe(*File), "&New|&Open|E&xit|*-|*&1 a|*&2 b");
    EXPECT_EQ(List->GetComponentState() & platform::csLoading, 0);

    // With AutoSave off, Loaded leaves the file alone even though it exists and has names.
    TMRUFileList noAutoSave(nullptr);
    noAutoSave.AutoSave = false;
    noAutoSave.AutoSaveName = List->AutoSaveName;
    noAutoSave.Loaded();
    EXPECT_EQ(noAutoSave.GetItems().GetCount(), 0);

    TMRUFileList designed(nullptr);
    // At design time Loaded neither raises OnCreate nor reads the file, so a form designer doesn't
    // fill the list with a user's files.
    designed.SetDesigning(true);
    designed.AutoSaveName = List->AutoSaveName;
    bool created = false;
    designed.OnCreate = [&](platform::TObject*) { created = true; };
    designed.Loaded();
    EXPECT_FALSE(created);
    EXPECT_EQ(designed.GetItems().GetCount(), 0);
}

TEST_F(MRUList, DestructionSavesAtRunTimeOnly)
{
    List->AddItem("a");
    List->AddItem("b");
    List.reset();
    // Keys in the file count from F0, while menu entries count from 1.
    EXPECT_EQ(PathText("recent.ini"), "[MRU Items]\nF0=a\nF1=b\n");

    auto designed = std::make_unique<TMRUFileList>(nullptr);
    // The design-time state also stops the save in the destructor, although AutoSave is on and the
    // list has a name to write.
    designed->SetDesigning(true);
    designed->AutoSaveName = PathOf("designed.ini");
    designed->AddItem("a");
    designed.reset();
    EXPECT_FALSE(std::filesystem::exists(PathOf("designed.ini")));

    // The default name is a bare one, in the configuration folder of the XDG rules.
    auto defaults = std::make_unique<TMRUFileList>(nullptr);
    defaults->AddItem("x");
    defaults.reset();
    EXPECT_EQ(PathText("config/pixlark/MyINI.INI"), "[MRU Items]\nF0=x\n");
}

TEST_F(MRUList, AFailedSaveAtDestructionIsReportedNotThrown)
{
    std::vector<std::string> reported;
    // The handler belongs to the whole process, so the previous one is kept and put back before
    // the first ASSERT. An early return would otherwise leave a handler that refers to the dead
    // local vector.
    platform::TExceptionEvent saved = platform::Application->OnException;
    platform::Application->OnException = [&](platform::TObject*, const std::exception& e) {
        reported.push_back(e.what());
    };
    List->AutoSaveName = PathOf("missing-folder/recent.ini");
    List->AddItem("a");
    // An exception that left a destructor would end the program, so the list must catch the error
    // and pass it to the application's handler.
    List.reset();
    platform::Application->OnException = saved;
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("missing-folder"), std::string::npos) << reported[0];
}

TEST_F(MRUList, SaveWritesTheSectionAfterErasingIt)
{
    // Three names rewrite F0 to F2 only. F7 and note would survive a plain overwrite, so their
    // absence later proves that the section was erased first.
    Put("[Other]\nkeep=1\n[MRU Items]\nF0=old\nF7=stale\nnote=x\n[Last]\nz=2\n");
    for (const char* name : {"a", "b", "c"})
        List->AddItem(name);
    EXPECT_TRUE(List->Save());
    const std::string text = PathText("recent.ini");
    EXPECT_NE(text.find("[Other]\nkeep=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Last]\nz=2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[MRU Items]\nF0=a\nF1=b\nF2=c\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("stale"), std::string::npos) << text;
    EXPECT_EQ(text.find("note"), std::string::npos) << text;

    TMRUFileList back(nullptr);
    // Keeps this second list from writing the file again when it goes out of scope.
    back.AutoSave = false;
    back.AutoSaveName = List->AutoSaveName;
    EXPECT_TRUE(back.Load());
    EXPECT_EQ(Joined(back.GetItems()), "a b c");
}

TEST_F(MRUList, LoadTakesEveryValueInFileOrder)
{
    // Section names match without regard to case, and the section ends at the next header, so "no"
    // is not taken. The line "F9=" counts as an empty name, which makes four.
    Put("[mru items]\nF2=c\nF0=a\nanything=x=y\nF9=\n[Next]\nF0=no\n");
    List->SetFileMenu(File);
    EXPECT_TRUE(List->Load());
    EXPECT_EQ(List->GetItems().GetCount(), 4);
    EXPECT_EQ(Joined(List->GetItems()), "c a x=y ") << "keys unread, values after the first '='";
    EXPECT_EQ(Describe(*File), "&New|&Open|E&xit|*-|*&1 c|*&2 a|*&3 x=y|*&4 ");
}

TEST_F(MRUList, WithoutANameOrSectionNothingIsReadOrWritten)
{
    List->AddItem("a");
    // The first round has no file name and the second no section name. Either gap makes Save and
    // Load return false without an error, and Load leaves the names alone.
    for (int empty = 0; empty < 2; ++empty) {
        List->AutoSaveName = empty == 0 ? "" : PathOf("recent.ini");
        List->AutoSaveKey = empty == 0 ? "MRU Items" : "";
        EXPECT_FALSE(List->Save());
        EXPECT_FALSE(List->Load());
        EXPECT_EQ(Joined(List->GetItems()), "a");
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("recent.ini")));
    List->AutoSave = false;
}

TEST_F(MRUList, DamagedIniFilesLoadAsFarAsTheyAreSound)
{
    const struct {
        const char* Label;
        // A std::string rather than a char pointer, because one case holds a NUL byte that would
        // cut a C string short. An empty text stands for a missing file.
        std::string Text;
        const char* Names;
    } cases[] = {
        {"no section", "[Other]\nF0=a\n", ""},
        {"no file at all", "", ""},
        {"bytes that are not text", std::string("[MRU Items]\nF0=\xFF\xFE\x01z\nF1=b\n"), "\xFF\xFE\x01z b"},
        {"a NUL byte ends the sound part", "[MRU Items]\nF0=a\nF1=b" + std::string(1, '\0') + "c\nF2=d\n", "a"},
        {"a line too long ends it", "[MRU Items]\nF0=a\nF1=" + std::string(70000, 'x') + "\nF2=c\n", "a"},
        {"CR and CR LF line ends", "[MRU Items]\rF0=a\r\nF1=b\r", "a b"},
        {"a section header without its bracket", "[MRU Items\nF0=a\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        if (c.Text.empty())
            std::filesystem::remove(PathOf("recent.ini"));
        else
            Put(c.Text);
        // Load replaces the names already present, even when it finds none. A missing file or
        // section still counts as success and gives an empty list, unlike a missing file name or
        // section name.
        List->AddItem("kept?");
        EXPECT_TRUE(List->Load());
        EXPECT_EQ(Joined(List->GetItems()), c.Names);
    }

    // A file past the size bound: what comes before the bound.
    std::string big = "[MRU Items]\nF0=first\n";
    // Each added line takes 1003 bytes: "F=", 1000 letters and the line end. The names that fit
    // below the bound therefore number fewer than the bound divided by 1000.
    while (big.size() < static_cast<size_t>(platform::MaxIniFileSize) + 100)
        big += "F=" + std::string(1000, 'p') + "\n";
    Put(big);
    EXPECT_TRUE(List->Load());
    EXPECT_EQ(List->GetItems()[0], "first");
    EXPECT_LT(List->GetItems().GetCount(), platform::MaxIniFileSize / 1000);
    // No file menu was set in this test, so however long the list gets, no entry may appear.
    EXPECT_EQ(Describe(*File).find('*'), std::string::npos);
    List->AutoSave = false;
}

TEST_F(MRUList, AnUnreadableFilePassesItsErrorOutOfLoad)
{
    // A folder at the path of the ini file exists but can't be read as a file. That raises an
    // error, where a missing file would simply load as empty.
    std::filesystem::create_directories(PathOf("recent.ini"));
    List->AddItem("a");
    EXPECT_THROW(List->Load(), platform::EStreamError);
    // The file has to be read before the old names are dropped, or the failed Load would leave an
    // empty list.
    EXPECT_EQ(Joined(List->GetItems()), "a") << "the list stays as it was";
    EXPECT_THROW(List->Save(), platform::EStreamError);
    // With AutoSave on, the destructor would run into the same error and report it to the
    // application.
    List->AutoSave = false;
}

TEST_F(MRUList, ASaveThatFailsHalfwayLeavesAWholeFile)
{
    // Whichever write fails, the file is a whole ini file: the other section intact, and the
    // list's section the old one, empty, or the new list's first names.
    int64_t failAt = 1;
    for (; failAt < 200; ++failAt) {
        SCOPED_TRACE(failAt);
        Put("[MRU Items]\nF0=old\n[Other]\nk=v\n");
        List = std::make_unique<TMRUFileList>(nullptr);
        List->AutoSave = false;
        List->AutoSaveName = PathOf("recent.ini");
        for (const char* name : {"a", "b", "c"})
            List->AddItem(name);
        bool fired = false;
        {
            // The inner block limits the fault to Save. It has to be over before the file is read
            // back below, and Fired must be asked while the object still lives.
            platform::TFileFaultInjection fault(failAt);
            try {
                List->Save();
            } catch (const platform::EStreamError&) {
            }
            fired = fault.Fired();
        }
        platform::TIniFile ini(PathOf("recent.ini"));
        EXPECT_EQ(ini.ReadString("Other", "k", ""), "v");
        TMRUFileList back(nullptr);
        back.AutoSave = false;
        back.AutoSaveName = List->AutoSaveName;
        back.Load();
        const std::string names = Joined(back.GetItems());
        // The accepted states follow the course of a save: "old" before the section is erased, ""
        // right after it, then one more name per completed step.
        EXPECT_TRUE(names == "old" || names == "" || names == "a" || names == "a b" || names == "a b c") << names;
        if (!fired) {
            EXPECT_EQ(names, "a b c");
            break;
        }
    }
    // On leaving the loop failAt is one more than the number of writes in a full save, so this
    // asks for at least four. Fewer would mean that the states in between were hardly tested.
    EXPECT_GT(failAt, 4) << "a save takes several writes";
    EXPECT_LT(failAt, 200) << "a save without a failure was never reached";
}

TEST_F(MRUList, ANameTheFileCannotHoldIsRefusedBeforeAnythingChanges)
{
    Put("[MRU Items]\nF0=old\n");
    // Comes before the bad name on purpose. If names were checked only as they are written, the
    // old section would already be erased and F0 replaced by the time of the error.
    List->AddItem("fine");
    // A line break inside a value would start a new line in the ini file, and "lines" would no
    // longer belong to the name.
    List->AddItem("two\nlines");
    EXPECT_THROW(List->Save(), platform::EIniFileException);
    EXPECT_EQ(PathText("recent.ini"), "[MRU Items]\nF0=old\n");
    List->AutoSave = false;
}

TEST_F(MRUList, AMenuShowsAtMostTheEntriesItCanNumber)
{
    std::string text = "[MRU Items]\n";
    for (int32_t i = 0; i < 300; ++i)
        text += "F" + std::to_string(i) + "=file" + std::to_string(i) + "\n";
    Put(text);
    List->SetInsertSeparator(false);
    List->SetFileMenu(File);
    ASSERT_TRUE(List->Load());
    // Load does not cut the list to the maximum, which is still at its default of 5. The limit
    // seen here applies to the menu alone.
    EXPECT_EQ(List->GetItems().GetCount(), 300) << "the list keeps every name";
    // The separator is off, so only the three host items come on top of the entries.
    EXPECT_EQ(File->GetCount(), 3 + MaxMRUMenuEntries);
    TMRUMenuItem* last = EntryNumbered(*File, 255);
    ASSERT_NE(last, nullptr);
    // Entries count from 1 and the names from file0, so entry 255 stands for file254. The click
    // then checks that a high number still leads to the right name.
    EXPECT_EQ(last->FFileCaption, "&255 file254");
    last->Click();
    EXPECT_EQ(Clicks, std::vector<std::string>{"file254"});
    List->AutoSave = false;
}
