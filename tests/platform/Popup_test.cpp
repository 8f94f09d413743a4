/*
 * Tests pop-up windows and floated controls on the headless window backend. A scene opens a pop-up
 * over a form, the tests inject mouse and key input, and logging controls record what reaches
 * them, so the checks compare that log with the state of the windows. Pop-ups are made in two
 * ways: directly as a TPopupWindow, or by SetParent with no parent, which puts an existing control
 * into one. Focus, capture and the open pop-ups are shared state, so the order of input within a
 * test matters.
 */
#include <platform/testing/Testing.h>
#include <platform/ui/Application.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

using TLog = std::vector<std::string>;

// Logs presses, keys and cancel messages as "Name what", and fills itself with its colour.
class TLogger : public TCustomControl {
public:
    // Keeps a reference to the log, so the log has to outlive the control.
    TLogger(TComponent* owner, const std::string& name, TLog& log) : TCustomControl(owner), Log(log)
    {
        SetName(name);
        TabStop = true;
    }
    // Logs before passing the message on, so entries stand in order of arrival. LParam carries the
    // handle of the window that was pressed, or 0 when there was no press, as with Escape.
    void Dispatch(TMessage& m) override
    {
        if (m.Msg == CM_CANCELMODE)
            Log.push_back(GetName() + " cm_cancelmode " + std::to_string(m.LParam));
        if (m.Msg == WM_CANCELMODE)
            Log.push_back(GetName() + " wm_cancelmode");
        TCustomControl::Dispatch(m);
    }
    TLog& Log;

protected:
    void MouseDown(TMouseButton b, TShiftState s, int32_t x, int32_t y) override
    {
        Log.push_back(GetName() + " down " + std::to_string(x) + "," + std::to_string(y));
        TCustomControl::MouseDown(b, s, x, y);
    }
    void MouseMove(TShiftState s, int32_t x, int32_t y) override
    {
        Log.push_back(GetName() + " move " + std::to_string(x) + "," + std::to_string(y));
        TCustomControl::MouseMove(s, x, y);
    }
    void KeyDown(uint16_t& key, TShiftState s) override
    {
        // Logged before the base call, because key is passed by reference and could be changed
        // there.
        Log.push_back(GetName() + " key " + std::to_string(key));
        TCustomControl::KeyDown(key, s);
    }
    void Paint() override
    {
        GetCanvas().Brush.Color = GetColor();
        GetCanvas().FillRect(GetClientRect());
    }
};

// A form at (100, 50) with an opener (10,10)-(60,30) and a bystander (100,10)-(150,30), and a
// 40 x 30 pop-up of the opener holding a 20 x 20 control at (5, 5), open at (300, 400).
struct TPopupScene {
    // Declared first, so it is built before the loggers that refer to it and destroyed after the
    // form that owns them. Form likewise has to come before the controls built with it as owner;
    // the raw pointers below are not freed by the scene itself.
    TLog Log;
    std::unique_ptr<TForm> Form = pt::CreateForm(200, 100);
    TLogger* Opener = new TLogger(Form.get(), "Opener", Log);
    TLogger* Bystander = new TLogger(Form.get(), "Bystander", Log);
    // Owned by Opener and not by the form, so deleting Opener deletes the pop-up too.
    TPopupWindow* Popup = new TPopupWindow(Opener);
    TLogger* Inside = new TLogger(Popup, "Inside", Log);
    TPopupScene()
    {
        Form->SetBounds(100, 50, 200, 100);
        Opener->SetParent(Form.get());
        Opener->SetBounds(10, 10, 50, 20);
        Bystander->SetParent(Form.get());
        Bystander->SetBounds(100, 10, 50, 20);
        Popup->SetOpener(Opener);
        Popup->SetBounds(0, 0, 40, 30);
        Popup->SetColor(clYellow);
        Inside->SetParent(Popup);
        Inside->SetBounds(5, 5, 20, 20);
        Inside->SetColor(clBlue);
        // The focus is on Bystander and not on Opener, so a test can tell the control that
        // receives keys from the one that is told of a dismissal.
        Bystander->SetFocus();
        Popup->Popup({300, 400});
        // Messages from the set-up must be handled before the log is cleared, or they would show
        // up in the tests' expectations.
        pt::PumpUntilIdle();
        Log.clear();
    }
};

} // namespace

