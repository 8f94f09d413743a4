// TControl: the base of every control. Geometry, visibility, colour and font (optionally taken
// from the parent), the cursor, alignment, control style, the window procedure with its
// replaceable WindowProc, mouse handling with capture and enter/leave, and the two ways of
// drawing: Invalidate (a paint is queued) and Repaint (the control is painted now).
#pragma once

#include <platform/base/Component.h>
#include <platform/base/Types.h>
#include <platform/graphics/Canvas.h>
#include <platform/graphics/Color.h>
#include <platform/graphics/GraphicsObjects.h>
#include <platform/ui/Input.h>
#include <platform/ui/Messages.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class TWinControl;
class TCustomForm;
class TPopupMenu;

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
// Whether a control draws its frame (edits, lists, grids: the sunken three-dimensional one).
enum TBorderStyle : uint8_t { bsNone, bsSingle };

// A set of TControlStyleFlag values: what kind of control this is.
enum TControlStyleFlag : uint32_t {
    csAcceptsControls = 1u << 0, // other controls may be dropped on it in a designer
    csCaptureMouse = 1u << 1, // a button press captures the mouse until its release
    csClickEvents = 1u << 2, // a press and release inside raises Click
    csFramed = 1u << 3,
    csSetCaption = 1u << 4, // a designer gives it its name as caption
    csOpaque = 1u << 5, // paints all of its area: no background erase needed
    csDoubleClicks = 1u << 6, // a second press soon after the first is a double click
    csFixedWidth = 1u << 7,
    csFixedHeight = 1u << 8,
    csReflector = 1u << 9, // takes the notifications its native parts send (CN_ messages)
    csNoStdEvents = 1u << 10,
};
using TControlStyle = uint32_t;

// A set of TControlStateFlag values: what the control is doing right now.
enum TControlStateFlag : uint8_t {
    csLButtonDown = 1 << 0,
    csClicked = 1 << 1, // a press began a click that a release inside would complete
    csAlignmentNeeded = 1 << 2,
    csFocusing = 1 << 3,
    csPainting = 1 << 4, // inside WM_PAINT
};
using TControlState = uint8_t;

// Cursor numbers for TControl::Cursor and TScreen::Cursors; the host adds positive ones.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// How a caption sits across its control (labels, panels).
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
// Handled := true stops the wheel from going on to the parent.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>;

// The shift state carried by a mouse message's key-state bits (Alt comes from the keyboard).
TShiftState KeysToShiftState(uint32_t Keys);
uint32_t ShiftStateToKeys(TShiftState Shift);
// Modifier keys as the last input event left them.
TShiftState GetKeyboardShiftState();
void SetKeyboardShiftState(TShiftState Shift);

class TControl : public TComponent {
public:
    // Publishes Left, Top, Width, Height, Align, Visible, Enabled, Color (stored while
    // ParentColor is off), ParentColor, Font (stored while ParentFont is off), ParentFont,
    // Cursor, Hint, ShowHint and ParentShowHint.
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // Sees every message first. Initially calls WndProc; a hook saves the old value, installs
    // its own and calls the saved one for what it does not swallow; unhooking restores it.
    std::function<void(TMessage&)> WindowProc;
    // The control's own window procedure: mouse bookkeeping, then Dispatch.
    virtual void WndProc(TMessage& Message);
    // Calls the handler for Message.Msg; numbers without one go to DefaultHandler. A derived
    // class adds handlers by overriding this and calling the base for the other numbers.
    virtual void Dispatch(TMessage& Message);
    // What happens to a message no handler took: Result 0 (windowed controls do more).
    virtual void DefaultHandler(TMessage& Message);
    // Runs a message through WindowProc now and returns its Result.
    intptr_t Perform(uint32_t Msg, uint32_t WParam = 0, uint32_t LParam = 0);

