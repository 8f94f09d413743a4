/*
 * Converts peer frames to and from their 32-byte packets one byte at a time, so struct padding and
 * the host's byte order never reach the socket. Encoding writes the fields as given, without
 * checks; decoding enforces the rules, so a frame with a stray field encodes but is dropped by its
 * receiver.
 */
#include <platform/session/PeerFrame.h>

namespace platform {

namespace {

constexpr uint8_t Signature0 = 'P';
constexpr uint8_t Signature1 = 'X';
constexpr uint8_t Version = 1;

// Bytes 0 to 2 hold signature and version; Result at 24 takes 8 bytes and ends exactly at
// PeerFrameSize.
enum : size_t { OffKind = 3, OffId = 4, OffTarget = 8, OffMsg = 12, OffWParam = 16, OffLParam = 20, OffResult = 24 };

// Lowest byte first: 0xC001 at width 4 becomes 01 C0 00 00.
void Put(TPeerFrameBytes& bytes, size_t at, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t Get(const uint8_t* bytes, size_t at, size_t width)
{
    uint64_t value = 0;
    // Widened before the shift, because a byte promotes to int, too narrow for shifts up to 56.
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
    return value;
}

} // namespace

TPeerFrameBytes EncodePeerFrame(const TPeerFrame& frame)
{
    TPeerFrameBytes bytes{Signature0, Signature1, Version, frame.Kind};
    Put(bytes, OffId, frame.Id, 4);
    Put(bytes, OffTarget, frame.Target, 4);
    Put(bytes, OffMsg, frame.Msg, 4);
    Put(bytes, OffWParam, frame.WParam, 4);
    Put(bytes, OffLParam, frame.LParam, 4);
    Put(bytes, OffResult, static_cast<uint64_t>(frame.Result), 8);
    return bytes;
}

std::optional<TPeerFrame> DecodePeerFrame(const void* data, size_t size)
{
    // Checked first, as all later reads use fixed offsets within these 32 bytes.
    if (size != PeerFrameSize)
        return std::nullopt;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes[0] != Signature0 || bytes[1] != Signature1 || bytes[2] != Version)
        return std::nullopt;
    TPeerFrame frame;
    frame.Id = static_cast<uint32_t>(Get(bytes, OffId, 4));
    frame.Target = static_cast<HWND>(Get(bytes, OffTarget, 4));
    frame.Msg = static_cast<uint32_t>(Get(bytes, OffMsg, 4));
    frame.WParam = static_cast<uint32_t>(Get(bytes, OffWParam, 4));
    frame.LParam = static_cast<uint32_t>(Get(bytes, OffLParam, 4));
    frame.Result = static_cast<int64_t>(Get(bytes, OffResult, 8));
    // Kind is set only from a matched case, so an unknown byte never becomes an enum value.
    switch (bytes[OffKind]) {
    case pfkRequest:
        frame.Kind = pfkRequest;
        if (frame.Result != 0 || frame.Target == 0)
            return std::nullopt;
        return frame;
    case pfkReply:
        frame.Kind = pfkReply;
        // Id and Result may hold anything here; matching Id to a request is left to the caller.
        if (frame.Target != 0 || frame.Msg != 0 || frame.WParam != 0 || frame.LParam != 0)
            return std::nullopt;
        return frame;
    case pfkMissed:
        frame.Kind = pfkMissed;
        if (frame.Id != 0 || frame.Target != 0 || frame.Msg == 0 || frame.WParam != 0 || frame.LParam != 0 ||
            frame.Result != 0)
            return std::nullopt;
        return frame;
    default: return std::nullopt;
    }
}

} // namespace platform
