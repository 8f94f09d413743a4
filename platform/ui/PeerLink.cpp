#include <platform/ui/PeerLink.h>

#include <platform/session/SocketTransport.h>
#include <platform/ui/Application.h>
#include <platform/ui/Messages.h>

#include <memory>

namespace platform {

namespace {

// The link lives as a component of the application, so it goes with the application (before
// the transport could outlive the message layer that calls it) and needs no variable of its own.
class TPeerLink : public TComponent {
public:
    explicit TPeerLink(TApplication& application)
        : TComponent(&application),
          Transport(std::make_unique<TSocketTransport>(
              [](HWND target, uint32_t msg, uint32_t w, uint32_t l) { return DeliverPeerMessage(target, msg, w, l); })),
          Descriptor(Transport->EventDescriptor())
    {
        Transport->OnMessagesMissed = [](uint32_t msg) {
            DeliverPeerMessage(HWND_BROADCAST, CM_MESSAGESMISSED, msg, 0);
        };
        application.AddEventSource(Descriptor, [transport = Transport.get()] { transport->Service(); });
        InstallPeerTransport(Transport.get());
    }

    ~TPeerLink() override
    {
        if (GetPeerTransport() == Transport.get())
            InstallPeerTransport(nullptr);
        if (Application)
            Application->RemoveEventSource(Descriptor);
    }

    std::unique_ptr<TSocketTransport> Transport;
    int Descriptor;
};

TPeerLink* FindLink()
{
    if (!Application)
        return nullptr;
    for (int32_t i = 0; i < Application->GetComponentCount(); ++i)
        if (auto* link = dynamic_cast<TPeerLink*>(Application->GetComponent(i)))
            return link;
    return nullptr;
}

} // namespace

void JoinPeerSession()
{
    if (Application && !FindLink())
        new TPeerLink(*Application);
}

void LeavePeerSession() { delete FindLink(); }

TSocketTransport* GetSessionTransport()
{
    TPeerLink* link = FindLink();
    return link ? link->Transport.get() : nullptr;
}

} // namespace platform
