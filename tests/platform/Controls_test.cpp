/*
 * Drives controls and forms through a headless platform: a test injects input or changes a
 * property, lets the message loop run, then reads logs, window state or pixels. Probe controls
 * override the protected handlers, write a line to a log shared by the whole scene and then call
 * the base, so one list shows which control got what and in which order. Tests that watch raw
 * messages swap in a WindowProc of their own, which has to pass on what it does not consume, or
 * the control's own handlers miss it.
 */
#include <platform/base/Exception.h>
#include <platform/graphics/Bitmap.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Application.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Form.h>
#include <platform/ui/GraphicControl.h>
#include <platform/ui/LineInput.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>
#include <platform/ui/System.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

using TLog = std::vector<std::string>;

std::string Coords(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

// Logs its mouse, key and focus traffic as "Name what x,y" and paints a solid rectangle
// of its Color.
template <class Base>
class TProbe : public Base {
public:
    // Base is a template parameter, so its members are reached through this->. The log is kept by
    // reference and has to outlive the control.
    TProbe(TComponent* owner, const std::string& name, TLog& log) : Base(owner), Log(log)
    {
        this->SetName(name);
        this->OnMouseEnter = [this](TObject*) { Add("enter"); };
        this->OnMouseLeave = [this](TObject*) { Add("leave"); };
        this->OnClick = [this](TObject*) { Add("click"); };
        this->OnDblClick = [this](TObject*) { Add("dblclick"); };
    }
    void Add(const std::string& what) { Log.push_back(this->GetName() + " " + what); }
    TLog& Log;
    int32_t Paints = 0;

protected:
    void MouseDown(TMouseButton b, TShiftState s, int32_t x, int32_t y) override
    {
        Add(std::string(b == mbLeft ? "ldown " : "rdown ") + Coords(x, y) + (s & ssDouble ? " double" : ""));
        Base::MouseDown(b, s, x, y);
    }
    void MouseMove(TShiftState s, int32_t x, int32_t y) override
    {
        Add("move " + Coords(x, y) + (s & ssLeft ? " left" : ""));
        Base::MouseMove(s, x, y);
    }
    void MouseUp(TMouseButton b, TShiftState s, int32_t x, int32_t y) override
    {
        Add("up " + Coords(x, y));
        Base::MouseUp(b, s, x, y);
    }
    void Paint() override
    {
        ++Paints;
        TCanvas& c = this->GetCanvas();
        c.Brush.Color = this->GetColor();
        c.FillRect(this->GetClientRect());
    }
};

using TWindowProbe = TProbe<TCustomControl>;
using TGraphicProbe = TProbe<TGraphicControl>;

class TKeyProbe : public TWindowProbe {
public:
    using TWindowProbe::TWindowProbe;
    bool SwallowDown = false;
    bool EatNextChar = false;

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override
    {
        Add("keydown " + std::to_string(key) + (shift & ssShift ? " shift" : ""));
        if (EatNextChar) {
            // Looks in the queue while the key press is still being handled. A WM_CHAR found there
            // is taken out by PM_REMOVE, so KeyPress is not called for it; with no such message
            // nothing is logged.
            TMsg msg;
            if (PeekMessage(msg, GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE))
                Add("removed char " + std::to_string(msg.wParam));
        }
        if (SwallowDown)
            key = 0;
        TWindowProbe::KeyDown(key, shift);
    }
    void KeyPress(char& key) override
    {
        Add(std::string("char ") + key);
        TWindowProbe::KeyPress(key);
    }
    void WMSetFocus(TMessage& m) override
    {
        Add("setfocus");
        TWindowProbe::WMSetFocus(m);
    }
    void WMKillFocus(TMessage& m) override
    {
        Add("killfocus");
        TWindowProbe::WMKillFocus(m);
    }
};

// A form with a windowed panel (10,10)-(110,110) holding a graphic control at (20,20) size 30x30
// and a second windowed control (150,10)-(250,60).
struct TScene {
    // Declared first, so it exists before the probes bind to it and goes after the form that owns
    // them. The controls are plain pointers because the form, as their owner, frees them.
    TLog Log;
    std::unique_ptr<TForm> Form = pt::CreateForm(320, 240);
    TWindowProbe* Panel = new TWindowProbe(Form.get(), "Panel", Log);
    TGraphicProbe* Shape = new TGraphicProbe(Form.get(), "Shape", Log);
    TWindowProbe* Other = new TWindowProbe(Form.get(), "Other", Log);
    TScene()
    {
        Panel->SetParent(Form.get());
        Panel->SetBounds(10, 10, 100, 100);
        Panel->SetColor(clRed);
        Shape->SetParent(Panel);
        // Bounds are relative to the parent: inside the panel at 10,10 this covers 30,30 to 60,60
        // of the form, right and bottom excluded.
        Shape->SetBounds(20, 20, 30, 30);
        Shape->SetColor(clBlue);
        Other->SetParent(Form.get());
        Other->SetBounds(150, 10, 100, 50);
        Other->SetColor(clLime);
        pt::PumpUntilIdle();
        Log.clear();
    }
};

} // namespace

