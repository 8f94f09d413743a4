// The seam between the platform's messages and the transport that carries them to the other
// processes of the user's session. The message layer delivers to this process's own windows and
// hands broadcasts and messages for foreign window handles to the installed transport, if any.
#pragma once

#include <platform/base/WindowHandle.h>

#include <cstdint>

namespace platform {

class IPeerTransport {
public:
    virtual ~IPeerTransport() = default;

    // Delivers the message to every top-level window of every other participating process and
    // returns once each of them has handled it (or was skipped as dead or unresponsive). While it
    // waits, messages that other processes send to this one are served.
    virtual void Broadcast(uint32_t Msg, uint32_t WParam, uint32_t LParam) = 0;

    // Sends the message to a window of another process and returns that window's result, or 0
    // when the window's process is gone or does not answer in time.
    virtual intptr_t Send(HWND Target, uint32_t Msg, uint32_t WParam, uint32_t LParam) = 0;
};

// Installs the transport used by SendMessage for broadcasts and foreign handles; nullptr removes
// it. The caller keeps ownership and must remove it before destroying it.
void InstallPeerTransport(IPeerTransport* transport);
IPeerTransport* GetPeerTransport();

} // namespace platform