    int32_t GetLeft() const { return Left; }
    int32_t GetTop() const { return Top; }
    int32_t GetWidth() const { return Width; }
    int32_t GetHeight() const { return Height; }
    void SetLeft(int32_t Value) { SetBounds(Value, Top, Width, Height); }
    void SetTop(int32_t Value) { SetBounds(Left, Value, Width, Height); }
    void SetWidth(int32_t Value) { SetBounds(Left, Top, Value, Height); }
    void SetHeight(int32_t Value) { SetBounds(Left, Top, Width, Value); }
    // Moves and sizes the control in its parent's client pixels (a form: screen pixels).
    // Negative sizes become 0. A size change sends WM_SIZE (windowed) and raises OnResize.
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    TRect GetBoundsRect() const { return Bounds(Left, Top, Width, Height); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    // The client area in client pixels; (0, 0, Width, Height) unless a control has a border.
    virtual TRect GetClientRect() const;
    int32_t GetClientWidth() const { return GetClientRect().Width(); }
    int32_t GetClientHeight() const { return GetClientRect().Height(); }
    void SetClientWidth(int32_t Value) { SetWidth(Value + Width - GetClientWidth()); }
    void SetClientHeight(int32_t Value) { SetHeight(Value + Height - GetClientHeight()); }
    // Screen pixels of the client origin; client and screen points convert through it.
    virtual TPoint GetClientOrigin() const;
    TPoint ClientToScreen(TPoint Point) const;
    TPoint ScreenToClient(TPoint Point) const;

    TWinControl* GetParent() const { return Parent; }
    // Inserts the control among AParent's children (on top); nullptr takes it out. The control
    // itself or one of its own children raises EInvalidOperation.
    virtual void SetParent(TWinControl* AParent);
    // A stream stores a control inside its parent: the parent is the control's parent component.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    // Value must be a TWinControl (or nullptr), else EInvalidCast.
    void SetParentComponent(TComponent* Value) override;
    // The form the control lives on, nullptr while it is not on one.
    TCustomForm* GetParentForm() const;

    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent up to a shown form.
    virtual bool GetShowing() const;
    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool Value);

    TColor GetColor() const { return Color; }
    // Sets the colour and turns ParentColor off; sends CM_COLORCHANGED.
    void SetColor(TColor Value);
    bool GetParentColor() const { return ParentColor; }
    void SetParentColor(bool Value); // true takes the parent's colour at once
    // The control's font; changing it turns ParentFont off and sends CM_FONTCHANGED.
    TFont& GetFont() { return Font; }
    const TFont& GetFont() const { return Font; }
    void SetFont(const TFont& Value) { Font.Assign(Value); }
    bool GetParentFont() const { return ParentFont; }
    void SetParentFont(bool Value); // true takes the parent's font at once

    // The menu a right click on the control opens (when its AutoPopup is on); without one, a
    // right click opens the nearest parent's. Forgotten when the menu is freed.
    TPopupMenu* GetPopupMenu() const { return PopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);

    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor Value);
    TAlign GetAlign() const { return Align; }
    void SetAlign(TAlign Value);
    const std::string& GetCaption() const { return Caption; }
    void SetCaption(const std::string& Value); // sends CM_TEXTCHANGED when it changes
    const std::string& GetText() const { return Caption; }
    void SetText(const std::string& Value) { SetCaption(Value); }

    // The help text shown in a hint window when the pointer rests over the control (the part
    // before a "|"); an empty one shows the nearest parent's.
    std::string Hint;
    // Whether hints show over the control: its own ShowHint, or with ParentShowHint (the
    // default) the parent's answer. Setting ShowHint turns ParentShowHint off.
    bool GetShowHint() const;
    void SetShowHint(bool Value);
    bool GetParentShowHint() const { return ParentShowHint; }
    void SetParentShowHint(bool Value) { ParentShowHint = Value; }

    TControlStyle ControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    TControlState ControlState = 0;

    // Whether this control has the mouse capture; setting true takes it, false releases it.
    bool GetMouseCapture() const;
    void SetMouseCapture(bool Value);

    // Queues a paint of the control's area; the message loop paints when it is idle.
    virtual void Invalidate();
    // Paints the control's area now (background and overlapping controls included).
    virtual void Repaint();
    void Refresh() { Repaint(); }
    // Carries out a queued paint of the control's window now.
    virtual void Update();
    void BringToFront();
    void SendToBack();

    // The control's top-left corner in its form's surface, and its visible part there (clipped
    // by every parent); both meaningless while the control is not on a form.
    TPoint GetSurfaceOrigin() const;
    TRect GetSurfaceClip() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;