TEST(WindowProc, HooksChainAndUnhookInReverseOrder)
{
    TLog log;
    TWindowProbe c(nullptr, "C", log);
    auto hook = [&log](const std::string& name, std::function<void(TMessage&)> next) {
        // Captures the name and the next procedure by value. Each hook thus holds its own copy of
        // the chain below it and keeps working after WindowProc is assigned again.
        return [&log, name, next](TMessage& m) {
            if (m.Msg == WM_USER)
                log.push_back(name);
            next(m);
        };
    };
    auto original = c.WindowProc;
    c.WindowProc = hook("A", original);
    auto afterA = c.WindowProc;
    c.WindowProc = hook("B", afterA);
    c.Perform(WM_USER);
    EXPECT_EQ(log, (TLog{"B", "A"}));
    // afterA is a copy taken before B went on, so assigning it takes B off and leaves A calling
    // the original. The log grows by "A" alone here, and by nothing once the original is back.
    c.WindowProc = afterA;
    c.Perform(WM_USER);
    c.WindowProc = original;
    c.Perform(WM_USER);
    EXPECT_EQ(log, (TLog{"B", "A", "A"}));
    // The restored procedure still reaches the control's own handlers.
    c.Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({3, 4}));
    EXPECT_EQ(log.back(), "C ldown 3,4");
}

TEST(WindowProc, UnknownMessagesReachTheDefaultHandler)
{
    struct TDefaults : public TCustomControl {
        using TCustomControl::TCustomControl;
        std::vector<uint32_t> Defaulted;
        void DefaultHandler(TMessage& m) override
        {
            // Records what no handler took. The 7 comes back as the result of Perform, which tells
            // this path from the handled mouse move, whose result stays 0.
            Defaulted.push_back(m.Msg);
            m.Result = 7;
        }
    } c(nullptr);
    EXPECT_EQ(c.Perform(WM_USER + 5), 7);
    EXPECT_EQ(c.Perform(WM_MOUSEMOVE, 0, 0), 0); // handled by the mouse handler
    EXPECT_EQ(c.Defaulted, std::vector<uint32_t>{WM_USER + 5});
}

TEST(MouseRouting, GoesToTheTopmostControlUnderThePointerInItsClientCoordinates)
{
    struct Case {
        TPoint At; // form pixels
        std::string Expected;
    };
    // Expected values are the form point less the control's origin. 109,109 less the panel's 10,10
    // is 99,99, the last pixel of its 100 by 100; 150,59 less 150,10 is 0,49, in the bottom row of
    // Other. The form is no probe and logs nothing, hence the empty string.
    const Case cases[] = {
        {{35, 35}, "Shape ldown 5,5"}, // graphic child of the panel
        {{11, 12}, "Panel ldown 1,2"}, // uncovered part of the panel
        {{109, 109}, "Panel ldown 99,99"}, {{150, 59}, "Other ldown 0,49"}, {{5, 5}, ""}, // the form itself
    };
    for (const Case& c : cases) {
        TScene s;
        pt::MouseDown(*s.Form, c.At);
        std::string got;
        for (const std::string& e : s.Log)
            if (e.find("ldown") != std::string::npos)
                got = e;
        EXPECT_EQ(got, c.Expected) << "at " << Coords(c.At.X, c.At.Y);
        pt::MouseUp(*s.Form, c.At);
    }
}

TEST(MouseRouting, ClickNeedsPressAndReleaseInsideAndDoubleClicksNeedTheStyle)
{
    TScene s;
    pt::Click(*s.Other, {5, 5});
    pt::Drag(*s.Other, {5, 5}, {150, 5}, 1); // released outside: no click
    pt::DoubleClick(*s.Other, {6, 6});
    TLog clicks;
    for (const std::string& e : s.Log)
        if (e.find("click") != std::string::npos || e.find("double") != std::string::npos)
            clicks.push_back(e);
    // The first click comes from Click, the drag adds none, and the remaining four lines come from
    // DoubleClick: a full click, then dblclick ahead of the second press, then a click on the
    // second release. OnClick therefore runs for both halves.
    EXPECT_EQ(clicks, (TLog{"Other click", "Other click", "Other dblclick", "Other ldown 6,6 double", "Other click"}));

    s.Log.clear();
    s.Other->ControlStyle &= ~csDoubleClicks;
    pt::DoubleClick(*s.Other, {6, 6});
    // Whole strings are compared, so a press with the double suffix would not be counted. Two
    // matches mean that both presses arrived as plain ones.
    EXPECT_EQ(std::count(s.Log.begin(), s.Log.end(), "Other ldown 6,6"), 2);
}