TEST(Popup, FloatsAtAScreenPointAboveItsFormWithoutTakingTheActivation)
{
    TPopupScene s;
    pt::TSnapshotOnFailure snapshot(*s.Popup);
    const THeadlessBackend::TWindow* w = pt::Headless().FindWindow(s.Popup->GetHandle());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Popup);
    EXPECT_TRUE(w->Visible);
    EXPECT_EQ(w->Owner, s.Form->GetHandle());
    // The point given to Popup becomes the top left corner: (300, 400) plus 40 x 30 ends at (340,
    // 430).
    EXPECT_EQ(w->Bounds, Rect(300, 400, 340, 430));
    EXPECT_FALSE(pt::Headless().FindWindow(s.Form->GetHandle())->Popup);
    EXPECT_EQ(Screen->GetActiveForm(), s.Form.get());
    EXPECT_EQ(GetFocus(), s.Bystander->GetHandle());
    EXPECT_EQ(s.Popup->GetOwnerForm(), s.Form.get());
    // Its pixels are its own surface's, readable like a form's.
    EXPECT_EQ(pt::ShownPixelAt(*s.Popup, 1, 1), clYellow);
    // Inside begins at (5, 5), so (1, 1) shows the pop-up's own yellow and (6, 6) the blue of the
    // control.
    EXPECT_EQ(pt::ShownPixelAt(*s.Popup, 6, 6), clBlue);

    // Screen and client pixels agree with where the pointer is reported.
    EXPECT_EQ(s.Inside->ClientToScreen({2, 3}), (TPoint{307, 408}));
    // The pop-up's origin (300, 400), the control's place (5, 5) and the client point (2, 3) add
    // up to (307, 408).
    EXPECT_EQ(s.Inside->ScreenToClient({307, 408}), (TPoint{2, 3}));
    pt::MouseMove(*s.Inside, {2, 3});
    TPoint cursor;
    ASSERT_TRUE(GetCursorPos(cursor));
    EXPECT_EQ(cursor, (TPoint{307, 408}));
    EXPECT_EQ(s.Log, TLog{"Inside move 2,3"});
    EXPECT_EQ(Screen->GetWidth(), pt::Headless().ScreenRect.Width());
    EXPECT_EQ(Screen->GetHeight(), pt::Headless().ScreenRect.Height());
}

