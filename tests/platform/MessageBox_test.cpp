/*
 * Drives message boxes and modal forms on a headless backend and checks their buttons, answers,
 * layout and effect on other forms. A modal call does not return until it is answered, so a test
 * first registers a callback, then makes the call. The callback runs while the form waits,
 * inspects it, sends it keys, clicks or messages, and must leave it with a result. Expectations
 * about the shown form therefore sit inside the callback, while those about the returned answer
 * and the restored main form follow the call.
 */
#include <platform/graphics/Gdi.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Application.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>
#include <platform/ui/System.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// The buttons of a shown box, left to right, by their names.
std::vector<std::string> ButtonNames(TCustomForm& box)
{
    std::vector<TControl*> buttons;
    for (int32_t i = 0; i < box.GetControlCount(); ++i)
        buttons.push_back(box.GetControl(i));
    // Sorting by left edge makes the result follow the layout on screen, whatever order the
    // controls were created in.
    std::sort(buttons.begin(), buttons.end(), [](TControl* a, TControl* b) { return a->GetLeft() < b->GetLeft(); });
    std::vector<std::string> names;
    // A "*" is appended to the focused button. Relies on the box having only windowed controls as
    // children; an icon or text control would turn up in the list as an extra name.
    for (TControl* b : buttons)
        names.push_back(b->GetName() + (dynamic_cast<TWinControl*>(b)->Focused() ? "*" : ""));
    return names;
}

TControl& Button(TCustomForm& box, const std::string& name)
{
    auto* c = dynamic_cast<TControl*>(box.FindComponent(name));
    // Null means either that no component has this name or that it is not a control. Throwing
    // names the missing button.
    if (!c)
        throw EInvalidOperation("no button " + name);
    return *c;
}

// The point is about the middle of a 75 by 23 button, the size the layout test expects.
void ClickButton(TCustomForm& box, const std::string& name) { pt::Click(Button(box, name), {37, 11}); }

// Shows a box with Flags, lets Play act on it while it is shown, and returns the answer.
int32_t Answer(uint32_t flags, const std::function<void(TCustomForm&)>& play, const std::string& text = "Text")
{
    // Has to come before MessageBox, which blocks until the box has its answer.
    pt::WhenWaiting(play);
    return Application->MessageBox(text, "Caption", flags);
}

struct TMainForm {
    std::unique_ptr<TForm> Form = pt::CreateForm(300, 200);
    // Placed away from the origin, so a box centred over this form differs from one placed at 0,0.
    TMainForm() { Form->SetBounds(200, 150, 300, 200); }
};

} // namespace