TEST(MouseCapture, TheCapturingControlGetsEveryMoveUntilRelease)
{
    TScene s;
    pt::MouseDown(*s.Other, {10, 10});
    EXPECT_TRUE(s.Other->GetMouseCapture());
    EXPECT_EQ(GetCapture(), s.Other->GetHandle());
    // Capture has two levels: GetCapture names the control's window, while the platform below
    // holds the capture for the form's window.
    EXPECT_EQ(pt::Headless().GetMouseCapture(), s.Form->GetHandle());
    pt::MouseMove(*s.Form, {20, 200}, ssLeft); // over nothing of Other, even outside the panel
    pt::MouseMove(*s.Form, {-30, -5}, ssLeft); // outside the window
    pt::MouseUp(*s.Form, {-30, -5});
    EXPECT_EQ(GetCapture(), 0u);
    pt::MouseMove(*s.Form, {30, 30});
    TLog moves;
    for (const std::string& e : s.Log)
        if (e.find("move") != std::string::npos || e.find("up") != std::string::npos)
            moves.push_back(e);
    // While captured, positions stay relative to Other at 150,10 and may go negative: 20,200
    // becomes -130,190 and -30,-5 becomes -180,-15. After the release normal routing is back, and
    // 30,30 is the first pixel of Shape.
    EXPECT_EQ(moves,
              (TLog{"Other move -130,190 left", "Other move -180,-15 left", "Other up -180,-15", "Shape move 0,0"}));
}

TEST(MouseCapture, ExplicitCaptureAndCancelMode)
{
    TScene s;
    s.Panel->ControlStyle &= ~csCaptureMouse;
    pt::MouseDown(*s.Panel, {1, 1});
    EXPECT_EQ(GetCapture(), 0u);
    pt::MouseUp(*s.Panel, {1, 1});
    // Returns the window that held the capture before, 0 here because the press above took none
    // without csCaptureMouse.
    EXPECT_EQ(SetCapture(s.Panel->GetHandle()), 0u);
    EXPECT_TRUE(s.Panel->GetMouseCapture());
    s.Panel->Perform(WM_CANCELMODE);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    SetCapture(s.Other->GetHandle());
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), 0u);
}

TEST(MouseTracking, EnterAndLeaveFollowThePointer)
{
    TScene s;
    pt::MouseMove(*s.Form, {15, 15});
    pt::MouseMove(*s.Form, {35, 35});
    pt::MouseMove(*s.Form, {36, 36});
    pt::MouseMove(*s.Form, {160, 20});
    TInputEvent leave;
    leave.Kind = ikMouseLeave;
    leave.Window = s.Form->GetHandle();
    pt::Headless().Inject(leave);
    pt::PumpUntilIdle();
    TLog tracking;
    for (const std::string& e : s.Log)
        if (e.find("enter") != std::string::npos || e.find("leave") != std::string::npos)
            tracking.push_back(e);
    // Hover belongs to one control at a time: going onto Shape makes the panel log a leave even
    // though Shape lies inside it. The move from 35,35 to 36,36 stays within Shape and adds
    // nothing.
    EXPECT_EQ(tracking,
              (TLog{"Panel enter", "Panel leave", "Shape enter", "Shape leave", "Other enter", "Other leave"}));
}