protected:
    // Mouse handlers with client coordinates; the base ones raise the events.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void Click();
    virtual void DblClick();
    // Returns whether the wheel was used; the base raises OnMouseWheel.
    virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
    virtual void Resize();
    // Tells the control (and whoever hooks its WindowProc) that something about it changed.
    virtual void Changed() { Perform(CM_CHANGED, 0, 0); }
    // After a size change: the base raises Resize; windowed controls send WM_SIZE.
    virtual void SizeChanged() { Resize(); }
    // Tells the parent form's focused control that this one is taking the mouse.
    void SendCancelMode();
    // A control that is hidden or disabled gives up the mouse capture (the capturer gets
    // WM_CANCELMODE) and the focus, its own and its children's.
    void LoseInput();

    // Message handlers, reached through Dispatch; an override calls the base as the inherited
    // handling.
    virtual void WMMouseMove(TMessage& Message);
    virtual void WMButtonDown(TMessage& Message, TMouseButton Button, bool Double);
    virtual void WMButtonUp(TMessage& Message, TMouseButton Button);
    virtual void WMMouseWheel(TMessage& Message);
    virtual void WMCancelMode(TMessage& Message);
    virtual void WMPaint(TMessage& Message);
    // Opens the PopupMenu of the control or of the nearest parent that has one at the screen
    // point in LParam (Result 1); sent when the right button is released over the control.
    virtual void WMContextMenu(TMessage& Message);
    virtual void CMMouseEnter(TMessage& Message);
    virtual void CMMouseLeave(TMessage& Message);
    virtual void CMCancelMode(TMessage& Message);
    virtual void CMColorChanged(TMessage& Message);
    virtual void CMFontChanged(TMessage& Message);
    virtual void CMParentColorChanged(TMessage& Message);
    virtual void CMParentFontChanged(TMessage& Message);
    virtual void CMEnabledChanged(TMessage& Message);
    virtual void CMVisibleChanged(TMessage& Message);
    virtual void CMTextChanged(TMessage& Message);

    // The canvas that draws on this control's part of its form's surface: clipped to the
    // visible part, or during a paint to the part being painted. Created on first use.
    TCanvas& ControlCanvas();
    // Paints the control itself (windowless ones are painted by their parent); the base
    // does nothing.
    virtual void Paint() {}

    // The window handle messages about this control carry (a windowless one: its parent's).
    virtual HWND MessageHandle();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TWinControl;
    friend class TCustomForm;
    void FontChanged();

    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    TWinControl* Parent = nullptr;
    bool Visible = true;
    bool Enabled = true;
    TColor Color = clWindow;
    bool ParentColor = false;
    TFont Font;
    bool ParentFont = true;
    bool UpdatingFromParent = false; // Font/Color is being copied from the parent
    TCursor Cursor = crDefault;
    TPopupMenu* PopupMenu = nullptr;
    bool ShowHint = false;
    bool ParentShowHint = true;
    TAlign Align = alNone;
    std::string Caption;
    std::unique_ptr<TCanvas> Canvas;
    TRect PaintClip; // non-empty while a paint limits the canvas to it
    TRect TargetClip; // the clip the canvas was last targeted with
};

// The mouse capture: the captured control gets every mouse message, wherever the pointer is.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control); // nullptr releases; the old one gets WM_CAPTURECHANGED
HWND GetCapture(); // window handle of the capture control (its parent's when windowless)
HWND SetCapture(HWND hWnd); // returns the previous capture window
bool ReleaseCapture();

// The control under the pointer as the mouse routing last saw it; moving it sends
// CM_MOUSELEAVE to the old and CM_MOUSEENTER to the new one.
TControl* GetMouseControl();
void SetMouseControl(TControl* Control);
// Drops Control and its children from the capture and the pointer tracking without messages
// (they are being destroyed or taken off their form).
void ForgetMouseControl(TControl& Control);

} // namespace platform
