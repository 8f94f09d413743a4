// TApplication (the global Application): the application's own window handle, the message
// loop (Run, ProcessMessages, HandleMessage, Terminate), the display backend chosen at start-up,
// the file descriptors the loop watches, and exceptions that escape a handler, which go to
// HandleException and OnException while the loop goes on.
#pragma once

#include <platform/base/Component.h>
#include <platform/ui/Backend.h>
#include <platform/ui/Messages.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TCustomForm;
class THintTracker;

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent, public IWindowTarget {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // The application window's handle (a hidden top-level window that gets broadcasts).
    HWND GetHandle();
    std::string Title;

    // Creates a form owned by the application; the first one becomes the main form.
    template <class T>
    void CreateForm(T*& Reference)
    {
        Reference = new T(this);
        if (!MainForm)
            MainForm = Reference;
    }
    TCustomForm* GetMainForm() const { return MainForm; }
    void SetMainForm(TCustomForm* Form) { MainForm = Form; }

    // Shows the main form (if any) and handles messages until Terminate or WM_QUIT.
    void Run();
    // Handles every message and input event already waiting, and the queued paints.
    void ProcessMessages();
    // Handles one message, or waits for input or a source when there is none.
    void HandleMessage();
    // Ends Run: posts WM_QUIT.
    void Terminate();
    bool GetTerminated() const { return Terminated; }
    // Lets the loop run again after Terminate (tests run several loops in one process).
    void ResetTerminated() { Terminated = false; }

    // A modal message box over the active form (see MessageBox.h): the id of the button pressed.
    int32_t MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags = 0);

    // Call inside a catch block: reports the exception being handled to OnException, or
    // writes its message to standard error when OnException is empty.
    void HandleException(TObject* Sender);
    TExceptionEvent OnException;
    TNotifyEvent OnIdle; // the loop found nothing to do and is about to wait

    // The backend to use: "headless" or "sdl"; must be set before the first window opens.
    // Empty leaves the choice to PLATFORM_BACKEND and the display (see ChooseBackendName).
    void SetBackendName(const std::string& Name);
    // The running backend, started on first use.
    TBackend& GetBackend();
    bool HasBackend() const { return Backend != nullptr; }
    // Closes the backend's connection to the display (before the display goes away); raises
    // EInvalidOperation while a form still exists. The next window starts a backend again.
    void StopBackend();

    // Watches fd while the loop runs or waits: onReadable runs whenever it is readable.
    void AddEventSource(int fd, std::function<void()> onReadable);
    void RemoveEventSource(int fd);

    // When and where the hints of the application's controls show; made on first use.
    THintTracker& GetHintTracker();

    // Runs F once from the loop (Run, HandleMessage, ProcessMessages) when GetTickCount reaches
    // Tick; a wait for input ends in time for it. Key names the wake-up: a later call with the
    // same key replaces it. The loop's way for platform machinery to act after a pause (hints),
    // not a timer for the libraries.
    void WakeAt(const void* Key, uint32_t Tick, std::function<void()> F);
    void CancelWake(const void* Key);

    // The application window's procedure; replaceable like a control's WindowProc.
    std::function<void(TMessage&)> WindowProc;
    intptr_t Perform(uint32_t Msg, uint32_t WParam, uint32_t LParam) override;
    bool IsTopLevelWindow() const override { return true; }

    // Runs F; an exception it throws goes to HandleException(Sender).
    template <class F>
    void Guard(TObject* Sender, F&& f)
    {
        try {
            f();
        } catch (...) {
            HandleException(Sender);
        }
    }

    // Frees the form after the current message (caFree).
    void ReleaseForm(TCustomForm& Form);

private:
    bool ProcessOne(int32_t WaitMs);
    void DispatchPosted(const TMsg& Msg);
    bool PaintAndPresent(); // true when a queued paint was carried out
    bool RunDueWakeup(); // true when one was due and ran
    int32_t WaitBeforeWakeup(int32_t WaitMs) const; // WaitMs shortened to the earliest wake-up

    struct TWakeup {
        const void* Key;
        uint32_t Tick;
        std::function<void()> Run;
    };

    HWND Handle = 0;
    TCustomForm* MainForm = nullptr;
    bool Terminated = false;
    std::string BackendName;
    std::unique_ptr<TBackend> Backend;
    TEventSources Sources;
    std::vector<TWakeup> Wakeups;
    std::unique_ptr<THintTracker> HintTracker;
};

// The program's application object; exists for the whole run of the program.
extern TApplication* Application;

} // namespace platform
