/*
 * Plays scripted keys and clicks on the file dialog and checks the name it returns, the entries it
 * lists and the questions it asks. Run stores the steps, queues the first handler and calls
 * PromptForFileName, during which the handlers fire. A message box raised meanwhile is answered
 * from Answer and its text goes to Asked, while the listings go to Shown. One test puts a hook in
 * the dialog's place and needs no steps.
 */
#include <platform/testing/Testing.h>
#include <platform/ui/Application.h>
#include <platform/ui/FileDialog.h>
#include <platform/ui/ListBox.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Screen.h>

#include <tests/support/TestFiles.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

class FileDialog : public testfiles::ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        std::filesystem::create_directories(Dir / "sprites");
        for (const char* name : {"b.tiles", "a.tiles", "notes.txt", "sprites/hero.tiles"})
            testfiles::WriteBytes(Dir / name, testfiles::Text("x"));
        pt::Headless().OnMessageBox = [this](const std::string& text, const std::string&, uint32_t) {
            // The path the dialog names comes first, on a line of its own.
            Asked.push_back(text.substr(text.find('\n') + 1));
            return Answer;
        };
    }
    void TearDown() override
    {
        // The hook captures this, so it has to go before the fixture does.
        pt::Headless().OnMessageBox = nullptr;
        ScratchTest::TearDown();
    }

    // Opening and saving are mirror images here: opening demands that the file exists, saving asks
    // before it overwrites one.
    TFileDialogOptions Options(bool ToOpen)
    {
        TFileDialogOptions o;
        o.Title = ToOpen ? "Open" : "Save As";
        o.Folder = Dir.string();
        o.Extensions = {".tiles"};
        o.DefaultExtension = ".tiles";
        o.MustExist = ToOpen;
        o.ConfirmOverwrite = !ToOpen;
        return o;
    }

    // Shows the dialog and plays Steps on it, one each time it waits for its user.
    std::optional<std::string> Run(const TFileDialogOptions& o, std::vector<std::function<void(TCustomForm&)>> steps)
    {
        // Steps and Next start over, so a test can call Run repeatedly; Shown and Asked keep
        // growing.
        Steps = std::move(steps);
        Next = 0;
        // The handler must be queued before the call below, which does not return until the dialog
        // ends.
        PlayNext();
        return PromptForFileName(0, o);
    }
    void PlayNext()
    {
        pt::WhenWaiting([this](TCustomForm& dialog) {
            Shown.push_back(Listed(dialog));
            if (Next < Steps.size()) {
                // The step is copied and the next handler queued before it runs, since the step
                // may bring the dialog back to waiting. Once the steps are used up, Escape ends
                // the dialog, so a refused name comes out as nullopt.
                auto step = Steps[Next++];
                PlayNext();
                step(dialog);
            } else {
                pt::Key(dialog, VK_ESCAPE);
            }
        });
    }
    static TListBox& Entries(TCustomForm& dialog) { return *dynamic_cast<TListBox*>(dialog.FindComponent("Entries")); }
    static std::string Listed(TCustomForm& dialog)
    {
        std::string all;
        const TStrings& items = Entries(dialog).GetItems();
        for (int32_t i = 0; i < items.GetCount(); ++i)
            all += (i ? " " : "") + items[i];
        return all;
    }
    static std::function<void(TCustomForm&)> Type(const std::string& text)
    {
        // text is captured by value, as the step runs after Type has returned.
        return [text](TCustomForm& d) {
            pt::TypeText(d, text);
            pt::Key(d, VK_RETURN);
        };
    }

    std::vector<std::function<void(TCustomForm&)>> Steps;
    size_t Next = 0;
    std::vector<std::string> Shown;
    std::vector<std::string> Asked;
    int32_t Answer = IDOK;
};

