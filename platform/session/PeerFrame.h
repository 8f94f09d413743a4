// The frames that the processes of a session exchange over their peer sockets: a request to
// deliver a window message, and the reply that carries the window's result back. One frame is
// one packet of a sequenced-packet socket, so a frame is always read whole or not at all.
#pragma once

#include <platform/base/WindowHandle.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

enum TPeerFrameKind : uint8_t { pfkRequest = 1, pfkReply = 2 };

struct TPeerFrame {
    TPeerFrameKind Kind = pfkRequest;
    uint32_t Id = 0; // chosen by the requester, echoed by the reply
    HWND Target = 0; // request: a window of the receiver, or HWND_BROADCAST
    uint32_t Msg = 0; // request only
    uint32_t WParam = 0; // request only
    uint32_t LParam = 0; // request only
    int64_t Result = 0; // reply only
    friend bool operator==(const TPeerFrame&, const TPeerFrame&) = default;
};

// Every frame is this long: "PX", version, kind, then Id, Target, Msg, WParam, LParam as 32-bit
// and Result as 64-bit little-endian numbers. Fields a kind does not use are zero.
constexpr size_t PeerFrameSize = 32;
using TPeerFrameBytes = std::array<uint8_t, PeerFrameSize>;

TPeerFrameBytes EncodePeerFrame(const TPeerFrame& frame);

// The frame in data, or nothing when data is not exactly one well-formed frame: wrong size,
// signature or version, unknown kind, or a field set that the kind leaves zero.
std::optional<TPeerFrame> DecodePeerFrame(const void* data, size_t size);

} // namespace platform