TEST(Popup, APressOutsideOrEscapeDismissesItAndIsUsedUp)
{
    enum TInput : uint8_t { PressForm, PressOpener, PressInside, PressOtherForm, Escape, OtherKey };
    struct Case {
        const char* Name;
        TInput Input;
        bool Dismissed;
        // FORM, OTHER and OPENER stand for window handles, which are known only once the scene
        // exists.
        TLog Expected; // what the controls saw
    };
    auto handle = [](TWinControl& w) { return std::to_string(w.GetHandle()); };
    const Case cases[] = {
        {"press on the form", PressForm, true, {"Opener cm_cancelmode FORM"}},
        // The focused control hears of the press as it would without a pop-up.
        {"press on the opener", PressOpener, false, {"Bystander cm_cancelmode OPENER", "Opener down 5,5"}},
        {"press inside the pop-up", PressInside, false, {"Inside down 1,1"}},
        {"press on another form", PressOtherForm, true, {"Opener cm_cancelmode OTHER"}},
        {"Escape", Escape, true, {"Opener cm_cancelmode 0"}},
        {"another key", OtherKey, false, {"Bystander key 65"}},
    };
    for (const Case& c : cases) {
        // Each case needs a new scene, since a case may close the pop-up or take the capture.
        TPopupScene s;
        auto other = pt::CreateForm(50, 50);
        switch (c.Input) {
        // The press lands on Bystander, yet no "down" is expected from it: a press that dismisses
        // the pop-up is not passed on. The handle reported is the form's, not that of the control
        // under the pointer.
        case PressForm: pt::MouseDown(*s.Bystander, {5, 5}); break;
        case PressOpener: pt::MouseDown(*s.Opener, {5, 5}); break;
        case PressInside: pt::MouseDown(*s.Inside, {1, 1}); break;
        case PressOtherForm: pt::MouseDown(*other, {5, 5}); break;
        case Escape: pt::Key(*s.Form, VK_ESCAPE); break;
        case OtherKey: pt::Key(*s.Form, 'A'); break;
        }
        TLog expected;
        for (std::string e : c.Expected) {
            // The search is case-sensitive, so the control name "Opener" in the same entry is left
            // alone while OPENER is replaced.
            if (auto at = e.find("FORM"); at != std::string::npos)
                e.replace(at, 4, handle(*s.Form));
            if (auto at = e.find("OTHER"); at != std::string::npos)
                e.replace(at, 5, handle(*other));
            if (auto at = e.find("OPENER"); at != std::string::npos)
                e.replace(at, 6, handle(*s.Opener));
            expected.push_back(e);
        }
        EXPECT_EQ(s.Log, expected) << c.Name;
        EXPECT_EQ(s.Popup->GetVisible(), !c.Dismissed) << c.Name;
        EXPECT_EQ(pt::Headless().FindWindow(s.Popup->GetHandle())->Visible, !c.Dismissed) << c.Name;
        // Ends the press, which may have given the capture to the opener or the inner control,
        // before the scene goes away.
        pt::MouseUp(*s.Form, {0, 0});
    }
}

TEST(Popup, TheCaptureWindowIsCancelledAndAClosedPopupSeesNoMore)
{
    TPopupScene s;
    pt::MouseDown(*s.Inside, {1, 1}); // the inner control takes the capture
    ASSERT_TRUE(s.Inside->GetMouseCapture());
    s.Log.clear();
    TInputEvent press; // a second button on the form while the first is held
    press.Kind = ikMouseDown;
    press.Window = s.Form->GetHandle();
    // Below both controls, which end at y = 30, so the press hits the bare form.
    press.Pos = {150, 80};
    press.Button = mbRight;
    pt::Headless().Inject(press);
    pt::PumpUntilIdle();
    // The control holding the capture is cancelled first; then the opener hears which window was
    // pressed.
    EXPECT_EQ(s.Log, (TLog{"Inside wm_cancelmode", "Opener cm_cancelmode " + std::to_string(s.Form->GetHandle())}));
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_FALSE(s.Popup->GetVisible());

    s.Log.clear();
    pt::Key(*s.Form, VK_ESCAPE);
    pt::MouseDown(*s.Bystander, {1, 1});
    std::string self = std::to_string(s.Bystander->GetHandle());
    // With the pop-up closed, Escape arrives as plain key 27 and the press goes through to
    // Bystander, after the usual cancel message carrying its own handle.
    EXPECT_EQ(s.Log, (TLog{"Bystander key 27", "Bystander cm_cancelmode " + self, "Bystander down 1,1"}));
}

TEST(Popup, KeysTypedOverThePopupGoToTheFocusedControlOfItsForm)
{
    TPopupScene s;
    // Aimed at the pop-up's window, but the pop-up never took the focus, so the key goes to the
    // form's focused control.
    pt::Key(*s.Popup, 'A', 0, 'a');
    EXPECT_EQ(s.Log, TLog{"Bystander key 65"});
    EXPECT_EQ(Screen->GetActiveForm(), s.Form.get());
}

