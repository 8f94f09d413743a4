// TAppMessage: a signal between running applications. It binds a name to a message number that
// every process of the session agrees on, broadcasts that message synchronously to the
// top-level windows of every participating application, and receives it by hooking the
// WindowProc of one window of its own application.
#pragma once

#include <platform/ui/Messages.h>

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class TWinControl;
}

namespace corvane {

// Receives the message record by reference; the handler may set Result.
using TAppMessageEvent = std::function<void(platform::TMessage& Message)>;
// Tells that broadcasts of this message from another application did not reach this one.
using TAppMessagesMissedEvent = std::function<void()>;

class TAppMessage {
public:
    // Keeps Control (not owned; must outlive the active period and be a top-level window to
    // hear broadcasts) and registers the name with letters a-z upper-cased, so "abc" and "ABC"
    // share a number in every process. A name the platform refuses gives number 0, which
    // matches and sends nothing. Does not activate. Raises nothing.
    TAppMessage(platform::TWinControl* Control, const std::string& Name);
    ~TAppMessage(); // SetActive(false)
    TAppMessage(const TAppMessage&) = delete;
    TAppMessage& operator=(const TAppMessage&) = delete;

    // true saves the control's WindowProc (by value) and installs WindowProcHandler; false puts
    // the saved one back. Setting the current value, or any value without a control, does
    // nothing. Objects on one control chain: each calls the procedure it replaced, so they must
    // be deactivated in the reverse order of their activation. Activating joins the session.
    void SetActive(bool Value);
    bool GetActive() const { return Active; }

    uint32_t GetMessageNumber() const { return MessageNumber; }

    // The procedure installed while active: OnAppMessage first for the registered number (and
    // OnMessagesMissed for the platform's notice about it), then the saved WindowProc for every
    // message, the registered one included.
    void WindowProcHandler(platform::TMessage& Message);

    // Broadcasts the message with WParam = W (zero-extended) and LParam = L to every top-level
    // window of every participating application, this one's included, and returns once all of
    // them have handled it. Receivers tell their own broadcasts apart by the values sent.
    intptr_t SendAppMessage(uint16_t W, uint32_t L);

    TAppMessageEvent OnAppMessage; // empty: messages only pass on to the saved WindowProc
    // Raised while active when another application skipped broadcasts of this message to this
    // one, because this one did not answer in time (stopped, or busy past the wait): what they
    // announced may have changed meanwhile. Raised once this application answers again; empty:
    // the notice is ignored.
    TAppMessagesMissedEvent OnMessagesMissed;

private:
    uint32_t MessageNumber = 0;
    platform::TWinControl* Control;
    std::function<void(platform::TMessage&)> SavedWindowProc;
    bool Active = false;
};

} // namespace corvane
