// TCustomForm / TForm: a top-level window with a caption. It owns the 32-bit surface all of its
// controls draw into, remembers what needs painting, keeps the focused control, does Tab and
// arrow navigation, and routes the backend's input for its window to the right control.
#pragma once

#include <platform/graphics/Surface.h>
#include <platform/ui/Backend.h>
#include <platform/ui/WinControl.h>

#include <functional>

namespace platform {

class TMainMenu;

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// How a modal form ended: the button ids of message boxes (mrOk = IDOK, ...), mrNone while open.
using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

class TCustomForm : public TWinControl {
public:
    // Created hidden, 320 x 240, in clBtnFace; an owner (usually Application) frees it.
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Makes the form visible (creating its native window) and paints it.
    void ShowForm() { SetVisible(true); }
    // Asks OnCloseQuery, then OnClose decides: caHide hides (the default), caFree frees the
    // form once the current message is done, caNone keeps it. Closing the main form ends
    // the application. A modal form ends with mrCancel instead.
    void Close();

    // Shows the form and runs the message loop (paints, posted and sent messages, broadcasts go
    // on) with every other form disabled, until ModalResult is set and OnCloseQuery and OnClose
    // (caNone keeps it open) let it close, or the application terminates (mrCancel). Then hides
    // the form and returns ModalResult. Raises EInvalidOperation for a shown, disabled or
    // already modal form. Open pop-ups and menus close first.
    virtual TModalResult ShowModal();
    bool IsModal() const { return Modal; }
    // While modal: setting a value other than mrNone ends ShowModal.
    TModalResult ModalResult = mrNone;

    bool IsTopLevelWindow() const override { return GetParent() == nullptr; }
    bool GetShowing() const override;

    // The menu bar drawn across the top of the form, above its client area (nullptr: none).
    // The form is told when the menu is freed.
    TMainMenu* GetMenu() const { return Menu; }
    void SetMenu(TMainMenu* Value);
    // Below the menu bar when the form has one.
    TRect GetClientRect() const override;

    // The control with the keyboard focus on this form, nullptr for none.
    TWinControl* GetActiveControl() const { return ActiveControl; }
    // Moves the focus: the old control gets WM_KILLFOCUS, the new one WM_SETFOCUS.
    void SetActiveControl(TWinControl* Control);
    // Tab navigation: focuses the next (or previous) tab stop after the active control.
    void SelectNext(bool GoForward);

    // Draws on the form's own client area, as a control's canvas does; its handle is the form's
    // device context (and its ColorDepth the depth that GetNearestColor rounds to).
    TCanvas& GetCanvas() { return ControlCanvas(); }

    // The screen pixel of a point of the surface (the window's client area).
    TPoint SurfaceToScreen(TPoint P) const { return {GetLeft() + P.X, GetTop() + P.Y}; }
    // The pixels of the window (client size); every control of the form draws here.
    TSurface& GetSurface() { return Surface; }
    const TSurface& GetSurface() const { return Surface; }
    // Queues a paint of R (surface pixels); without Erase the controls there get no
    // WM_ERASEBKGND (unless another queued paint of the same round asks for it).
    void InvalidateSurfaceRect(const TRect& R, bool Erase = true);
    bool PaintPending() const { return !Dirty.IsEmpty(); }
    // Paints what was queued, then shows the surface.
    void PaintPendingNow();
    // Marks drawing outside a paint, to be shown on screen by the message loop.
    void SurfaceChanged() { NeedsPresent = true; }
    // Shows the changed surface on the native window.
    void PresentNow();

    // Forgets Control (and its children) as the focused control: it leaves the form.
    void ControlRemoved(TControl& Control);
    // Routes one input event of this form's window to its controls.
    virtual void HandleInput(const TInputEvent& Event);

    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

    void Dispatch(TMessage& Message) override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

protected:
    // Makes the native window when the form is first shown: an ordinary, framed one.
    virtual void CreateNativeWindow(TBackend& Backend);
    void SizeChanged() override;
    void CMVisibleChanged(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void PaintWindow(TCanvas& Canvas) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void CMDialogKey(TMessage& Message);

private:
    void EnsureNativeWindow();
    void MenuBarChanged();
    // OnCloseQuery and OnClose: the action they chose, caNone when the form stays.
    TCloseAction AskClose();
    void DestroyNativeWindow();
    void RouteMouse(const TInputEvent& Event);
    void RouteKey(const TInputEvent& Event);
    TControl* MouseTarget(TPoint FormPoint) const;
    void SendMouseMessage(TControl& Target, uint32_t Msg, uint32_t Keys, TPoint FormPoint, uint32_t Extra = 0);
    void UpdateCursor(TControl* Control);

    TSurface Surface;
    TRect Dirty;
    bool DirtyErase = false;
    bool NeedsPresent = false;
    bool NativeCreated = false;
    TWinControl* ActiveControl = nullptr;
    TMainMenu* Menu = nullptr;
    bool Modal = false;
};

class TForm : public TCustomForm {
public:
    static const TClassInfo ClassInfo; // registered, so a stream can make forms by name
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

} // namespace platform
