// TWinControl: a control with a window handle. It holds child controls (painted after it, the
// last child on top), receives the keyboard focus, and takes part in Tab navigation.
#pragma once

#include <platform/ui/Control.h>

#include <vector>

namespace platform {

// How a control wants the input method: imDontCare leaves it as it is.
enum TImeMode : uint8_t {
    imDisable,
    imClose,
    imOpen,
    imDontCare,
    imSAlpha,
    imAlpha,
    imHira,
    imSKata,
    imKata,
    imChinese,
    imSHanguel,
    imHanguel
};
using TImeName = std::string; // an input method's name, as TScreen::GetDefaultIme gives it

using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Window styles and window-class styles, as TCreateParams holds them.
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
constexpr uint32_t CS_SAVEBITS = 0x0800;

// What a windowed control's window is made with. The platform keeps the styles as the window's
// own and draws nothing for them: its controls draw their own frames, a control floated with
// SetParent(h, 0) always lies in a pop-up that stays above the other windows and never takes the
// activation (what WS_EX_TOPMOST and WS_EX_TOOLWINDOW ask for), and every window keeps its own
// pixels (what CS_SAVEBITS asks for).
struct TCreateParams {
    uint32_t Style = 0; // WS_ values
    uint32_t ExStyle = 0; // WS_EX_ values
    struct {
        uint32_t style = 0; // CS_ values
    } WindowClass;
};

class TWinControl : public TControl, public IWindowTarget {
public:
    static const TClassInfo ClassInfo; // adds TabStop (default false)
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TWinControl(TComponent* AOwner);
    // Frees every child control (whoever owns it), then releases the handle.
    ~TWinControl() override;

    // The window handle, created on first use; unique across the user's processes and valid
    // until the control is destroyed.
    HWND GetHandle();
    bool HandleAllocated() const { return Handle != 0; }
    // What the window was made with (CreateParams); all zero while it has no handle.
    const TCreateParams& GetCreateParams() const { return Params; }

    int32_t GetControlCount() const { return static_cast<int32_t>(Controls.size()); }
    // Child at index 0..ControlCount-1, bottom first; raises EListError.
    TControl* GetControl(int32_t Index) const;
    // The topmost showing, enabled child whose bounds contain P (client pixels), or nullptr.
    TControl* ControlAtPos(TPoint P) const;
    bool ContainsControl(const TControl* Control) const; // a child at any depth

    bool CanFocus() const; // this and every parent are visible and enabled, on a form
    bool Focused() const; // this is its form's focused control
    // Gives this control the keyboard focus; raises EInvalidOperation when it cannot take it.
    virtual void SetFocus();
    bool TabStop = false;
    // The input method for text typed into this control (stored; the backends run none).
    TImeMode ImeMode = imDontCare;
    TImeName ImeName;
    int32_t GetTabOrder() const;
    void SetTabOrder(int32_t Value);
    // The control after (or before) Current in tab order, wrapping, that can take the focus:
    // children and their children in turn (a container before what it holds), with CheckParent
    // only this control's own children, with CheckTabStop only tab stops. nullptr for none.
    TWinControl* FindNextControl(TWinControl* Current, bool GoForward, bool CheckTabStop,
                                 bool CheckParent = false) const;
    // Sends Message to each child in turn, bottom first, until one sets a nonzero Result.
    void Broadcast(TMessage& Message);

    // Moves Control to the top (or the bottom) of the children's z-order.
    void SetZOrder(TControl& Control, bool Topmost);
    // Adds the child controls that Root owns, bottom first, to what the base gives.
    void GetChildren(const TGetChildProc& Proc, TComponent& Root) override;
    // Lays the aligned children out again in the client area.
    void Realign();

    bool IsTopLevelWindow() const override { return false; }
    intptr_t Perform(uint32_t Msg, uint32_t WParam = 0, uint32_t LParam = 0) override
    {
        return TControl::Perform(Msg, WParam, LParam);
    }

    void Dispatch(TMessage& Message) override;
    // The default window procedure: erases the background in Color, paints, keeps no key.
    void DefaultHandler(TMessage& Message) override;
    // Paints every showing control of this window that meets Clip (surface pixels) now;
    // Erase false sends no WM_ERASEBKGND.
    void PaintRegion(const TRect& Clip, bool Erase = true);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter; // the focus arrived
    TNotifyEvent OnExit; // the focus left

protected:
    // The styles the window is made with; the base asks for a child window (WS_CHILD) while the
    // control has a parent.
    virtual void CreateParams(TCreateParams& Params);
    // Makes the window when its handle is first needed: takes CreateParams' styles and a handle.
    // An override calls the base first and may then work on the window it made (float it with
    // SetParent(h, 0), say). A handle that a base class's constructor needs is made by that base
    // class's CreateWnd.
    virtual void CreateWnd();
    // Key handlers; Key := 0 ends the handling. The base ones raise the events.
    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    // Shrinks the area aligned children share (a border or bevel); the base keeps it.
    virtual void AdjustClientRect(TRect& Rect);
    // Draws the control into the canvas the paint prepared; the base calls Paint.
    virtual void PaintWindow(TCanvas& Canvas);
    // Windowless children are painted after their parent.
    void PaintControls(const TRect& Clip);
    // What WM_PAINT does: PaintWindow on the prepared canvas, then the windowless children.
    void PaintHandler(TMessage& Message);

    virtual void WMSize(TMessage& Message);
    virtual void WMEraseBkgnd(TMessage& Message);
    virtual void WMSetFocus(TMessage& Message);
    virtual void WMKillFocus(TMessage& Message);
    virtual void WMKeyDown(TMessage& Message);
    virtual void WMKeyUp(TMessage& Message);
    virtual void WMChar(TMessage& Message);
    virtual void CNKeyDown(TMessage& Message);
    void WMPaint(TMessage& Message) override;
    void SizeChanged() override;
    void CMColorChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    HWND MessageHandle() override { return GetHandle(); }

    void InsertControl(TControl& Control);
    void RemoveControl(TControl& Control);
    void NotifyControls(uint32_t Msg);
    void AlignControls(TRect Rect);

private:
    friend class TControl;
    void PaintSelf(const TRect& Clip, bool Erase);

    HWND Handle = 0;
    TCreateParams Params;
    std::vector<TControl*> Controls; // z-order, bottom first
    std::vector<TWinControl*> TabList;
    bool Aligning = false;
};

// Gives the focus to the window of hWnd; returns the handle that had it (0 for none).
HWND SetFocus(HWND hWnd);
// Queues a paint of R (client pixels of hWnd; nullptr: all of it), with or without erasing the
// background first. False for a window that is not a live, showing one.
bool InvalidateRect(HWND hWnd, const TRect* R, bool Erase);
HWND GetFocus();

} // namespace platform
