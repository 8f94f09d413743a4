// The headless backend: windows are surfaces in memory and input is whatever a test or tool
// injects, translated into the platform's input path exactly like a real backend's events.
#pragma once

#include <platform/ui/Backend.h>

#include <deque>
#include <map>

namespace platform {

class THeadlessBackend : public TBackend {
public:
    // What the backend knows of one native window.
    struct TWindow {
        std::string Caption;
        TRect Bounds; // screen pixels
        bool Visible = false;
        TSurface Shown; // the pixels last presented
        bool Popup = false; // made by CreatePopupWindow
        HWND Owner = 0; // a pop-up's form
    };

    std::string GetName() const override { return "headless"; }
    void CreateNativeWindow(HWND Window, const std::string& Caption, const TRect& ScreenBounds) override;
    void CreatePopupWindow(HWND Window, HWND Owner, const TRect& ScreenBounds) override;
    void DestroyNativeWindow(HWND Window) override;
    void ShowNativeWindow(HWND Window, bool Visible) override;
    void SetNativeCaption(HWND Window, const std::string& Caption) override;
    void SetNativeBounds(HWND Window, const TRect& ScreenBounds) override;
    void Present(HWND Window, const TSurface& Surface, const TRect& Dirty) override;
    void SetMouseCapture(HWND Window) override { Capture = Window; }
    void SetCursorShape(TCursorKind Kind, const TCursorImage* Image) override
    {
        CursorKind = Kind;
        CursorImage = Image;
    }
    TPoint GetCursorPos() override { return CursorPos; }
    TRect GetScreenRect() override { return ScreenRect; }
    bool ProcessNativeEvents(int32_t TimeoutMs, TEventSources& Sources) override;

    // Queues an event as if the window system had delivered it; the loop translates it.
    void Inject(const TInputEvent& Event);
    bool HasPendingInput() const { return !Pending.empty(); }

    // The window of a handle, nullptr when it has none.
    const TWindow* FindWindow(HWND Window) const;
    HWND GetMouseCapture() const { return Capture; }
    // The pointer shape last shown.
    TCursorKind GetCursorKind() const { return CursorKind; }
    const TCursorImage* GetCursorImage() const { return CursorImage; }
    TRect ScreenRect{0, 0, 1280, 1024};

private:
    std::map<HWND, TWindow> Windows;
    std::deque<TInputEvent> Pending;
    HWND Capture = 0;
    TCursorKind CursorKind = ckArrow;
    const TCursorImage* CursorImage = nullptr;
    TPoint CursorPos;
};

} // namespace platform
