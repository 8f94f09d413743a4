// Window messages: the message record, the classic message numbers, the per-process table of
// window handles, and SendMessage / PostMessage / PeekMessage with the posted-message queue.
// Messages for another process's windows, and broadcasts, go through the installed peer
// transport (PeerTransport.h).
#pragma once

#include <platform/base/Types.h>
#include <platform/base/WindowHandle.h>
#include <platform/session/PeerTransport.h>

#include <cstdint>

namespace platform {

// A message as a handler sees it; the handler writes Result.
struct TMessage {
    uint32_t Msg = 0;
    uint32_t WParam = 0;
    uint32_t LParam = 0;
    intptr_t Result = 0;
};

// A posted message as PeekMessage returns it.
struct TMsg {
    HWND hwnd = 0;
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
    uint32_t time = 0; // GetTickCount when posted
};

// Window messages.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005; // WParam SIZE_RESTORED, LParam width | height << 16
constexpr uint32_t WM_SETFOCUS = 0x0007; // WParam: handle losing the focus
constexpr uint32_t WM_KILLFOCUS = 0x0008; // WParam: handle taking the focus
constexpr uint32_t WM_ENABLE = 0x000A;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012; // WParam: exit code
constexpr uint32_t WM_ERASEBKGND = 0x0014; // Result 1: the background was erased
constexpr uint32_t WM_SHOWWINDOW = 0x0018;
constexpr uint32_t WM_CANCELMODE = 0x001F; // sent to the capture window: stop tracking
constexpr uint32_t WM_SETCURSOR = 0x0020; // Result 1: the handler set the cursor itself
constexpr uint32_t HTCLIENT = 1; // WM_SETCURSOR LParam low word: over the client area
constexpr uint32_t WM_CONTEXTMENU = 0x007B; // WParam: the window clicked; LParam: the screen point
constexpr uint32_t WM_GETDLGCODE = 0x0087;
constexpr uint32_t WM_KEYDOWN = 0x0100; // WParam key code, LParam repeat count 1
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102; // WParam character code
constexpr uint32_t WM_SYSKEYDOWN = 0x0104; // a key pressed with Alt held
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_HSCROLL = 0x0114;
constexpr uint32_t WM_VSCROLL = 0x0115;
// Mouse messages: WParam MK_ key state, LParam the client point as two signed 16-bit halves.
constexpr uint32_t WM_MOUSEFIRST = 0x0200;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A; // WParam: key state | signed delta << 16 (120 a notch)
constexpr uint32_t WM_MOUSELAST = 0x020A;
constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr uint32_t WM_USER = 0x0400;

// Key-state bits of mouse messages.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;

constexpr uint32_t SIZE_RESTORED = 0;

// WM_GETDLGCODE results: keys a control wants instead of the form's dialog navigation.
constexpr uint32_t DLGC_WANTARROWS = 0x0001;
constexpr uint32_t DLGC_WANTTAB = 0x0002;
constexpr uint32_t DLGC_WANTALLKEYS = 0x0004;
constexpr uint32_t DLGC_WANTCHARS = 0x0080;

// Control messages between the platform's controls.
constexpr uint32_t CM_BASE = 0xB000;
constexpr uint32_t CM_ACTIVATE = CM_BASE + 0;
constexpr uint32_t CM_DEACTIVATE = CM_BASE + 1;
constexpr uint32_t CM_GOTFOCUS = CM_BASE + 2;
constexpr uint32_t CM_LOSTFOCUS = CM_BASE + 3;
constexpr uint32_t CM_CANCELMODE = CM_BASE + 4; // LParam: handle of the control taking the focus
constexpr uint32_t CM_DIALOGKEY = CM_BASE + 5; // WParam key code; Result 1 = used for navigation
constexpr uint32_t CM_DIALOGCHAR = CM_BASE + 6;
constexpr uint32_t CM_FOCUSCHANGED = CM_BASE + 7;
constexpr uint32_t CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr uint32_t CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr uint32_t CM_HITTEST = CM_BASE + 10;
constexpr uint32_t CM_VISIBLECHANGED = CM_BASE + 11;
constexpr uint32_t CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr uint32_t CM_COLORCHANGED = CM_BASE + 13; // 0xB00D
constexpr uint32_t CM_FONTCHANGED = CM_BASE + 14; // 0xB00E
constexpr uint32_t CM_CURSORCHANGED = CM_BASE + 15;
constexpr uint32_t CM_TEXTCHANGED = CM_BASE + 18;
constexpr uint32_t CM_MOUSEENTER = CM_BASE + 19;
constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 20;
constexpr uint32_t CM_BUTTONPRESSED = CM_BASE + 24;
constexpr uint32_t CM_RELEASE = CM_BASE + 33; // posted by a form that frees itself
constexpr uint32_t CM_CHANGED = CM_BASE + 37; // a control's Changed: something about it changed
// Sent to every top-level window when another process of the session skipped messages of number
// WParam to this one (it did not answer in time): what they announced may have passed it by.
constexpr uint32_t CM_MESSAGESMISSED = CM_BASE + 64;

// Control notifications: a window message reflected back to the control it concerns.
constexpr uint32_t CN_BASE = 0xBC00;
constexpr uint32_t CN_DRAWITEM = CN_BASE + 0x002B; // 0xBC2B
constexpr uint32_t CN_NOTIFY = CN_BASE + 0x004E;
constexpr uint32_t CN_KEYDOWN = CN_BASE + WM_KEYDOWN; // 0xBD00; Result 1 = handled
constexpr uint32_t CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr uint32_t CN_CHAR = CN_BASE + WM_CHAR;
constexpr uint32_t CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr uint32_t CN_COMMAND = CN_BASE + WM_COMMAND; // 0xBD11
constexpr uint32_t CN_HSCROLL = CN_BASE + WM_HSCROLL; // WParam code | position << 16
constexpr uint32_t CN_VSCROLL = CN_BASE + WM_VSCROLL;

// Virtual key codes.
constexpr uint16_t VK_LBUTTON = 0x01;
constexpr uint16_t VK_RBUTTON = 0x02;
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;
constexpr uint16_t VK_NEXT = 0x22;
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_F1 = 0x70; // VK_F1 + n - 1 is Fn, up to F12
// Letters and digits use their upper-case ASCII codes ('A', '0').

// PeekMessage options.
constexpr uint32_t PM_NOREMOVE = 0x0000;
constexpr uint32_t PM_REMOVE = 0x0001;

constexpr uint16_t LoWord(uint32_t v) { return static_cast<uint16_t>(v); }
constexpr uint16_t HiWord(uint32_t v) { return static_cast<uint16_t>(v >> 16); }
constexpr uint32_t MakeLong(uint16_t lo, uint16_t hi) { return lo | (static_cast<uint32_t>(hi) << 16); }
// A point packed as two signed 16-bit halves (x low), as mouse messages carry it.
constexpr uint32_t PointToLParam(TPoint p) { return MakeLong(static_cast<uint16_t>(p.X), static_cast<uint16_t>(p.Y)); }
constexpr TPoint LParamToPoint(uint32_t l)
{
    return {static_cast<int16_t>(LoWord(l)), static_cast<int16_t>(HiWord(l))};
}

// Something that owns a window handle and takes messages sent to it.
class IWindowTarget {
public:
    virtual ~IWindowTarget() = default;
    // Runs the message through the target's window procedure and returns its Result.
    virtual intptr_t Perform(uint32_t Msg, uint32_t WParam, uint32_t LParam) = 0;
    // Top-level windows (forms and the application window) receive broadcasts.
    virtual bool IsTopLevelWindow() const = 0;
};

// Gives the target a handle of this process (the lowest free window number); raises
// EInvalidOperation when all 1023 numbers are in use. The target must release it before it goes.
HWND AllocateWindowHandle(IWindowTarget& target);
// Frees the number for reuse and drops the posted messages still addressed to it.
void ReleaseWindowHandle(HWND handle);
// The local target of a handle, nullptr for 0, a foreign handle or a released one.
IWindowTarget* FindWindowTarget(HWND handle);
bool IsWindow(HWND handle); // a live window of this process

// Delivers the message synchronously and returns the target's result. HWND_BROADCAST reaches
// every top-level window of this process (including the sender's own and the application
// window) and then, through the installed transport, those of the other processes; it returns 0.
// A handle of another process goes to the transport (0 without one); a dead handle returns 0.
intptr_t SendMessage(HWND hWnd, uint32_t Msg, uint32_t WParam, uint32_t LParam);
// Queues the message for the message loop. HWND_BROADCAST queues one copy per local top-level
// window; 0 queues a message for the loop itself. False for a handle that is not a live local one.
bool PostMessage(HWND hWnd, uint32_t Msg, uint32_t WParam, uint32_t LParam);
// Posts WM_QUIT with the exit code: the application's loop ends when it takes it.
void PostQuitMessage(int32_t ExitCode);
// Looks for the first queued message for hWnd (0: any) with a number in Min..Max (both 0: any)
// and copies it into Msg; PM_REMOVE takes it off the queue. WM_QUIT matches any handle.
bool PeekMessage(TMsg& Msg, HWND hWnd, uint32_t Min, uint32_t Max, uint32_t RemoveFlag);

// For the transport: hands a message that arrived from another process to one local window, or
// with HWND_BROADCAST to every local top-level window (without passing it on to the transport).
intptr_t DeliverPeerMessage(HWND target, uint32_t Msg, uint32_t WParam, uint32_t LParam);

// The message loop's side of the queue: takes the oldest posted message; false when empty.
bool TakePostedMessage(TMsg& Msg);
bool HasPostedMessages();

} // namespace platform
