// The frames that the processes of a session exchange over their peer sockets: a request to
// deliver a window message, the reply that carries the window's result back, and the notice
// that messages were skipped. One frame is one packet of a sequenced-packet socket, so a frame
// is always read whole or not at all.
#pragma once

#include <platform/base/WindowHandle.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

// A notice (pfkMissed) tells its receiver that the sender skipped messages of number Msg to it
// (it did not answer in time), so what they announced may have passed it by. It is not
// answered. Processes that predate it drop it as a frame of unknown kind and carry on.
enum TPeerFrameKind : uint8_t { pfkRequest = 1, pfkReply = 2, pfkMissed = 3 };

struct TPeerFrame {
    TPeerFrameKind Kind = pfkRequest;
    uint32_t Id = 0; // chosen by the requester, echoed by the reply
    HWND Target = 0; // request: a window of the receiver, or HWND_BROADCAST
    uint32_t Msg = 0; // request; notice: the number of the skipped messages, never 0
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
// signature or version, unknown kind, or a field set that the kind leaves zero (a notice sets
// only Msg, and that one must not be 0).
std::optional<TPeerFrame> DecodePeerFrame(const void* data, size_t size);

} // namespace platform