TEST(MouseTracking, TheCursorOfTheControlUnderThePointerIsShown)
{
    TScene s;
    s.Shape->SetCursor(crHandPoint);
    TBitmap picture;
    picture.SetSize(3, 1);
    picture.GetCanvas().SetPixels(0, 0, clBlack);
    picture.GetCanvas().SetPixels(1, 0, clWhite);
    picture.GetCanvas().SetPixels(2, 0, clRed);
    picture.SetTransparentColor(clRed);
    picture.SetTransparent(true);
    HCURSOR custom = Screen->CreateCursor(picture, {1, 0});
    EXPECT_EQ(custom->Pixels, (std::vector<uint8_t>{1, 2, 0}));
    Screen->SetCursors(1, custom);
    s.Other->SetCursor(1);

    pt::MouseMove(*s.Form, {35, 35});
    EXPECT_EQ(pt::Headless().GetCursorKind(), ckHand);
    pt::MouseMove(*s.Form, {15, 15}); // the panel's default cursor
    EXPECT_EQ(pt::Headless().GetCursorKind(), ckArrow);
    pt::MouseMove(*s.Form, {160, 15});
    EXPECT_EQ(pt::Headless().GetCursorKind(), ckCustom);
    EXPECT_EQ(pt::Headless().GetCursorImage(), custom);

    // A control that sets the cursor itself keeps the platform from choosing one.
    s.Shape->WindowProc = [&](TMessage& m) {
        // A result of 1 says that the cursor is already set. Shape's own hand cursor is then not
        // applied, and the cross stays.
        if (m.Msg == WM_SETCURSOR) {
            SetCursor(Screen->GetCursors(crCross));
            m.Result = 1;
            return;
        }
        s.Shape->WndProc(m);
    };
    pt::MouseMove(*s.Form, {35, 35});
    EXPECT_EQ(pt::Headless().GetCursorKind(), ckCross);
    Screen->SetCursors(1, nullptr);
}

TEST(Focus, MovesWithMessagesAndTabOrder)
{
    TLog log;
    auto form = pt::CreateForm();
    auto* a = new TKeyProbe(form.get(), "A", log);
    auto* b = new TKeyProbe(form.get(), "B", log);
    auto* c = new TKeyProbe(form.get(), "C", log);
    for (TKeyProbe* p : {a, b, c}) {
        p->SetParent(form.get());
        p->TabStop = true;
    }
    c->SetTabOrder(0); // C, A, B
    b->SetVisible(false);
    EXPECT_FALSE(b->CanFocus());
    EXPECT_THROW(b->SetFocus(), EInvalidOperation);

    a->SetFocus();
    EXPECT_TRUE(a->Focused());
    pt::Key(*form, VK_TAB); // A -> C (B is hidden, wraps)
    EXPECT_TRUE(c->Focused());
    pt::Key(*form, VK_TAB, ssShift); // back to A
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(GetFocus(), a->GetHandle());
    EXPECT_EQ(log, (TLog{"A setfocus", "A killfocus", "C setfocus", "C killfocus", "A setfocus"}));
}

TEST(Focus, KeysGoToTheFocusedControlAndItsCharacterCanBeTakenBack)
{
    TLog log;
    auto form = pt::CreateForm();
    auto* a = new TKeyProbe(form.get(), "A", log);
    a->SetParent(form.get());
    a->SetFocus();
    log.clear();
    pt::Key(*form, 'Q', ssShift, 'Q');
    a->EatNextChar = true;
    pt::Key(*form, VK_RETURN, 0, '\r');
    // 'Q' is key code 81. Its character reaches KeyPress, while the 13 of the second key is taken
    // from the queue during KeyDown and so does not show up as a "char" line.
    EXPECT_EQ(log, (TLog{"A keydown 81 shift", "A char Q", "A keydown 13", "A removed char 13"}));
}

TEST(LineInput, HandsOverCompleteLinesAsTheyArriveAndTheLastOneAtTheEnd)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    TLog lines;
    int32_t ends = 0;
    {
        // The inner block ends the reader's life before the test itself closes the read end of the
        // pipe.
        TLineInput input(
            fds[0], [&](const std::string& line) { lines.push_back(line); }, [&] { ++ends; });
        // The split falls inside a line. The first "\n" of second completes "shot a b", the next
        // one gives an empty line, and the rest has no end of line.
        const std::string first = "dump\nshot a b", second = "\n\nlast without end";
        ASSERT_EQ(write(fds[1], first.data(), first.size()), ssize_t(first.size()));
        pt::PumpUntilIdle();
        EXPECT_EQ(lines, (TLog{"dump"})); // "shot a b" waits for its end of line
        ASSERT_EQ(write(fds[1], second.data(), second.size()), ssize_t(second.size()));
        // The read end sees the end of the data once the sole write end is closed; that is what
        // releases the last, unfinished line and calls the end callback.
        close(fds[1]);
        // The end may need more than one pass of the loop, and the bound of ten keeps a missing
        // end from hanging the test.
        for (int32_t i = 0; i < 10 && ends == 0; ++i)
            pt::PumpUntilIdle();
    }
    EXPECT_EQ(lines, (TLog{"dump", "shot a b", "", "last without end"}));
    EXPECT_EQ(ends, 1);
    close(fds[0]);
}

