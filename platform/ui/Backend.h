// The display backend seam: what a backend (headless, SDL) does for the platform. A backend only
// creates and presents native windows and translates native input into TInputEvent records fed
// to DispatchInput; every behaviour (routing, capture, focus, painting) lives above it.
#pragma once

#include <platform/base/Types.h>
#include <platform/base/WindowHandle.h>
#include <platform/graphics/Resources.h>
#include <platform/graphics/Surface.h>
#include <platform/ui/Input.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

// The pointer shapes a backend shows: the window system's own, or a picture (ckCustom).
enum TCursorKind : uint8_t { ckArrow, ckCross, ckIBeam, ckSizeAll, ckSizeNS, ckSizeWE, ckHand, ckWait, ckNo, ckCustom };

enum TInputKind : uint8_t {
    ikMouseMove, // Pos
    ikMouseDown, // Pos, Button, Clicks (2 = second press of a double click)
    ikMouseUp, // Pos, Button
    ikMouseWheel, // Pos, WheelDelta (120 per notch, positive away from the user)
    ikMouseLeave, // the pointer left the window
    ikKeyDown, // Key (virtual key code), Char (the character it types, 0 for none)
    ikKeyUp, // Key
    ikChar, // Char: text typed without a key-down of its own (input methods, SDL text)
    ikResize, // Size: the new client size
    ikExpose, // the native window needs its pixels shown again
    ikClose, // the user asked to close the window
    ikActivate, // the window got the keyboard focus
    ikDeactivate, // the window lost it
    ikMove, // Pos: the window system moved the window's client area there (screen pixels)
};

// One native input event for a top-level window. Points are in the window's client pixels.
struct TInputEvent {
    TInputKind Kind = ikMouseMove;
    HWND Window = 0;
    TPoint Pos;
    TMouseButton Button = mbLeft;
    int32_t Clicks = 1;
    TShiftState Shift = 0; // modifier keys and buttons held, before this event's change
    uint16_t Key = 0;
    uint32_t Char = 0;
    int32_t WheelDelta = 0;
    TPoint Size;
};

// Feeds one event into the platform: the top-level window of Event.Window routes it to its
// controls as messages. Exceptions from handlers go to Application's HandleException.
void DispatchInput(const TInputEvent& Event);

// File descriptors the message loop watches: when one becomes readable its callback runs
// (during Run, ProcessMessages, HandleMessage and any wait of the loop).
class TEventSources {
public:
    void Add(int fd, std::function<void()> onReadable) { Sources[fd] = std::move(onReadable); }
    void Remove(int fd) { Sources.erase(fd); }
    bool Empty() const { return Sources.empty(); }
    // Waits up to timeoutMs (-1: no limit) until a source or extraFd (-1: none) is readable,
    // runs the callbacks of the readable sources and returns whether any ran; ExtraReady tells
    // whether extraFd became readable.
    bool Wait(int32_t timeoutMs, int extraFd, bool& ExtraReady);
    bool Wait(int32_t timeoutMs)
    {
        bool unused = false;
        return Wait(timeoutMs, -1, unused);
    }

private:
    std::map<int, std::function<void()>> Sources;
};

class TBackend {
public:
    virtual ~TBackend() = default;
    virtual std::string GetName() const = 0;

    // One native window per top-level form, known by the form's handle.
    virtual void CreateNativeWindow(HWND Window, const std::string& Caption, const TRect& ScreenBounds) = 0;
    // A pop-up window (a menu, a drop-down list): no frame, never activated, not in the task
    // bar, kept above Owner (the form it belongs to, 0 for none) and every ordinary window.
    virtual void CreatePopupWindow(HWND Window, HWND Owner, const TRect& ScreenBounds) = 0;
    virtual void DestroyNativeWindow(HWND Window) = 0;
    virtual void ShowNativeWindow(HWND Window, bool Visible) = 0;
    virtual void SetNativeCaption(HWND Window, const std::string& Caption) = 0;
    virtual void SetNativeBounds(HWND Window, const TRect& ScreenBounds) = 0;
    // Shows the part Dirty (surface pixels) of the window's surface; the surface stays the caller's.
    virtual void Present(HWND Window, const TSurface& Surface, const TRect& Dirty) = 0;

    // Keeps the pointer's events with Window (0: release) even outside it.
    virtual void SetMouseCapture(HWND Window) = 0;
    // Shows the shape for the pointer; Image is the picture of a ckCustom shape (it lives for
    // the rest of the program), nullptr otherwise.
    virtual void SetCursorShape(TCursorKind Kind, const TCursorImage* Image) = 0;
    virtual TPoint GetCursorPos() = 0; // screen pixels
    virtual TRect GetScreenRect() = 0;

    // The text on the desktop's clipboard (8-bit), empty when it holds none; setting empty text
    // empties the clipboard. The clipboard's formats and ownership live above, in TClipboard.
    virtual std::string GetClipboardText() = 0;
    virtual void SetClipboardText(const std::string& Text) = 0;

    // Translates the oldest pending native event into DispatchInput calls (one at a time, so
    // that what its handlers post is handled before the next event) and runs the readable
    // sources; when there was neither, waits up to timeoutMs (-1: no limit, 0: not at all) for
    // native events or readable sources. Returns whether an event was translated or a source ran.
    virtual bool ProcessNativeEvents(int32_t TimeoutMs, TEventSources& Sources) = 0;
};

using TBackendFactory = std::function<std::unique_ptr<TBackend>()>;

// Makes a backend available by name (the SDL library registers "sdl" when it is loaded).
void RegisterBackend(const std::string& Name, TBackendFactory Factory);
bool IsBackendRegistered(const std::string& Name);
// The backend to start: Requested when not empty, else PLATFORM_BACKEND, else "sdl" when it is
// registered and a display is set (DISPLAY or WAYLAND_DISPLAY), else "headless".
std::string ChooseBackendName(const std::string& Requested);
// Creates a registered backend; raises EInvalidOperation naming an unknown one.
std::unique_ptr<TBackend> CreateBackend(const std::string& Name);

} // namespace platform
