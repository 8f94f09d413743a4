/*
 * Checks the fixed binary form of the frames that peers exchange: requests, replies and missed
 * notices. Valid frames must come back from EncodePeerFrame and DecodePeerFrame unchanged,
 * including extreme field values. Frames with a damaged header, a field that their kind does not
 * use, or a wrong length must be refused by the decoder.
 */
#include <platform/session/PeerFrame.h>

#include <gtest/gtest.h>

#include <vector>

using platform::DecodePeerFrame;
using platform::EncodePeerFrame;
using platform::TPeerFrame;

TEST(PeerFrame, FramesSurviveTheRoundTrip)
{
    const TPeerFrame frames[] = {
        {platform::pfkRequest, 1, platform::HWND_BROADCAST, 0xC000, 0x8000, 0x12345678, 0},
        {platform::pfkRequest, 0xFFFFFFFF, platform::MakeWindowHandle(4194303, 1022), 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
         0},
        {platform::pfkReply, 7, 0, 0, 0, 0, -1},
        {platform::pfkReply, 8, 0, 0, 0, 0, INT64_MIN},
        {platform::pfkMissed, 0, 0, 0xC000, 0, 0, 0},
        {platform::pfkMissed, 0, 0, 0xFFFFFFFF, 0, 0, 0},
    };
    for (const TPeerFrame& frame : frames) {
        platform::TPeerFrameBytes bytes = EncodePeerFrame(frame);
        EXPECT_EQ(DecodePeerFrame(bytes.data(), bytes.size()), frame) << "id " << frame.Id;
    }
    // The layout is fixed: little-endian fields after "PX", version and kind.
    platform::TPeerFrameBytes bytes = EncodePeerFrame(frames[0]);
    // After the four header bytes come the id 1, the broadcast target, the message 0xC000 as 0,
    // 0xC0, 0, 0 and the WParam 0x8000 as 0, 0x80, 0, 0. The last two bytes are the low half of
    // the LParam 0x12345678.
    const uint8_t head[] = {'P', 'X', 1, 1, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0xC0, 0, 0, 0, 0x80, 0, 0, 0x78, 0x56};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), bytes.begin()));
}

TEST(PeerFrame, MalformedFramesAreRejected)
{
    const TPeerFrame request{platform::pfkRequest, 3, platform::HWND_BROADCAST, 0xC000, 1, 2, 0};
    const TPeerFrame reply{platform::pfkReply, 3, 0, 0, 0, 0, 42};
    const TPeerFrame notice{platform::pfkMissed, 0, 0, 0xC000, 0, 0, 0};
    struct Case {
        const char* What;
        TPeerFrame Frame;
        size_t Offset; // byte to set to Value
        uint8_t Value;
    } const cases[] = {
        {"signature", request, 0, 'Q'},
        {"second signature byte", request, 1, 0},
        {"version", request, 2, 2},
        {"kind 0", request, 3, 0},
        {"kind 4", request, 3, 4},
        {"request without a target", {platform::pfkRequest, 3, 0, 0xC000, 1, 2, 0}, 3, platform::pfkRequest},
        {"request with a result", request, 24, 1},
        {"reply with a target", reply, 8, 1},
        {"reply with a message", reply, 12, 1},
        {"reply with a WParam", reply, 16, 1},
        {"reply with an LParam", reply, 23, 1},
        {"notice with an id", notice, 4, 1},
        {"notice with a target", notice, 11, 1},
        {"notice without a message", {platform::pfkMissed, 0, 0, 1, 0, 0, 0}, 12, 0},
        {"notice with a WParam", notice, 16, 1},
        {"notice with an LParam", notice, 20, 1},
        {"notice with a result", notice, 31, 1},
        {"request read as a notice", request, 3, platform::pfkMissed},
    };
    for (const Case& c : cases) {
        platform::TPeerFrameBytes bytes = EncodePeerFrame(c.Frame);
        // One byte turns a valid frame into a bad one. The request without a target is bad as it
        // stands, so its byte is overwritten with the value it already has.
        bytes[c.Offset] = c.Value;
        EXPECT_FALSE(DecodePeerFrame(bytes.data(), bytes.size())) << c.What;
    }
    platform::TPeerFrameBytes good = EncodePeerFrame(reply);
    std::vector<uint8_t> longer(good.begin(), good.end());
    // The size must match exactly: a single extra byte is refused just as a missing one is.
    longer.push_back(0);
    for (size_t size : {size_t{0}, size_t{1}, platform::PeerFrameSize - 1})
        EXPECT_FALSE(DecodePeerFrame(good.data(), size)) << size << " bytes";
    EXPECT_FALSE(DecodePeerFrame(longer.data(), longer.size()));
    EXPECT_FALSE(DecodePeerFrame(nullptr, 0));
}