TEST(Focus, ArrowsNavigateUnlessTheControlTakesTheKeyNotification)
{
    struct TArrowKeeper : public TCustomControl {
        using TCustomControl::TCustomControl;
        void Dispatch(TMessage& m) override
        {
            // Stops the notification before the base class sees it, which keeps the arrow from
            // moving the focus. The key itself still arrives as a normal key press, so OnKeyDown
            // records it.
            if (m.Msg == CN_KEYDOWN)
                return; // keeps the arrows for itself
            TCustomControl::Dispatch(m);
        }
    };
    auto form = pt::CreateForm();
    auto* plain = new TCustomControl(form.get());
    auto* keeper = new TArrowKeeper(form.get());
    auto* last = new TCustomControl(form.get());
    for (TWinControl* w :
         {static_cast<TWinControl*>(plain), static_cast<TWinControl*>(keeper), static_cast<TWinControl*>(last)})
        w->SetParent(form.get());
    uint16_t seen = 0;
    keeper->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen = key; };
    plain->SetFocus();
    pt::Key(*form, VK_RIGHT);
    EXPECT_TRUE(keeper->Focused());
    pt::Key(*form, VK_RIGHT);
    EXPECT_TRUE(keeper->Focused());
    EXPECT_EQ(seen, VK_RIGHT);
}

TEST(Focus, APressElsewhereSendsCancelModeToTheFocusedControl)
{
    TScene s;
    std::vector<uint32_t> cancels; // LParam: the pressed control's window
    s.Other->WindowProc = [&](TMessage& m) {
        if (m.Msg == CM_CANCELMODE)
            cancels.push_back(m.LParam);
        s.Other->WndProc(m);
    };
    s.Other->SetFocus();
    pt::Click(*s.Panel, {1, 1});
    pt::Click(*s.Shape, {1, 1}); // windowless: its parent's window
    pt::Click(*s.Panel, {1, 1}, mbRight);
    EXPECT_EQ(cancels, (std::vector<uint32_t>{s.Panel->GetHandle(), s.Panel->GetHandle()}));
    // cancels is declared after the scene and so destroyed before it. The new procedure no longer
    // refers to it, which keeps messages sent during teardown from touching a dead vector.
    s.Other->WindowProc = [&](TMessage& m) { s.Other->WndProc(m); };
}

TEST(Focus, HidingOrDisablingGivesUpFocusAndCapture)
{
    TScene s;
    s.Other->SetFocus();
    s.Other->SetVisible(false);
    EXPECT_EQ(s.Form->GetActiveControl(), nullptr);
    s.Panel->SetFocus();
    pt::MouseDown(*s.Shape, {1, 1});
    EXPECT_TRUE(s.Shape->GetMouseCapture());
    s.Panel->SetEnabled(false); // the shape lives inside it
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(s.Form->GetActiveControl(), nullptr);
}

TEST(MouseRouting, TheWheelGoesUpToTheFirstControlThatUsesIt)
{
    TScene s;
    std::vector<std::string> used;
    s.Panel->OnMouseWheel = [&](TObject* sender, TShiftState shift, int32_t delta, TPoint at, bool& handled) {
        used.push_back(dynamic_cast<TComponent*>(sender)->GetName() + " " + std::to_string(delta) + " " +
                       Coords(at.X, at.Y) + (shift & ssCtrl ? " ctrl" : ""));
        handled = true;
    };
    // Shape has no wheel handler, so the event climbs to the panel, and setting handled ends the
    // climb there. The point is 2,3 plus Shape's 20,20 plus the panel's 10,10, with the form at
    // the screen's origin.
    pt::Wheel(*s.Shape, {2, 3}, -120, ssCtrl);
    EXPECT_EQ(used, std::vector<std::string>{"Panel -120 32,33 ctrl"}); // the point is in screen pixels
}

