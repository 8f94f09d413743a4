/*
 * Drives controls in tests as a user would and reads back what they drew. The input helpers fill a
 * TInputEvent, inject it into the headless backend and pump the application's loop, so handlers
 * and paints have run before they return. The pixel readers then look at the form's surface or at
 * what the backend was last shown. The input helpers depend on the application's single backend,
 * so no other backend may have started first.
 */
#include <platform/base/Exception.h>
#include <platform/graphics/Png.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Application.h>
#include <platform/ui/Screen.h>
#include <platform/ui/System.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace platform::testing {

namespace {

// Adds the control's surface origin and its client corner to P: an origin of (10, 20), a corner at
// (2, 2) and P (5, 5) give (17, 27).
TPoint FormPoint(TControl& Control, TPoint P)
{
    TPoint o = Control.GetSurfaceOrigin();
    TPoint c = Control.GetClientRect().TopLeft();
    return {o.X + c.X + P.X, o.Y + c.Y + P.Y};
}

TCustomForm& FormOf(TControl& Control)
{
    TCustomForm* form = Control.GetParentForm();
    if (!form)
        throw EInvalidOperation(Control.ClassName() + " '" + Control.GetName() + "' is not on a form");
    return *form;
}

void InjectMouse(TControl& Control, TInputKind Kind, TPoint P, TMouseButton Button, TShiftState Shift,
                 int32_t Clicks = 1, int32_t Delta = 0)
{
    TInputEvent e;
    e.Kind = Kind;
    e.Window = FormOf(Control).GetHandle();
    e.Pos = FormPoint(Control, P);
    e.Button = Button;
    e.Shift = Shift;
    e.Clicks = Clicks;
    e.WheelDelta = Delta;
    Headless().Inject(e);
    PumpUntilIdle();
}

TShiftState ButtonShift(TMouseButton b) { return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle; }

} // namespace

// The name must be set before GetBackend, which creates the backend on first use. SetBackendName
// throws if a backend of another name is already running, and the cast throws std::bad_cast rather
// than return a wrong type.
THeadlessBackend& Headless()
{
    Application->SetBackendName("headless");
    return dynamic_cast<THeadlessBackend&>(Application->GetBackend());
}

std::unique_ptr<TForm> CreateForm(int32_t Width, int32_t Height)
{
    Headless();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, Width, Height);
    form->Show();
    PumpUntilIdle();
    return form;
}

void MouseMove(TControl& Control, TPoint P, TShiftState Shift) { InjectMouse(Control, ikMouseMove, P, mbLeft, Shift); }

void MouseDown(TControl& Control, TPoint P, TMouseButton Button, TShiftState Shift, int32_t Clicks)
{
    InjectMouse(Control, ikMouseDown, P, Button, Shift, Clicks);
}

void MouseUp(TControl& Control, TPoint P, TMouseButton Button, TShiftState Shift)
{
    // An event's Shift is the state before its change, so a release must still show its own button
    // as held.
    InjectMouse(Control, ikMouseUp, P, Button, Shift | ButtonShift(Button));
}

void Click(TControl& Control, TPoint P, TMouseButton Button, TShiftState Shift)
{
    MouseMove(Control, P, Shift);
    MouseDown(Control, P, Button, Shift);
    MouseUp(Control, P, Button, Shift);
}

void DoubleClick(TControl& Control, TPoint P)
{
    Click(Control, P);
    MouseDown(Control, P, mbLeft, 0, 2);
    MouseUp(Control, P, mbLeft, 0);
}

void Drag(TControl& Control, TPoint From, TPoint To, int32_t Steps, TMouseButton Button)
{
    MouseMove(Control, From);
    MouseDown(Control, From, Button);
    Steps = std::max(Steps, 1);
    for (int32_t i = 1; i <= Steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on To: going from 0 to 10
        // in 4 steps visits 2, 5, 7 and 10.
        TPoint p{From.X + (To.X - From.X) * i / Steps, From.Y + (To.Y - From.Y) * i / Steps};
        MouseMove(Control, p, ButtonShift(Button));
    }
    MouseUp(Control, To, Button);
}

void Wheel(TControl& Control, TPoint P, int32_t Delta, TShiftState Shift)
{
    InjectMouse(Control, ikMouseWheel, P, mbLeft, Shift, 1, Delta);
}

void Key(TCustomForm& Form, uint16_t VirtualKey, TShiftState Shift, uint32_t Char)
{
    TInputEvent e;
    e.Window = Form.GetHandle();
    e.Shift = Shift;
    e.Key = VirtualKey;
    e.Kind = ikKeyDown;
    e.Char = Char;
    Headless().Inject(e);
    e.Kind = ikKeyUp;
    e.Char = 0;
    Headless().Inject(e);
    PumpUntilIdle();
}

