#include <corvane/mainlib.h>

#include <platform/testing/Testing.h>
#include <platform/ui/Application.h>
#include <platform/ui/Clipboard.h>
#include <platform/ui/Edit.h>
#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace platform;
namespace pt = platform::testing;

namespace {

// A focused edit on a form whose OnChange is ForceNumbers, recording the text and Tag each
// change handler saw.
struct TNumericEdit {
    std::unique_ptr<TForm> Form = pt::CreateForm(200, 60);
    TEdit* Edit = new TEdit(Form.get());
    std::vector<std::string> Seen; // "text/Tag" at each OnChange, before ForceNumbers runs

    TNumericEdit()
    {
        Edit->SetParent(Form.get());
        Edit->SetBounds(10, 10, 120, 21);
        Edit->SetFocus();
        Edit->OnChange = [this](TObject*) {
            Seen.push_back(Edit->GetText() + "/" + std::to_string(Edit->Tag));
            ForceNumbers(*Edit);
        };
        pt::PumpUntilIdle();
    }
};

} // namespace

TEST(ForceNumbers, KeepsDigitsAndPutsTheCaretBackWhenSomethingWent)
{
    const struct {
        const char* Text;
        int32_t SelStart;
        const char* Kept;
        int32_t Caret;
    } cases[] = {
        {"12a3", 3, "123", 2}, // the caret just after the letter
        {"123", 1, "123", 1}, // nothing removed: text and caret stay
        {"", 0, "", 0},        {"a", 1, "", 0}, {"x12", 0, "12", 0}, // a caret at the start cannot go further back
        {"-5", 2, "5", 1}, // no sign
        {"1.5", 3, "15", 2}, // no decimal point
        {" 7 ", 3, "7", 1}, // no blanks; one place back, then clamped to the end
        {"ab", 2, "", 0}, // two gone: one place back, then clamped into the empty text
        {"9\xE9", 2, "9", 1}, // an 8-bit character is no digit
    };
    for (const auto& c : cases) {
        TEdit edit(nullptr);
        edit.SetText(c.Text);
        edit.SetSelStart(c.SelStart);
        ForceNumbers(edit);
        EXPECT_EQ(edit.GetText(), c.Kept) << c.Text;
        EXPECT_EQ(edit.GetSelStart(), c.Caret) << c.Text;
        EXPECT_EQ(edit.Tag, 0) << c.Text;
    }
}

TEST(ForceNumbers, AsTheChangeHandlerItsOwnWriteRunsItOnceMoreWithTheMarkSet)
{
    TNumericEdit scene;
    pt::TypeText(*scene.Form, "1");
    EXPECT_EQ(scene.Seen, (std::vector<std::string>{"1/0"})); // a digit: no write, no second call
    pt::TypeText(*scene.Form, "a");
    EXPECT_EQ(scene.Seen, (std::vector<std::string>{"1/0", "1a/0", "1/1"}));
    EXPECT_EQ(scene.Edit->GetText(), "1");
    EXPECT_EQ(scene.Edit->GetSelStart(), 1);
    EXPECT_EQ(scene.Edit->Tag, 0);

    // A letter typed before the digits: the caret stays where the user typed.
    pt::Key(*scene.Form, VK_HOME);
    pt::TypeText(*scene.Form, "2q");
    EXPECT_EQ(scene.Edit->GetText(), "21");
    EXPECT_EQ(scene.Edit->GetSelStart(), 1);
    EXPECT_EQ(scene.Edit->Tag, 0);
}

TEST(ForceNumbers, PastedTextKeepsOnlyItsDigits)
{
    TNumericEdit scene;
    pt::TypeText(*scene.Form, "5");
    Clipboard().SetAsText("a1 b2");
    pt::Key(*scene.Form, 'V', ssCtrl);
    EXPECT_EQ(scene.Edit->GetText(), "512");
    EXPECT_EQ(scene.Edit->GetSelStart(), 3); // after the paste (6), one back, clamped to the end
    EXPECT_EQ(scene.Edit->Tag, 0);
}

TEST(Msg, CaptionAndIconFollowTheKindAndEveryButtonSetIsPassedOn)
{
    auto form = pt::CreateForm(200, 100);
    struct Asked {
        std::string Text, Caption;
        uint32_t Flags;
    };
    std::vector<Asked> asked;
    pt::Headless().OnMessageBox = [&](const std::string& text, const std::string& caption, uint32_t flags) {
        asked.push_back({text, caption, flags});
        // Each set answers with its last button, so that the answer is seen to come back.
        static constexpr int32_t last[] = {IDOK, IDCANCEL, IDIGNORE, IDCANCEL, IDNO, IDCANCEL};
        return last[flags & MB_TYPEMASK];
    };
    const struct {
        int32_t Kind;
        const char* Caption;
        uint32_t Icon;
    } kinds[] = {{0, "Confirm", MB_ICONQUESTION}, {1, "Error", MB_ICONHAND}, {2, "", 0}, {-1, "", 0}};
    const struct {
        uint32_t Set;
        int32_t Answer;
    } sets[] = {
        {MB_OK, IDOK},    {MB_OKCANCEL, IDCANCEL},   {MB_ABORTRETRYIGNORE, IDIGNORE}, {MB_YESNOCANCEL, IDCANCEL},
        {MB_YESNO, IDNO}, {MB_RETRYCANCEL, IDCANCEL}};
    for (const auto& k : kinds)
        for (const auto& s : sets) {
            asked.clear();
            EXPECT_EQ(Msg("Save the tiles?", k.Kind, static_cast<int32_t>(s.Set)), s.Answer)
                << "kind " << k.Kind << " set " << s.Set;
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].Text, "Save the tiles?");
            EXPECT_EQ(asked[0].Caption, k.Caption) << "kind " << k.Kind;
            EXPECT_EQ(asked[0].Flags, s.Set + k.Icon) << "kind " << k.Kind << " set " << s.Set;
        }
    pt::Headless().OnMessageBox = nullptr;
}

TEST(Msg, ShowsTheBoxAndAnswersTheButtonTheUserPressed)
{
    auto form = pt::CreateForm(200, 100);
    std::string caption;
    pt::WhenWaiting([&](TCustomForm& box) {
        caption = box.GetCaption();
        pt::Key(box, VK_ESCAPE);
    });
    EXPECT_EQ(Msg("Overwrite the file?", 0, MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(caption, "Confirm");

    pt::WhenWaiting([&](TCustomForm& box) {
        caption = box.GetCaption();
        pt::Key(box, VK_RETURN, 0, '\r');
    });
    EXPECT_EQ(Msg("Disk full", 1, MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(caption, "Error");
}

TEST(Msg, WithoutAnApplicationShowsNothingAndAnswersZero)
{
    bool asked = false;
    pt::Headless().OnMessageBox = [&](const std::string&, const std::string&, uint32_t) {
        asked = true;
        return IDOK;
    };
    TApplication* application = std::exchange(Application, nullptr);
    const int32_t answer = Msg("Anyone there?", 0, MB_OK);
    Application = application;
    pt::Headless().OnMessageBox = nullptr;
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(asked);
}