TEST(Painting, InvalidateQueuesAndRepaintPaintsNow)
{
    TScene s;
    pt::TSnapshotOnFailure snapshot(*s.Form);
    EXPECT_EQ(pt::PixelAt(*s.Panel, 1, 1), clRed);
    EXPECT_EQ(pt::PixelAt(*s.Shape, 0, 0), clBlue);
    EXPECT_EQ(pt::ShownPixelAt(*s.Form, 160, 20), clLime);

    int before = s.Other->Paints;
    s.Other->SetColor(clYellow); // invalidates
    // Until the loop runs, neither the count nor the pixel changes; SetColor just marks the area.
    // One pump then gives exactly one paint.
    EXPECT_EQ(s.Other->Paints, before);
    EXPECT_EQ(pt::PixelAt(*s.Other, 1, 1), clLime);
    pt::PumpUntilIdle();
    EXPECT_EQ(s.Other->Paints, before + 1);
    EXPECT_EQ(pt::PixelAt(*s.Other, 1, 1), clYellow);
    EXPECT_EQ(pt::ShownPixelAt(*s.Form, 151, 11), clYellow);

    s.Shape->GetCanvas().SetPixels(2, 2, clBlack); // drawing outside a paint
    EXPECT_EQ(s.Shape->GetCanvas().GetPixels(2, 2), clBlack);
    // Paints before it returns: no pump follows, yet the black pixel is gone from the control and
    // from what the window shows.
    s.Shape->Repaint();
    EXPECT_EQ(pt::PixelAt(*s.Shape, 2, 2), clBlue);
    EXPECT_EQ(pt::ShownPixelAt(*s.Form, 10 + 20 + 2, 10 + 20 + 2), clBlue);
}

TEST(Painting, ControlsAreClippedToTheirParentAndEraseUnlessTheyErase)
{
    struct TNoErase : public TCustomControl {
        using TCustomControl::TCustomControl;
        // A result of 1 claims the background is erased though nothing is drawn, so the form's
        // white shows through at 65,65 in place of red.
        void WMEraseBkgnd(TMessage& m) override { m.Result = 1; }
    };
    auto form = pt::CreateForm(100, 100);
    form->SetColor(clWhite);
    auto* box = new TCustomControl(form.get());
    box->SetParent(form.get());
    box->SetBounds(10, 10, 30, 30);
    box->SetColor(clNavy);
    auto* inner = new TCustomControl(form.get());
    inner->SetParent(box);
    // In form pixels the box covers 10 to 40 and inner would cover 30 to 70. So 35,35 lies in both
    // and is maroon, while 45,45 lies in inner alone and is cut off.
    inner->SetBounds(20, 20, 40, 40); // reaches past the box
    inner->SetColor(clMaroon);
    auto* keep = new TNoErase(form.get());
    keep->SetParent(form.get());
    keep->SetBounds(60, 60, 10, 10);
    keep->SetColor(clRed);
    pt::PumpUntilIdle();
    EXPECT_EQ(pt::PixelAt(*form, 5, 5), clWhite);
    EXPECT_EQ(pt::PixelAt(*form, 15, 15), clNavy);
    EXPECT_EQ(pt::PixelAt(*form, 35, 35), clMaroon);
    EXPECT_EQ(pt::PixelAt(*form, 45, 45), clWhite); // clipped by the box
    EXPECT_EQ(pt::PixelAt(*form, 65, 65), clWhite); // not erased in its own colour
}

TEST(Painting, InvalidateRectRepaintsOnlyItsPartAndMayLeaveTheBackground)
{
    TScene s;
    std::vector<uint32_t> erases;
    s.Other->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_ERASEBKGND)
            erases.push_back(m.Msg);
        s.Other->WndProc(m);
    };
    s.Other->Paints = 0;
    s.Other->GetCanvas().SetPixels(1, 1, clBlack);
    s.Other->GetCanvas().SetPixels(50, 40, clBlack);
    TRect part = Rect(0, 0, 10, 10);
    // The last argument says whether to erase. With false no WM_ERASEBKGND is sent, and 1,1 turns
    // lime because Paint fills it. Paint fills the whole client area each time, but the output is
    // clipped to the part, so the mark at 50,40 survives.
    EXPECT_TRUE(InvalidateRect(s.Other->GetHandle(), &part, false));
    pt::PumpUntilIdle();
    EXPECT_EQ(s.Other->Paints, 1);
    EXPECT_TRUE(erases.empty());
    EXPECT_EQ(pt::PixelAt(*s.Other, 1, 1), clLime); // repainted
    EXPECT_EQ(pt::PixelAt(*s.Other, 50, 40), clBlack); // outside the part: left alone
    InvalidateRect(s.Other->GetHandle(), nullptr, true);
    pt::PumpUntilIdle();
    EXPECT_EQ(erases, std::vector<uint32_t>{WM_ERASEBKGND});
    EXPECT_EQ(pt::PixelAt(*s.Other, 50, 40), clLime);
    s.Other->WindowProc = [&](TMessage& m) { s.Other->WndProc(m); };
    s.Other->SetVisible(false);
    EXPECT_FALSE(InvalidateRect(s.Other->GetHandle(), nullptr, true));
}