TEST(Popup, TheCaptureFollowsThePointerAcrossWindows)
{
    TPopupScene s;
    pt::MouseDown(*s.Opener, {5, 5});
    ASSERT_TRUE(s.Opener->GetMouseCapture());
    // Over the pop-up, the events reach the capturing opener in its own client pixels.
    pt::MouseMove(*s.Inside, {2, 3}, ssLeft);
    // The pointer is at (307, 408) on the screen and the opener's origin is at (100 + 10, 50 + 10)
    // = (110, 60), so it sees (197, 348), far outside its own 50 x 20.
    EXPECT_EQ(s.Log.back(), "Opener move " + std::to_string(307 - 110) + "," + std::to_string(408 - 60));
    pt::MouseUp(*s.Inside, {2, 3});
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_TRUE(s.Popup->GetVisible());
}

TEST(Popup, FreeingTheOpenerOrThePopupWhileOpenIsSafe)
{
    {
        TPopupScene s;
        auto* popup = new TPopupWindow(s.Form.get());
        // Owner and opener differ here: the form owns this pop-up, so it outlives Bystander and
        // must let go of the pointer to it.
        popup->SetOpener(s.Bystander);
        popup->Popup({10, 10});
        delete s.Bystander; // the pop-up forgets its opener
        EXPECT_EQ(popup->GetOpener(), nullptr);
        pt::Key(*s.Form, VK_ESCAPE);
        EXPECT_FALSE(popup->GetVisible());
    }
    {
        TPopupScene s;
        // Once the pop-up is gone it must no longer take input, so Escape reaches the focused
        // control as an ordinary key.
        delete s.Popup; // owned by the opener, freed while open
        pt::Key(*s.Form, VK_ESCAPE);
        EXPECT_EQ(s.Log, TLog{"Bystander key 27"});
    }
    {
        TPopupScene s;
        delete s.Opener; // takes its pop-up with it
        pt::Key(*s.Form, VK_ESCAPE);
        EXPECT_EQ(s.Log, TLog{"Bystander key 27"});
    }
}

TEST(Popup, CancellingThePreviewsClosesEveryOpenPopup)
{
    TPopupScene s;
    auto* second = new TPopupWindow(s.Form.get());
    // This one has no opener to tell, so the log below holds one entry only, from the scene's own
    // pop-up.
    second->Popup({0, 0});
    CancelInputPreviews();
    EXPECT_FALSE(second->GetVisible());
    EXPECT_FALSE(s.Popup->GetVisible());
    EXPECT_EQ(s.Log, TLog{"Opener cm_cancelmode 0"});
}

