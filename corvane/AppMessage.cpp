#include <corvane/AppMessage.h>

#include <platform/base/Exception.h>
#include <platform/base/StrUtils.h>
#include <platform/session/RegisteredMessage.h>
#include <platform/ui/Application.h>
#include <platform/ui/PeerLink.h>
#include <platform/ui/WinControl.h>

namespace corvane {

namespace {

// The application messages promise to raise nothing: a session that cannot be used leaves
// this application local, and the reason goes to the application's exception handler.
template <class F>
void ReportingSessionFaults(F&& f)
{
    try {
        f();
    } catch (const platform::Exception&) {
        if (platform::Application)
            platform::Application->HandleException(nullptr);
    }
}

} // namespace

TAppMessage::TAppMessage(platform::TWinControl* Control, const std::string& Name) : Control(Control)
{
    ReportingSessionFaults([&] { MessageNumber = platform::RegisterWindowMessage(platform::UpperCase(Name)); });
}

TAppMessage::~TAppMessage() { SetActive(false); }

void TAppMessage::SetActive(bool Value)
{
    if (Value == Active || !Control)
        return;
    if (Value) {
        ReportingSessionFaults([] { platform::JoinPeerSession(); });
        Control->GetHandle(); // only windows with a handle take part in broadcasts
        SavedWindowProc = Control->WindowProc;
        Control->WindowProc = [this](platform::TMessage& m) { WindowProcHandler(m); };
    } else {
        Control->WindowProc = SavedWindowProc;
        SavedWindowProc = nullptr;
    }
    Active = Value;
}

void TAppMessage::WindowProcHandler(platform::TMessage& Message)
{
    // Copies, because the handler may deactivate or free this object (an exchanger whose host
    // disconnects it in its change event); the control's own procedure still gets the message.
    auto saved = SavedWindowProc;
    if (MessageNumber != 0 && Message.Msg == MessageNumber && OnAppMessage) {
        auto handler = OnAppMessage;
        handler(Message);
    } else if (MessageNumber != 0 && Message.Msg == platform::CM_MESSAGESMISSED && Message.WParam == MessageNumber &&
               OnMessagesMissed) {
        auto handler = OnMessagesMissed;
        handler();
    }
    if (saved)
        saved(Message);
}

intptr_t TAppMessage::SendAppMessage(uint16_t W, uint32_t L)
{
    if (MessageNumber == 0)
        return 0;
    ReportingSessionFaults([] { platform::JoinPeerSession(); });
    return platform::SendMessage(platform::HWND_BROADCAST, MessageNumber, W, L);
}

} // namespace corvane
