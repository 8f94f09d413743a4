// The headless backend: windows are surfaces in memory and input is whatever a test or tool
// injects, translated into the platform's input path exactly like a real backend's events.
#pragma once

#include <platform/ui/Backend.h>
#include <platform/ui/FileDialog.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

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
    std::string GetClipboardText() override { return ClipboardText; }
    void SetClipboardText(const std::string& Text) override { ClipboardText = Text; }
    bool ProcessNativeEvents(int32_t TimeoutMs, TEventSources& Sources) override;

    // Queues an event as if the window system had delivered it; the loop translates it.
    void Inject(const TInputEvent& Event);
    bool HasPendingInput() const { return !Pending.empty(); }

    // Runs when the loop would wait for input and none is queued (a modal form waiting for its
    // user, say): a test plays the user here, injecting input or answering. Without it, and
    // without event sources, nothing could ever end the wait: the active form is closed then,
    // as if its user had closed its window.
    std::function<void()> OnWait;
    // Answers message boxes without showing them: receives the text, caption and flags and
    // returns the id of the button the user pressed. Empty: message boxes are shown.
    std::function<int32_t(const std::string& Text, const std::string& Caption, uint32_t Flags)> OnMessageBox;
    // Answers file dialogs without showing them: receives the dialog's options and returns the
    // chosen path, or nothing for Cancel. Empty: file dialogs are shown.
    std::function<std::optional<std::string>(const TFileDialogOptions& Options)> OnFileDialog;

    // The window of a handle, nullptr when it has none.
    const TWindow* FindWindow(HWND Window) const;
    HWND GetMouseCapture() const { return Capture; }
    // The pointer shape last shown.
    TCursorKind GetCursorKind() const { return CursorKind; }
    const TCursorImage* GetCursorImage() const { return CursorImage; }
    TRect ScreenRect{0, 0, 1280, 1024};

private:
    // What a wait nothing can end does: closes the active form; false when there is none.
    bool CloseActiveForm();

    std::map<HWND, TWindow> Windows;
    std::deque<TInputEvent> Pending;
    HWND Capture = 0;
    TCursorKind CursorKind = ckArrow;
    const TCursorImage* CursorImage = nullptr;
    TPoint CursorPos;
    std::string ClipboardText; // the clipboard of this process
};

} // namespace platform