// The OnMessageBox hook stands in for the box, both for the Application method and for the free
// function. Its return value comes back unchanged: the MB_OK call yields IDNO, though such a box
// has no No button.
TEST(MessageBox, ATestCanScriptTheAnswer)
{
    TMainForm main;
    std::vector<std::string> asked;
    pt::Headless().OnMessageBox = [&](const std::string& text, const std::string& caption, uint32_t flags) {
        asked.push_back(text + "|" + caption + "|" + std::to_string(flags));
        return IDNO;
    };
    EXPECT_EQ(Application->MessageBox("Save the tiles?", "Confirm", MB_YESNO + MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox(0, "Disk full", "Error", MB_OK + MB_ICONHAND), IDNO);
    // The hook captures a local vector by reference and would outlive it if left installed.
    pt::Headless().OnMessageBox = nullptr;
    // The flags arrive combined: MB_YESNO (4) plus MB_ICONQUESTION (32) gives 36, and MB_OK (0)
    // plus MB_ICONHAND (16) gives 16.
    EXPECT_EQ(asked, (std::vector<std::string>{"Save the tiles?|Confirm|36", "Disk full|Error|16"}));
    EXPECT_EQ(Screen->GetFormCount(), 1); // nothing was shown
}

TEST(MessageBox, EachButtonSetHasItsButtonsDefaultAndEscapeAnswer)
{
    // A row whose Escape is 0 needs at least two buttons, because the second name then decides
    // which button ends the box and which answer is expected.
    struct Case {
        uint32_t Flags;
        std::vector<std::string> Buttons; // "*" marks the focused one
        int32_t Escape; // what Escape answers; 0 for nothing
    };
    const Case cases[] = {
        {MB_OK, {"OK*"}, IDOK},
        {MB_OKCANCEL, {"OK*", "Cancel"}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {"Abort*", "Retry", "Ignore"}, 0},
        {MB_YESNOCANCEL, {"Yes*", "No", "Cancel"}, IDCANCEL},
        {MB_YESNO, {"Yes*", "No"}, 0},
        {MB_RETRYCANCEL, {"Retry*", "Cancel"}, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {"Yes", "No*", "Cancel"}, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {"Yes", "No", "Cancel*"}, IDCANCEL},
        {MB_OK | MB_DEFBUTTON3, {"OK*"}, IDOK}, // past the set: the first
        {0x0E, {"OK*"}, IDOK}, // an unknown set shows OK
    };
    for (const Case& c : cases) {
        TMainForm main;
        std::vector<std::string> shown;
        TModalResult afterEscape = mrNone;
        int32_t answer = Answer(c.Flags, [&](TCustomForm& box) {
            // Read before any input, while the focus is still on the default button.
            shown = ButtonNames(box);
            pt::Key(box, VK_ESCAPE);
            afterEscape = box.ModalResult;
            // Escape did nothing, so the box still waits and a click has to end it. For Abort,
            // Retry, Ignore the second name is "Retry", so Ignore is clicked and IDIGNORE
            // expected; for Yes, No it is No and IDNO.
            if (afterEscape == mrNone)
                ClickButton(box, "Retry" == c.Buttons[1] ? "Ignore" : "No");
        });
        EXPECT_EQ(shown, c.Buttons) << "flags " << c.Flags;
        EXPECT_EQ(afterEscape, c.Escape) << "flags " << c.Flags;
        EXPECT_EQ(answer, c.Escape ? c.Escape : (c.Buttons[1] == "Retry" ? IDIGNORE : IDNO)) << "flags " << c.Flags;
    }
}

TEST(MessageBox, KeysAndClicksPressButtons)
{
    struct Case {
        const char* Name;
        uint32_t Flags;
        std::function<void(TCustomForm&)> Play;
        int32_t Expected;
    };
    const Case cases[] = {
        {"Enter presses the default button", MB_YESNOCANCEL | MB_DEFBUTTON2,
         [](TCustomForm& b) { pt::Key(b, VK_RETURN, 0, '\r'); }, IDNO},
        {"Tab moves the focus, Enter presses it", MB_YESNOCANCEL,
         [](TCustomForm& b) {
             // Focus starts on Yes, so one Tab brings it to No.
             pt::Key(b, VK_TAB);
             pt::Key(b, VK_RETURN, 0, '\r');
         },
         IDNO},
        {"Shift+Tab wraps backwards", MB_YESNOCANCEL,
         [](TCustomForm& b) {
             // Going back from Yes, the first button, wraps to Cancel, the last.
             pt::Key(b, VK_TAB, ssShift);
             pt::Key(b, VK_SPACE, 0, ' ');
         },
         IDCANCEL},
        {"an arrow moves the focus", MB_ABORTRETRYIGNORE,
         [](TCustomForm& b) {
             pt::Key(b, VK_RIGHT);
             pt::Key(b, VK_RETURN);
         },
         IDRETRY},
        {"an accelerator presses its button", MB_ABORTRETRYIGNORE, [](TCustomForm& b) { pt::Key(b, 'I', 0, 'i'); },
         IDIGNORE},
        {"Alt with the accelerator too", MB_YESNO, [](TCustomForm& b) { pt::Key(b, 'N', ssAlt); }, IDNO},
        {"a click presses a button", MB_OKCANCEL, [](TCustomForm& b) { ClickButton(b, "Cancel"); }, IDCANCEL},
        {"a press released outside its button does not", MB_OKCANCEL,
         [](TCustomForm& b) {
             // Pressed inside Cancel and released 40 pixels left of its edge. With 75-pixel
             // buttons 6 apart that point lies over OK, so the check also shows that OK does not
             // react to a press begun elsewhere.
             pt::Drag(Button(b, "Cancel"), {10, 10}, {-40, 10});
             EXPECT_EQ(b.ModalResult, mrNone);
             // The drag left the box open, so a real click has to end it.
             ClickButton(b, "OK");
         },
         IDOK},
        {"the window's close button answers Cancel", MB_YESNOCANCEL, [](TCustomForm& b) { b.Perform(WM_CLOSE); },
         IDCANCEL},
        {"without Cancel it answers the default button", MB_YESNO | MB_DEFBUTTON2,
         [](TCustomForm& b) { b.Perform(WM_CLOSE); }, IDNO},
    };
    for (const Case& c : cases) {
        TMainForm main;
        EXPECT_EQ(Answer(c.Flags, c.Play), c.Expected) << c.Name;
    }
}

TEST(MessageBox, NobodyToAnswerOnTheHeadlessBackendClosesTheBox)
{
    TMainForm main;
    // With no handler to supply input, the box has to end by itself or the call would never
    // return. It answers as its close button does: Cancel if there is one, otherwise the default
    // button, here Retry.
    pt::Headless().OnWait = nullptr;
    EXPECT_EQ(Application->MessageBox("Alone", "", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(Application->MessageBox("Alone", "", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2), IDRETRY);
    EXPECT_TRUE(main.Form->GetVisible());
}

TEST(MessageBox, LaysOutTheIconTextAndButtonsInTheClassicLook)
{
    struct Case {
        uint32_t Icon;
        TPoint Probe; // a pixel of the icon, from its top-left corner
        TColor Colour;
    };
    const Case cases[] = {
        {MB_ICONHAND, {16, 3}, clRed},
        {MB_ICONQUESTION, {16, 2}, clWhite},
        {MB_ICONEXCLAMATION, {8, 28}, clYellow},
        {MB_ICONASTERISK, {16, 1}, clBlack},
        {0x50, {}, CLR_INVALID}, // an unknown icon shows none: the text starts at the margin
    };
    const std::string text = "The tile set has changed.\nSave it before closing?";
    for (const Case& c : cases) {
        TMainForm main;
        TRect expectedText;
        std::string png;
        Answer(
            MB_YESNO | c.Icon,
            [&](TCustomForm& box) {
                pt::TSnapshotOnFailure snapshot(box);
                TCanvas measure;
                GetNonClientFont(ncfMessage, measure.Font);
                TRect r{0, 0, 400, 0};
                // DT_CALCRECT draws nothing and only shrinks or grows r to the wrapped text, at
                // most 400 wide unless a single word is wider. The expected sizes below thus
                // follow the font in use rather than fixed numbers.
                DrawText(measure.GetHandle(), text, r, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
                const bool icon = c.Icon != 0x50;
                // Text starts at 56 beside an icon (margin, 32-pixel icon, gap) and at 12 without
                // one.
                const int32_t textLeft = icon ? 12 + 32 + 12 : 12;
                // The body is as tall as the text, but never shorter than the icon.
                const int32_t body = std::max(r.Height(), icon ? 32 : 0);
                // The client width also has a minimum of 180: two buttons, the gap between them
                // and both margins.
                EXPECT_EQ(box.GetClientWidth(), std::max(textLeft + r.Width() + 12, 2 * 75 + 6 + 24));
                EXPECT_EQ(box.GetClientHeight(), 12 + body + 14 + 23 + 12);
                EXPECT_EQ(Button(box, "Yes").GetTop(), 12 + body + 14);
                EXPECT_EQ(Button(box, "No").GetLeft() - Button(box, "Yes").GetLeft(), 75 + 6);
                EXPECT_EQ(box.GetCaption(), "Caption");
                // Centred over the form it belongs to.
                TRect over = main.Form->GetBoundsRect();
                // Uses the outer width, not the client width. A box 180 wide over the form at 200,
                // 300 wide, would start at 260.
                EXPECT_EQ(box.GetLeft(), over.Left + (over.Width() - box.GetWidth()) / 2);
                // The icon, the text where it was measured, the default button framed in black.
                if (icon) {
                    EXPECT_EQ(pt::ShownPixelAt(box, 12 + c.Probe.X, 12 + c.Probe.Y), c.Colour);
                }
                int32_t ink = 0;
                // The text is centred vertically against the body, so text shorter than the icon
                // moves down by half the difference.
                TRect placed = Bounds(textLeft, 12 + (body - r.Height()) / 2, r.Width(), r.Height());
                for (int32_t y = placed.Top; y < placed.Bottom; ++y)
                    for (int32_t x = placed.Left; x < placed.Right; ++x)
                        ink += pt::ShownPixelAt(box, x, y) == clBlack;
                // One black pixel is enough; the exact glyph shapes are not tested.
                EXPECT_GT(ink, 0);
                TControl& yes = Button(box, "Yes");
                TControl& no = Button(box, "No");
                // System colours are converted first, because the pixel read back is a plain RGB
                // value.
                EXPECT_EQ(pt::PixelAt(yes, 0, 0), ColorToRGB(clWindowFrame));
                EXPECT_EQ(pt::PixelAt(no, 0, 0), ColorToRGB(cl3DLight)); // the raised edge
                // Saved while the box is still shown; the path is kept outside the callback so the
                // file can be checked and removed afterwards.
                png = pt::SaveFormPng(box, "message-box-test");
                pt::Key(box, VK_RETURN);
            },
            text);
        EXPECT_TRUE(std::filesystem::exists(png));
        std::filesystem::remove(png);
    }
}

TEST(ModalLoop, OtherFormsAreDisabledButStillPaintAndGetMessages)
{
    TMainForm main;
    auto* target = new TCustomControl(main.Form.get());
    target->SetParent(main.Form.get());
    target->SetBounds(10, 10, 50, 50);
    target->SetColor(clRed);
    int32_t clicks = 0;
    target->OnClick = [&](TObject*) { ++clicks; };
    std::vector<uint32_t> posted;
    // Records only messages from WM_USER up to CM_BASE, which leaves out painting and the
    // library's own. All go on to WndProc, without which the form would stop handling them.
    main.Form->WindowProc = [&](TMessage& m) {
        if (m.Msg >= WM_USER && m.Msg < CM_BASE)
            posted.push_back(m.Msg);
        main.Form->WndProc(m);
    };
    int32_t answer = Answer(MB_OK, [&](TCustomForm& box) {
        EXPECT_FALSE(main.Form->GetEnabled());
        EXPECT_EQ(Screen->GetActiveForm(), &box);
        pt::Click(*target, {5, 5}); // the user cannot reach it
        target->SetColor(clBlue); // but it paints
        PostMessage(main.Form->GetHandle(), WM_USER + 1, 0, 0);
        // Sending delivers at once, while the message posted before it waits for the pump. That is
        // why WM_USER + 2 is expected ahead of WM_USER + 1.
        SendMessage(HWND_BROADCAST, WM_USER + 2, 0, 0);
        pt::PumpUntilIdle();
        // The target covers 10 to 60 both ways, so 20,20 lies within it.
        EXPECT_EQ(pt::ShownPixelAt(*main.Form, 20, 20), clBlue);
        pt::Key(box, VK_RETURN);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(posted, (std::vector<uint32_t>{WM_USER + 2, WM_USER + 1}));
    EXPECT_TRUE(main.Form->GetEnabled());
    EXPECT_EQ(Screen->GetActiveForm(), main.Form.get());
    // The same click now counts, so the earlier zero came from the form being disabled and not
    // from a missed target.
    pt::Click(*target, {5, 5});
    EXPECT_EQ(clicks, 1);
    // The recording procedure refers to posted, which is destroyed before main. Replacing it keeps
    // messages sent during the form's destruction from reaching a dead vector.
    main.Form->WindowProc = [&](TMessage& m) { main.Form->WndProc(m); };
}

TEST(ModalLoop, ShowModalEndsWithTheModalResultTheFormAllows)
{
    struct Case {
        const char* Name;
        std::function<void(TForm&)> Play;
        TModalResult Expected;
    };
    const Case cases[] = {
        {"a result set by the form", [](TForm& f) { f.ModalResult = mrYes; }, mrYes},
        {"closing the window", [](TForm& f) { f.Close(); }, mrCancel},
        {"the window system closes it", [](TForm& f) { f.Perform(WM_CLOSE); }, mrCancel},
        {"OnCloseQuery refuses once",
         [](TForm& f) {
             f.Tag = 1; // refusals left
             // With Tag at 1 the first query refuses and lowers it to 0; the second finds 0 and
             // allows closing.
             f.OnCloseQuery = [&f](TObject*, bool& can) { can = f.Tag-- <= 0; };
             f.ModalResult = mrOk;
             // The refusal drops mrOk and the form waits again, so a second callback must be
             // registered to end it. Getting mrRetry shows that the first result was not kept.
             pt::WhenWaiting([](TCustomForm& again) { again.ModalResult = mrRetry; });
         },
         mrRetry},
        {"OnClose keeps it once",
         [](TForm& f) {
             f.Tag = 1;
             // Same countdown: caNone on the first close, the default action on the second, so
             // mrAbort replaces mrOk.
             f.OnClose = [&f](TObject*, TCloseAction& action) {
                 if (f.Tag-- > 0)
                     action = caNone;
             };
             f.ModalResult = mrOk;
             pt::WhenWaiting([](TCustomForm& again) { again.ModalResult = mrAbort; });
         },
         mrAbort},
        {"the application ends", [](TForm&) { Application->Terminate(); }, mrCancel},
    };
    for (const Case& c : cases) {
        TMainForm main;
        TForm dialog(nullptr);
        // Starts false, so the test fails if the callback never runs.
        bool wasModal = false;
        pt::WhenWaiting([&](TCustomForm& active) {
            wasModal = active.IsModal() && &active == &dialog;
            c.Play(dialog);
        });
        EXPECT_EQ(dialog.ShowModal(), c.Expected) << c.Name;
        // Termination is application-wide state and would carry over from the last row into the
        // code after the loop.
        Application->ResetTerminated();
        EXPECT_TRUE(wasModal) << c.Name;
        EXPECT_FALSE(dialog.GetVisible()) << c.Name;
        EXPECT_FALSE(dialog.IsModal()) << c.Name;
        EXPECT_TRUE(main.Form->GetEnabled()) << c.Name;
    }
    // A form that is already visible cannot be made modal.
    TForm shown(nullptr);
    shown.Show();
    EXPECT_THROW(shown.ShowModal(), EInvalidOperation);
}

TEST(ModalLoop, APopupOpenWhenAModalFormStartsCloses)
{
    TMainForm main;
    auto* popup = new TPopupWindow(main.Form.get());
    popup->SetBounds(0, 0, 20, 20);
    popup->Popup({10, 10});
    // Starts true, so only a callback that really saw the popup hidden lets the test pass.
    bool open = true;
    Answer(MB_OK, [&](TCustomForm& box) {
        // Read while the box is up, which shows the popup closes when the modal loop starts and
        // not when it ends.
        open = popup->GetVisible();
        pt::Key(box, VK_RETURN);
    });
    EXPECT_FALSE(open);
}