TEST(ParentColorAndFont, ChangesReachChildrenThatFollowTheirParent)
{
    auto form = pt::CreateForm();
    auto* follower = new TCustomControl(form.get());
    auto* own = new TCustomControl(form.get());
    follower->SetParentColor(true);
    follower->SetParent(form.get());
    own->SetParent(form.get());
    // Setting a colour ends the following of the parent's colour but not of its font, so own still
    // takes size 12 below.
    own->SetColor(clLime);
    std::vector<uint32_t> seen;
    auto saved = follower->WindowProc;
    follower->WindowProc = [&](TMessage& m) {
        if (m.Msg == CM_FONTCHANGED || m.Msg == CM_COLORCHANGED)
            seen.push_back(m.Msg);
        saved(m);
    };
    form->SetColor(clTeal);
    form->GetFont().SetSize(12);
    EXPECT_EQ(follower->GetColor(), clTeal);
    EXPECT_TRUE(follower->GetParentColor());
    EXPECT_EQ(own->GetColor(), clLime);
    EXPECT_EQ(follower->GetFont().GetSize(), 12);
    EXPECT_EQ(own->GetFont().GetSize(), 12);
    EXPECT_EQ(seen, (std::vector<uint32_t>{CM_COLORCHANGED, CM_FONTCHANGED}));

    // Changing the font itself switches ParentFont off. From then on the form's size 7 does not
    // reach own, which keeps 12.
    own->GetFont().SetName("Arial");
    EXPECT_FALSE(own->GetParentFont());
    form->GetFont().SetSize(7);
    EXPECT_EQ(own->GetFont().GetSize(), 12);
    follower->WindowProc = saved;
}

TEST(Layout, ClientAlignedChildFollowsResizesWhichSendWMSize)
{
    auto form = pt::CreateForm(200, 100);
    auto* client = new TCustomControl(form.get());
    client->SetParent(form.get());
    client->SetAlign(alClient);
    auto* top = new TCustomControl(form.get());
    top->SetHeight(20);
    top->SetParent(form.get());
    top->SetAlign(alTop);
    std::vector<uint32_t> sizes;
    auto saved = client->WindowProc;
    client->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_SIZE)
            sizes.push_back(m.LParam);
        saved(m);
    };
    pt::Resize(*form, 300, 150);
    EXPECT_EQ(form->GetClientWidth(), 300);
    EXPECT_EQ(form->GetSurface().Width, 300);
    EXPECT_EQ(client->GetBoundsRect(), Rect(0, 20, 300, 150));
    EXPECT_EQ(top->GetBoundsRect(), Rect(0, 0, 300, 20));
    ASSERT_FALSE(sizes.empty());
    // WM_SIZE packs the width into the low word and the height into the high word: 300 and 150 -
    // 20 = 130. Resizing may send more than one, so the last is compared.
    EXPECT_EQ(sizes.back(), MakeLong(300, 130));
    TPoint screen = client->ClientToScreen({5, 5});
    EXPECT_EQ(screen, (TPoint{form->GetLeft() + 5, form->GetTop() + 25}));
    EXPECT_EQ(client->ScreenToClient(screen), (TPoint{5, 5}));
    client->WindowProc = saved;
}

TEST(Exceptions, AHandlerThatThrowsGoesToOnExceptionAndTheLoopGoesOn)
{
    TScene s;
    std::vector<std::string> reported;
    Application->OnException = [&](TObject* sender, const std::exception& e) {
        reported.push_back(dynamic_cast<TComponent*>(sender)->GetName() + ": " + e.what());
    };
    int clicks = 0;
    // Throws on the first click alone. The second click shows that messages are still delivered
    // after the exception.
    s.Other->OnClick = [&](TObject*) {
        if (++clicks == 1)
            throw EListError("List index out of bounds (5)");
    };
    // The sender handed to OnException is the form and not the control whose handler threw, so the
    // form needs a name for the report.
    s.Form->SetName("Main");
    pt::Click(*s.Other, {5, 5});
    pt::Click(*s.Other, {5, 5});
    // Application is global and the handler refers to the local vector, so it has to go before the
    // test ends.
    Application->OnException = nullptr;
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(reported, std::vector<std::string>{"Main: List index out of bounds (5)"});
}

