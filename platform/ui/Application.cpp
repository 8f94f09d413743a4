#include <platform/base/Exception.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/HintTracker.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Screen.h>
#include <platform/ui/System.h>

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

// The program-wide objects, made when the library loads. The application goes first at exit,
// so the forms it owns leave while the screen still exists.
struct TGlobalObjects {
    TGlobalObjects()
        : ScreenObject(new TScreen(nullptr)),
          ApplicationObject((Screen = ScreenObject.get(), new TApplication(nullptr)))
    {
        Application = ApplicationObject.get();
    }
    ~TGlobalObjects()
    {
        ApplicationObject.reset();
        Application = nullptr;
        ScreenObject.reset();
        Screen = nullptr;
    }
    std::unique_ptr<TScreen> ScreenObject;
    std::unique_ptr<TApplication> ApplicationObject;
};

} // namespace

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

static TGlobalObjects GlobalObjects;

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner)
{
    WindowProc = [](TMessage& m) { m.Result = 0; };
    GetHandle();
}

TApplication::~TApplication()
{
    Destroying();
    // The forms need the backend to close their windows.
    DestroyComponents();
    HintTracker.reset();
    if (Handle)
        ReleaseWindowHandle(Handle);
}

HWND TApplication::GetHandle()
{
    if (!Handle)
        Handle = AllocateWindowHandle(*this);
    return Handle;
}

intptr_t TApplication::Perform(uint32_t Msg, uint32_t WParam, uint32_t LParam)
{
    TMessage m{Msg, WParam, LParam, 0};
    // A copy runs, so a handler may replace (unhook) WindowProc while it is being called.
    auto proc = WindowProc;
    proc(m);
    return m.Result;
}

void TApplication::SetBackendName(const std::string& Name)
{
    if (Backend && Backend->GetName() != ChooseBackendName(Name))
        throw EInvalidOperation("The " + Backend->GetName() +
                                " display backend is already running; cannot switch to '" + Name + "'");
    BackendName = Name;
}

TBackend& TApplication::GetBackend()
{
    if (!Backend)
        Backend = CreateBackend(ChooseBackendName(BackendName));
    return *Backend;
}

void TApplication::StopBackend()
{
    if (Screen->GetFormCount() > 0)
        throw EInvalidOperation("Cannot stop the display backend while " + std::to_string(Screen->GetFormCount()) +
                                " forms exist");
    Backend.reset();
}

void TApplication::AddEventSource(int fd, std::function<void()> onReadable) { Sources.Add(fd, std::move(onReadable)); }

void TApplication::RemoveEventSource(int fd) { Sources.Remove(fd); }

void TApplication::Run()
{
    if (MainForm && !MainForm->GetVisible())
        MainForm->Show();
    while (!Terminated)
        HandleMessage();
}

void TApplication::ProcessMessages()
{
    while (!Terminated && ProcessOne(0)) {
    }
}

void TApplication::HandleMessage()
{
    if (!ProcessOne(0) && !Terminated) {
        if (OnIdle)
            Guard(this, [&] { OnIdle(this); });
        ProcessOne(-1);
    }
}

void TApplication::Terminate() { PostQuitMessage(0); }

// One step of the loop. Posted messages come before new input, as a character posted for a key
// must be handled before the next key; paints wait until both are done.
bool TApplication::ProcessOne(int32_t WaitMs)
{
    TMsg msg;
    if (TakePostedMessage(msg)) {
        DispatchPosted(msg);
        return true;
    }
    bool any = false;
    Guard(this, [&] { any = GetBackend().ProcessNativeEvents(0, Sources); });
    if (any || RunDueWakeup())
        return true;
    any = PaintAndPresent();
    if (!any && WaitMs != 0)
        Guard(this, [&] { any = GetBackend().ProcessNativeEvents(WaitBeforeWakeup(WaitMs), Sources); });
    return any;
}

THintTracker& TApplication::GetHintTracker()
{
    if (!HintTracker)
        HintTracker = std::make_unique<THintTracker>(nullptr);
    return *HintTracker;
}

void TApplication::WakeAt(const void* Key, uint32_t Tick, std::function<void()> F)
{
    CancelWake(Key);
    Wakeups.push_back({Key, Tick, std::move(F)});
}

void TApplication::CancelWake(const void* Key)
{
    std::erase_if(Wakeups, [Key](const TWakeup& w) { return w.Key == Key; });
}

namespace {

// Milliseconds from now to Tick, negative once it has passed (ticks wrap around).
int32_t TicksUntil(uint32_t Tick) { return static_cast<int32_t>(Tick - GetTickCount()); }

} // namespace

bool TApplication::RunDueWakeup()
{
    auto due = std::find_if(Wakeups.begin(), Wakeups.end(), [](const TWakeup& w) { return TicksUntil(w.Tick) <= 0; });
    if (due == Wakeups.end())
        return false;
    std::function<void()> run = std::move(due->Run);
    Wakeups.erase(due); // first, so that the wake-up may ask for the next one
    Guard(this, run);
    return true;
}

int32_t TApplication::WaitBeforeWakeup(int32_t WaitMs) const
{
    for (const TWakeup& w : Wakeups) {
        const int32_t until = std::max(TicksUntil(w.Tick), 0);
        WaitMs = WaitMs < 0 ? until : std::min(WaitMs, until);
    }
    return WaitMs;
}

void TApplication::DispatchPosted(const TMsg& Msg)
{
    if (Msg.message == WM_QUIT) {
        Terminated = true;
        return;
    }
    IWindowTarget* target = FindWindowTarget(Msg.hwnd);
    if (!target)
        return;
    if (Msg.message == CM_RELEASE) {
        // Freed here rather than in its own window procedure, which must not outlive it.
        if (auto* form = dynamic_cast<TCustomForm*>(target))
            delete form;
        return;
    }
    Guard(this, [&] { target->Perform(Msg.message, Msg.wParam, Msg.lParam); });
}

bool TApplication::PaintAndPresent()
{
    bool painted = false;
    for (int32_t i = 0; i < Screen->GetFormCount(); ++i) {
        TCustomForm* form = Screen->GetForms(i);
        if (!form->GetShowing())
            continue;
        painted = form->PaintPending() || painted;
        Guard(form, [&] { form->PaintPendingNow(); });
    }
    return painted;
}

void TApplication::ReleaseForm(TCustomForm& Form)
{
    Form.Hide();
    PostMessage(Form.GetHandle(), CM_RELEASE, 0, 0);
}

int32_t TApplication::MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags)
{
    TCustomForm* active = Screen->GetActiveForm();
    return platform::MessageBox(active ? active->GetHandle() : 0, Text, Caption, Flags);
}

void TApplication::HandleException(TObject* Sender)
{
    auto report = [&](const std::exception& e) {
        if (OnException)
            OnException(Sender, e);
        else
            std::fprintf(stderr, "%s\n", e.what());
    };
    try {
        try {
            throw;
        } catch (const std::exception& e) {
            report(e);
        } catch (...) {
            report(Exception("Unknown exception"));
        }
    } catch (const std::exception& e) {
        // The exception handler itself failed: say so and keep the loop alive.
        std::fprintf(stderr, "Exception in OnException: %s\n", e.what());
    }
}

} // namespace platform
