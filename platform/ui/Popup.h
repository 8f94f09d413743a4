// Top-level pop-ups: windows that float above the form they belong to (a combo box's list, a
// menu, a list a grid drops down) without ever taking the activation, positioned in screen
// pixels. While one is open it sees the application's input first, so that a press outside it
// or Escape closes it. Also the classic window calls that float a control on the desktop.
#pragma once

#include <platform/ui/Form.h>

namespace platform {

// Sees the input events of every window of the application before the window routes them,
// while it is installed (an open pop-up, the menu loop). The latest installed sees them first.
class IInputPreview {
public:
    virtual ~IInputPreview() = default;
    // Window is the form the event arrived at. True when the event was used and goes no further.
    virtual bool PreviewInput(TCustomForm& Window, const TInputEvent& Event) = 0;
    // Ends whatever installed the preview (its pop-up closes): a modal form is starting.
    virtual void CancelPreview() = 0;
};

// A preview is installed at most once; removing one that is not installed does nothing.
void InstallInputPreview(IInputPreview& Preview);
void RemoveInputPreview(IInputPreview& Preview);
// Offers Event to the installed previews, latest first; true when one took it.
bool PreviewInput(TCustomForm& Window, const TInputEvent& Event);
// Cancels every installed preview, latest first.
void CancelInputPreviews();

class TPopupWindow : public TCustomForm, public IInputPreview {
public:
    // Hidden; AOwner frees it. Its client area starts at the window's corner.
    explicit TPopupWindow(TComponent* AOwner);
    ~TPopupWindow() override;

    // The control the pop-up belongs to (nullptr for none): presses on it leave the pop-up
    // open, a dismissal tells it with CM_CANCELMODE, and its form is the one the pop-up floats
    // above. Forgotten when it is destroyed.
    TControl* GetOpener() const { return Opener; }
    void SetOpener(TControl* Value);
    // The form the pop-up belongs to: the opener's, else the active form (nullptr for none).
    TCustomForm* GetOwnerForm() const;

    // Shows the pop-up with its top-left corner at ScreenPoint, above every window; the active
    // form stays active and keeps the keyboard.
    void Popup(TPoint ScreenPoint);

    // While the pop-up is shown: a press on any other window that is not on the opener
    // dismisses it (and is used up), and so does Escape.
    bool PreviewInput(TCustomForm& Window, const TInputEvent& Event) override;
    void CancelPreview() override { Dismiss(0); }

protected:
    // Closes the pop-up for a press outside (Cause: the window pressed) or a key (Cause 0): the
    // capture window gets WM_CANCELMODE, the opener CM_CANCELMODE with Cause in LParam, and the
    // pop-up is hidden if the opener left it shown.
    virtual void Dismiss(HWND Cause);
    // The screen rectangle of the opener on Window, empty when it is not there.
    TRect OpenerRectOn(const TCustomForm& Window) const;

    void CreateNativeWindow(TBackend& Backend) override;
    // Keys typed while the pointer is over a pop-up belong to the form it floats above, a pop-up
    // never becomes the active form, and only the program moves it.
    void HandleInput(const TInputEvent& Event) override;
    void CMVisibleChanged(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TControl* Opener = nullptr;
};

// SetWindowPos flags and z-order places.
constexpr uint32_t SWP_NOSIZE = 0x0001;
constexpr uint32_t SWP_NOMOVE = 0x0002;
constexpr uint32_t SWP_NOZORDER = 0x0004;
constexpr uint32_t SWP_NOACTIVATE = 0x0010;
constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr uint32_t SWP_HIDEWINDOW = 0x0080;
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;
constexpr HWND HWND_TOPMOST = 0xFFFFFFFF;
constexpr HWND HWND_NOTOPMOST = 0xFFFFFFFE;

// Moves the window of Child under NewParent and returns the handle of its former parent (0 for
// none or an unknown Child). NewParent 0 floats a windowed child on the desktop: it moves into
// a hidden pop-up of its own (owned by it, its former parent becoming the opener) and is shown,
// moved and hidden from then on with SetWindowPos in screen pixels.
HWND SetParent(HWND Child, HWND NewParent);
// Moves (X, Y: parent client pixels, screen pixels for a form or a floating control), sizes
// (cx, cy), restacks (InsertAfter HWND_TOP / HWND_TOPMOST to the front, HWND_BOTTOM to the
// back) and shows or hides a window, as Flags allow. A floating control's pop-up takes its
// size. SWP_NOACTIVATE keeps the active form. False for an unknown handle.
bool SetWindowPos(HWND hWnd, HWND InsertAfter, int32_t X, int32_t Y, int32_t cx, int32_t cy, uint32_t Flags);

} // namespace platform
