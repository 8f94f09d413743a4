// Helpers for tests of controls: forms on the headless backend, input injected at a control's
// client coordinates through the same path a real window system uses, pumping the message loop
// until it is idle, reading pixels back, and a PNG of a form when a test has failed.
#pragma once

#include <platform/ui/Form.h>
#include <platform/ui/HeadlessBackend.h>

#include <functional>
#include <memory>
#include <string>

namespace platform::testing {

// The headless backend of this process, started (as the application's backend) on first use.
THeadlessBackend& Headless();

// A shown form with a client area of Width x Height pixels, painted and idle.
std::unique_ptr<TForm> CreateForm(int32_t Width = 320, int32_t Height = 240);

// Mouse input at P, in client pixels of Control. Shift is the state before the event (a
// button's own bit is added for a press and removed for a release). Each call pumps the loop.
void MouseMove(TControl& Control, TPoint P, TShiftState Shift = 0);
void MouseDown(TControl& Control, TPoint P, TMouseButton Button = mbLeft, TShiftState Shift = 0, int32_t Clicks = 1);
void MouseUp(TControl& Control, TPoint P, TMouseButton Button = mbLeft, TShiftState Shift = 0);
// Move there, press and release.
void Click(TControl& Control, TPoint P, TMouseButton Button = mbLeft, TShiftState Shift = 0);
// Two clicks, the second reported as the second press of a double click.
void DoubleClick(TControl& Control, TPoint P);
// Press at From, move in Steps even steps to To with the button held, release at To.
void Drag(TControl& Control, TPoint From, TPoint To, int32_t Steps = 4, TMouseButton Button = mbLeft);
void Wheel(TControl& Control, TPoint P, int32_t Delta, TShiftState Shift = 0);
// A key pressed and released on Form's window (its focused control gets it); Char is the
// character the key types, 0 for none.
void Key(TCustomForm& Form, uint16_t VirtualKey, TShiftState Shift = 0, uint32_t Char = 0);
// Text arriving through the window system's text input (as an input method or SDL delivers it):
// one ikChar event per character, going to Form's focused control as WM_CHAR.
void TypeText(TCustomForm& Form, const std::string& Text);
// The window system resizes the form's client area.
void Resize(TCustomForm& Form, int32_t Width, int32_t Height);
// Handles every waiting event, message and paint.
void PumpUntilIdle();
// Runs Respond once, the next time the loop waits for input with none queued: inside a modal
// form's loop (ShowModal, a message box), with that form shown, painted and active. Respond
// plays the user on it (Key, Click); the modal loop then goes on.
void WhenWaiting(std::function<void(TCustomForm& Active)> Respond);

// While it lives, GetTickCount stands still except when Advance moves it on, so what the loop
// does after a pause (hints) happens when the test says and never by itself.
class TFakeClock {
public:
    TFakeClock(); // starts at the system clock's present time
    explicit TFakeClock(uint32_t Start);
    ~TFakeClock();
    TFakeClock(const TFakeClock&) = delete;
    TFakeClock& operator=(const TFakeClock&) = delete;
    // Moves the clock on by Milliseconds, then handles what became due and everything else.
    void Advance(uint32_t Milliseconds);

private:
    uint32_t Now;
};

// The size of Text drawn in Control's font (TextExtent): where tests expect captions to lie.
TSize TextSize(const TControl& Control, const std::string& Text);

// The colour at (X, Y) of Control's client area on its form's surface.
TColor PixelAt(TControl& Control, int32_t X, int32_t Y);
// The smallest rectangle (client pixels of Control) holding every pixel of Area whose colour is
// not Background: where text or a glyph was drawn. Empty when there is none.
TRect InkBounds(TControl& Control, const TRect& Area, TColor Background);
// The colour the backend last showed at (X, Y) of the form's window.
TColor ShownPixelAt(TCustomForm& Form, int32_t X, int32_t Y);

// Writes the form's surface to DIR/NAME.png (DIR: $PLATFORM_TEST_OUTPUT, else the working
// directory) and returns the path.
std::string SaveFormPng(TCustomForm& Form, const std::string& Name);

// Saves a PNG of the form, named after the running test, if the test has failed by the time
// this guard goes out of scope.
class TSnapshotOnFailure {
public:
    explicit TSnapshotOnFailure(TCustomForm& Form) : Form(Form) {}
    ~TSnapshotOnFailure();
    TSnapshotOnFailure(const TSnapshotOnFailure&) = delete;
    TSnapshotOnFailure& operator=(const TSnapshotOnFailure&) = delete;

private:
    TCustomForm& Form;
};

} // namespace platform::testing