TEST_F(FileDialog, ATestCanScriptTheAnswer)
{
    std::vector<std::string> titles;
    pt::Headless().OnFileDialog = [&](const TFileDialogOptions& o) -> std::optional<std::string> {
        titles.push_back(o.Title);
        return titles.size() == 1 ? std::optional<std::string>("/x.tiles") : std::nullopt;
    };
    EXPECT_EQ(PromptForFileName(0, Options(true)), "/x.tiles");
    EXPECT_EQ(PromptForFileName(0, Options(false)), std::nullopt);
    // The hook refers to the local titles and must not outlive this test.
    pt::Headless().OnFileDialog = nullptr;
    EXPECT_EQ(titles, (std::vector<std::string>{"Open", "Save As"}));
    EXPECT_EQ(Screen->GetFormCount(), 0);
}

TEST_F(FileDialog, ListsFoldersFirstThenMatchingFilesAndWalksTheTree)
{
    const auto chosen =
        Run(Options(true), {
                               [](TCustomForm& d) { // into sprites/ by a double click
                                   TListBox& list = Entries(d);
                                   // Row 1 is sprites/, after ".." in row 0; the offset puts the
                                   // click inside the row.
                                   pt::DoubleClick(list, TPoint{list.ItemRect(1).Left + 5, list.ItemRect(1).Top + 3});
                               },
                               Type("~/.."), // a folder typed is entered, not chosen
                               Type(Dir.string() + "/sprites/"),
                               [](TCustomForm& d) { // hero.tiles by keys
                                   TListBox& list = Entries(d);
                                   list.SetFocus();
                                   pt::Key(d, VK_END);
                                   pt::Key(d, VK_RETURN);
                               },
                           });
    EXPECT_EQ(chosen, (Dir / "sprites/hero.tiles").string());
    // Shown gains an entry per wait: 0 is the scratch folder, 1 sprites/, 2 what "~/.." leads to,
    // 3 sprites/ again. Entry 2 is left unchecked. The assertion ends the test before an index
    // could run past the end.
    ASSERT_GE(Shown.size(), 4u);
    EXPECT_EQ(Shown[0], ".. sprites/ a.tiles b.tiles");
    EXPECT_EQ(Shown[1], ".. hero.tiles");
    EXPECT_EQ(Shown[3], ".. hero.tiles");
    EXPECT_TRUE(Asked.empty());
}

TEST_F(FileDialog, ChecksTheNameBeforeItEnds)
{
    struct Case {
        const char* Name;
        bool ToOpen;
        int32_t Answer; // to the question the dialog asks, if any
        std::vector<std::string> Typed;
        std::optional<std::string> Chosen; // relative to the scratch folder
        std::vector<std::string> Asked;
    };
    const Case cases[] = {
        {"open takes an existing file", true, IDOK, {"a.tiles"}, "a.tiles", {}},
        {"open adds the extension", true, IDOK, {"b"}, "b.tiles", {}},
        {"open refuses a missing file", true, IDOK, {"c.tiles"}, std::nullopt, {"The file does not exist."}},
        {"open refuses a folder path's missing parent",
         true,
         IDOK,
         {"no/a.tiles"},
         std::nullopt,
         {"The folder does not exist."}},
        {"save takes a new name with the extension", false, IDOK, {"new"}, "new.tiles", {}},
        {"save asks before replacing; No keeps asking",
         false,
         IDNO,
         {"a.tiles"},
         std::nullopt,
         {"Do you want to replace it?"}},
        {"save replaces when told", false, IDYES, {"a.tiles"}, "a.tiles", {"Do you want to replace it?"}},
        {"a relative path with .. stays tidy", false, IDOK, {"sprites/../x"}, "x.tiles", {}},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so what the previous one asked must be cleared.
        Asked.clear();
        Answer = c.Answer;
        std::vector<std::function<void(TCustomForm&)>> steps;
        for (const std::string& t : c.Typed)
            steps.push_back(Type(t));
        const auto chosen = Run(Options(c.ToOpen), steps);
        // Comparing whole strings also shows that "sprites/../x" comes back as x.tiles in the
        // scratch folder, with no ".." left in it.
        EXPECT_EQ(chosen, c.Chosen ? std::optional((Dir / *c.Chosen).string()) : std::nullopt) << c.Name;
        EXPECT_EQ(Asked, c.Asked) << c.Name;
    }
}

} // namespace
