// The decoder on arbitrary streams, into an output buffer of exactly the size the first two bytes
// name (so the sanitizers see any access outside it); the vector form must agree.
#include <pixlark/GBPack.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t outSize = data[0] | data[1] << 8;
    const uint8_t* stream = data + 2;
    const auto streamSize = static_cast<int32_t>(size - 2);
    const auto out = std::make_unique<uint8_t[]>(static_cast<size_t>(outSize));
    int32_t produced = -1;
    try {
        produced = pixlark::GBUnpackBuf(stream, streamSize, out.get(), outSize);
    } catch (const pixlark::EGBPack&) {
    }
    try {
        const std::vector<uint8_t> whole = pixlark::GBUnpack({stream, static_cast<size_t>(streamSize)});
        // Refused for lack of room only when the whole output is larger than the buffer.
        if (produced < 0 ? whole.size() <= static_cast<size_t>(outSize)
                         : !std::equal(whole.begin(), whole.end(), out.get(), out.get() + produced))
            std::abort();
    } catch (const pixlark::EGBPack&) {
        if (produced >= 0)
            std::abort();
    }
    return 0;
}