TEST(Forms, CloseHidesOrFreesAsOnCloseDecides)
{
    pt::Headless();
    // Made without an owner and not deleted here: the last close, with caFree, frees it. After
    // that only the saved handle h may be used.
    auto* form = new TForm(nullptr);
    form->Show();
    HWND h = form->GetHandle();
    ASSERT_NE(pt::Headless().FindWindow(h), nullptr);
    EXPECT_TRUE(pt::Headless().FindWindow(h)->Visible);
    form->SetCaption("Tiles");
    EXPECT_EQ(pt::Headless().FindWindow(h)->Caption, "Tiles");
    form->Close();
    EXPECT_FALSE(form->GetVisible());
    form->Show();
    form->OnCloseQuery = [](TObject*, bool& can) { can = false; };
    form->Perform(WM_CLOSE);
    EXPECT_TRUE(form->GetVisible());
    form->OnCloseQuery = nullptr;
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    TInputEvent close;
    close.Kind = ikClose;
    close.Window = h;
    pt::Headless().Inject(close);
    pt::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(pt::Headless().FindWindow(h), nullptr);
}

TEST(System, MetricsAndScreen)
{
    pt::Headless();
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Screen->GetWidth());
    EXPECT_EQ(Screen->GetHeight(), pt::Headless().ScreenRect.Height());
    EXPECT_EQ(GetSystemMetrics(12345), 0);
    EXPECT_EQ(Screen->GetCursors(crDefault), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(Screen->CursorKind(Screen->GetCursors(crIBeam)), ckIBeam);
}

TEST(System, TheTickCountComesFromASourceWhileOneIsSet)
{
    auto form = pt::CreateForm();
    {
        pt::TFakeClock clock(0xFFFFFF00u); // near the wrap, where a clock of 32 bits goes round
        EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
        // 0xFFFFFF00 + 0x200 is 0x100000100, and the low 32 bits are 0x100.
        clock.Advance(0x200);
        EXPECT_EQ(GetTickCount(), 0x100u);
        PostMessage(form->GetHandle(), WM_USER, 0, 0);
        TMsg posted;
        ASSERT_TRUE(PeekMessage(posted, form->GetHandle(), WM_USER, WM_USER, PM_REMOVE));
        EXPECT_EQ(posted.time, 0x100u) << "a posted message is stamped with the tick count";
    }
    // The fake clock is gone with its block. The unsigned difference stays right across a wrap,
    // and a clock that stepped back would give a huge value and fail.
    const uint32_t first = GetTickCount(), second = GetTickCount();
    EXPECT_LE(second - first, 1000u) << "back on the system's clock, which goes forward";
}

namespace {

// A window made with styles of its own, which counts the windows it made and floats itself on
// the desktop once it has one.
class TStyledWindow : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int32_t Made = 0;

protected:
    void CreateParams(TCreateParams& Params) override
    {
        // The base fills in the defaults first. Style and the class style are added to with |=,
        // whereas ExStyle replaces whatever the base put there.
        TCustomControl::CreateParams(Params);
        Params.Style |= WS_BORDER;
        Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        Params.WindowClass.style |= CS_SAVEBITS;
    }
    void CreateWnd() override
    {
        TCustomControl::CreateWnd();
        ++Made;
        // Qualified, since plain SetParent would find the control's member function. Parent 0 is
        // the desktop.
        platform::SetParent(GetHandle(), 0);
    }
};

} // namespace

TEST(CreateWnd, TheWindowIsMadeOnceWithTheStylesCreateParamsAsksFor)
{
    auto form = pt::CreateForm();
    auto* styled = new TStyledWindow(form.get());
    styled->SetParent(form.get());
    EXPECT_FALSE(styled->HandleAllocated());
    EXPECT_EQ(styled->GetCreateParams().Style, 0u);

    const HWND handle = styled->GetHandle();
    EXPECT_EQ(styled->Made, 1);
    EXPECT_EQ(styled->GetHandle(), handle);
    EXPECT_EQ(styled->Made, 1) << "the window is made once";
    // WS_CHILD was put in by the base class because the form was still the parent then; the move
    // to the desktop came afterwards in CreateWnd.
    EXPECT_EQ(styled->GetCreateParams().Style, WS_CHILD | WS_BORDER);
    EXPECT_EQ(styled->GetCreateParams().ExStyle, 0x88u);
    EXPECT_EQ(styled->GetCreateParams().WindowClass.style, 0x800u);
    EXPECT_NE(dynamic_cast<TPopupWindow*>(styled->GetParent()), nullptr) << "CreateWnd floated the new window";

    // Controls made without a parent, and forms, are no child windows.
    TCustomControl loose(nullptr);
    loose.GetHandle();
    EXPECT_EQ(loose.GetCreateParams().Style, 0u);
    EXPECT_EQ(form->GetCreateParams().Style, 0u);
}