TEST(FloatingControl, SetParentToNoneFloatsItAndSetWindowPosShowsItAtAScreenPoint)
{
    TLog log;
    auto form = pt::CreateForm(200, 100);
    form->SetBounds(100, 50, 200, 100);
    auto* editor = new TLogger(form.get(), "Editor", log);
    editor->SetParent(form.get());
    editor->SetBounds(10, 10, 80, 20);
    auto* list = new TLogger(editor, "List", log);
    list->SetColor(clLime);
    list->SetVisible(false);
    list->SetParent(editor);
    list->SetBounds(0, 0, 60, 40);
    pt::PumpUntilIdle();

    // Returns the former parent's handle. The list now sits in a new TPopupWindow whose opener is
    // that former parent; its owner stays the same.
    EXPECT_EQ(SetParent(list->GetHandle(), 0), editor->GetHandle());
    auto* host = dynamic_cast<TPopupWindow*>(list->GetParent());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetOpener(), editor);
    EXPECT_FALSE(host->GetVisible());
    EXPECT_EQ(list->GetOwner(), editor);

    // Shown at a screen point in its own size, without moving the activation.
    ASSERT_TRUE(
        SetWindowPos(list->GetHandle(), HWND_TOP, 150, 200, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW));
    pt::PumpUntilIdle();
    const THeadlessBackend::TWindow* w = pt::Headless().FindWindow(host->GetHandle());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Popup && w->Visible);
    // SWP_NOSIZE makes the two zeros count for nothing: the list keeps its 60 x 40, so the window
    // ends at (210, 240).
    EXPECT_EQ(w->Bounds, Rect(150, 200, 210, 240));
    EXPECT_EQ(pt::ShownPixelAt(*host, 30, 20), clLime);
    EXPECT_EQ(list->ClientToScreen({0, 0}), (TPoint{150, 200}));
    EXPECT_EQ(Screen->GetActiveForm(), form.get());

    // A press elsewhere tells the former parent, which closes it as a grid's editor would.
    editor->WindowProc = [&](TMessage& m) {
        // Hides the list first and then passes the message on, so it still reaches Dispatch and
        // the log.
        if (m.Msg == CM_CANCELMODE)
            SetWindowPos(list->GetHandle(), 0, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        editor->WndProc(m);
    };
    pt::MouseDown(*form, {150, 80});
    pt::MouseUp(*form, {150, 80});
    EXPECT_FALSE(host->GetVisible());
    EXPECT_FALSE(list->GetVisible());
    EXPECT_FALSE(pt::Headless().FindWindow(host->GetHandle())->Visible);
    EXPECT_EQ(log, TLog{"Editor cm_cancelmode " + std::to_string(form->GetHandle())});
    // From here messages are only passed on, so a later cancel message no longer hides the list.
    editor->WindowProc = [&](TMessage& m) { editor->WndProc(m); };

    // Sized through SetWindowPos, the pop-up follows; back under a parent it is a child again.
    SetWindowPos(list->GetHandle(), 0, 0, 0, 90, 30, SWP_NOMOVE | SWP_SHOWWINDOW);
    // SWP_NOMOVE keeps the corner at (150, 200); the new 90 x 30 moves the far one to (240, 230).
    EXPECT_EQ(host->GetBoundsRect(), Rect(150, 200, 240, 230));
    EXPECT_EQ(SetParent(list->GetHandle(), form->GetHandle()), host->GetHandle());
    EXPECT_EQ(list->GetParent(), form.get());
}

TEST(FloatingControl, UnknownWindowsAreRefused)
{
    auto form = pt::CreateForm();
    EXPECT_EQ(SetParent(0, 0), 0u);
    EXPECT_EQ(SetParent(form->GetHandle(), 0), 0u); // a form already floats
    EXPECT_EQ(SetParent(form->GetHandle(), 12345), 0u);
    EXPECT_FALSE(SetWindowPos(0, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW));
    // The application's handle is refused as well, although it is not 0.
    EXPECT_FALSE(SetWindowPos(Application->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW));
    EXPECT_TRUE(SetWindowPos(form->GetHandle(), HWND_TOP, 20, 30, 0, 0, SWP_NOSIZE));
    // Only the place changes: the size is still the 320 x 240 that CreateForm gives by default.
    EXPECT_EQ(form->GetBoundsRect(), Rect(20, 30, 340, 270));
}

TEST(Popup, TheWindowSystemMayMoveAFormButNotAPopup)
{
    TPopupScene s;
    // Plays the window system reporting a new place for a window, as opposed to the program
    // calling SetBounds.
    auto moveTo = [](TCustomForm& f, TPoint at) {
        TInputEvent move;
        move.Kind = ikMove;
        move.Window = f.GetHandle();
        move.Pos = at;
        pt::Headless().Inject(move);
        pt::PumpUntilIdle();
    };
    moveTo(*s.Form, {30, 20}); // where a window manager put it
    // The report carries a position only, so the form keeps its 200 x 100, and the opener at (10,
    // 10) in it moves along to (40, 30).
    EXPECT_EQ(s.Form->GetBoundsRect(), Rect(30, 20, 230, 120));
    EXPECT_EQ(s.Opener->ClientToScreen({0, 0}), (TPoint{40, 30}));
    moveTo(*s.Popup, {0, 0}); // a late echo of an earlier place
    // A pop-up stays where the program put it; the reported place is ignored.
    EXPECT_EQ(s.Popup->GetBoundsRect(), Rect(300, 400, 340, 430));
}