void TypeText(TCustomForm& Form, const std::string& Text)
{
    for (char c : Text) {
        TInputEvent e;
        e.Kind = ikChar;
        e.Window = Form.GetHandle();
        // The cast to uint8_t stops sign extension where char is signed: byte 0xE9 would otherwise
        // arrive as 0xFFFFFFE9.
        e.Char = static_cast<uint8_t>(c);
        Headless().Inject(e);
    }
    PumpUntilIdle();
}

void Resize(TCustomForm& Form, int32_t Width, int32_t Height)
{
    TInputEvent e;
    e.Kind = ikResize;
    e.Window = Form.GetHandle();
    e.Size = {Width, Height};
    Headless().Inject(e);
    PumpUntilIdle();
}

// The loop stops at once while the application is terminated, so a test that ended it must call
// ResetTerminated before pumping again.
void PumpUntilIdle() { Application->ProcessMessages(); }

void WhenWaiting(std::function<void(TCustomForm& Active)> Respond)
{
    Headless().OnWait = [Respond] {
        Headless().OnWait = nullptr;
        if (TCustomForm* form = Screen->GetActiveForm())
            Respond(*form);
    };
}

TFakeClock::TFakeClock() : TFakeClock(GetTickCount()) {}

TFakeClock::TFakeClock(uint32_t Start) : Now(Start)
{
    // The source reads Now through this, so the clock must stay at one address, and its destructor
    // must take the source away.
    SetTickCountSource([this] { return Now; });
}

TFakeClock::~TFakeClock() { SetTickCountSource(nullptr); }

void TFakeClock::Advance(uint32_t Milliseconds)
{
    // The clock jumps in one go: wake-ups that fall due on the way run afterwards and see the
    // final time.
    Now += Milliseconds;
    PumpUntilIdle();
}

TColor PixelAt(TControl& Control, int32_t X, int32_t Y)
{
    const TSurface& s = FormOf(Control).GetSurface();
    TPoint p = FormPoint(Control, {X, Y});
    if (!s.BoundsRect().Contains(p))
        return CLR_INVALID;
    return PixelToColor(s.Row(p.Y)[p.X]);
}

TSize TextSize(const TControl& Control, const std::string& Text)
{
    TCanvas measure;
    measure.Font.Assign(Control.GetFont());
    return measure.TextExtent(Text);
}

TRect InkBounds(TControl& Control, const TRect& Area, TColor Background)
{
    const TColor background = ColorToRGB(Background);
    TRect box;
    bool any = false;
    for (int32_t y = Area.Top; y < Area.Bottom; ++y)
        for (int32_t x = Area.Left; x < Area.Right; ++x) {
            if (PixelAt(Control, x, y) == background)
                continue;
            // The first hit sets the box and later ones only widen it. Right and bottom are
            // exclusive, so a lone pixel at (3, 4) gives {3, 4, 4, 5}.
            box = any ? TRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                              std::max(box.Bottom, y + 1)}
                      : TRect{x, y, x + 1, y + 1};
            any = true;
        }
    return box;
}

TColor ShownPixelAt(TCustomForm& Form, int32_t X, int32_t Y)
{
    const THeadlessBackend::TWindow* w = Headless().FindWindow(Form.GetHandle());
    if (!w || !w->Shown.BoundsRect().Contains({X, Y}))
        return CLR_INVALID;
    return PixelToColor(w->Shown.Row(Y)[X]);
}

std::string SaveFormPng(TCustomForm& Form, const std::string& Name)
{
    const char* dir = std::getenv("PLATFORM_TEST_OUTPUT");
    std::string path = (dir && *dir ? std::string(dir) + "/" : std::string()) + Name + ".png";
    SaveSurfaceToPng(Form.GetSurface(), path);
    return path;
}

// The guard holds only a reference, so declare it after the form: it is then destroyed first,
// while the surface can still be saved.
TSnapshotOnFailure::~TSnapshotOnFailure()
{
    if (!::testing::Test::HasFailure())
        return;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "failed-test";
    // Parameterized test names contain slashes, which a path would take for directories:
    // Sizes/Paint.Draws/0 becomes Sizes_Paint.Draws_0.
    for (char& ch : name)
        if (ch == '/')
            ch = '_';
    std::string path = SaveFormPng(Form, name);
    std::fprintf(stderr, "saved the form as %s\n", path.c_str());
}

} // namespace platform::testing
