// The peer-frame decoder on arbitrary packets: it must never read outside the packet, and a
// packet it accepts must be exactly what encoding the decoded frame gives back.
#include <platform/session/PeerFrame.h>

#include <cstdlib>
#include <cstring>

namespace {

void Check(const uint8_t* data, size_t size)
{
    std::optional<platform::TPeerFrame> frame = platform::DecodePeerFrame(data, size);
    if (!frame)
        return;
    platform::TPeerFrameBytes bytes = platform::EncodePeerFrame(*frame);
    if (size != bytes.size() || std::memcmp(bytes.data(), data, size) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check(data, size);
    // The same bytes behind a good signature, so that the checks past it are reached as well.
    uint8_t packet[platform::PeerFrameSize] = {'P', 'X', 1};
    size_t body = size < sizeof packet - 3 ? size : sizeof packet - 3;
    std::memcpy(packet + 3, data, body);
    Check(packet, sizeof packet);
    return 0;
}
