// The decoder on arbitrary streams against the plain byte-by-byte decoder, into an output buffer of
// exactly the size the first three bytes name (up to 256 KiB, so that the bulk of a stream past
// 64 KiB of output is reached, and so that the sanitizers see any access outside it); the vector
// form must agree as well.
#include <pixlark/GBPack.h>

#include "../tests/pixlark/GBPackOracle.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int32_t outSize = data[0] | data[1] << 8 | (data[2] & 3) << 16;
    const std::span<const uint8_t> stream(data + 3, size - 3);
    const auto out = std::make_unique<uint8_t[]>(static_cast<size_t>(outSize));
    int32_t produced = -1;
    try {
        produced = pixlark::GBUnpackBuf(stream.data(), static_cast<int32_t>(stream.size()), out.get(), outSize);
    } catch (const pixlark::EGBPack&) {
    }
    const auto expected = gbpack_oracle::Unpack(stream, static_cast<size_t>(outSize));
    if (expected.has_value() != (produced >= 0) ||
        (expected && !std::equal(expected->begin(), expected->end(), out.get(), out.get() + produced)))
        std::abort();
    const auto whole = gbpack_oracle::Unpack(stream, std::numeric_limits<size_t>::max());
    try {
        const std::vector<uint8_t> decoded = pixlark::GBUnpack(stream);
        if (!whole || decoded != *whole)
            std::abort();
    } catch (const pixlark::EGBPack&) {
        if (whole)
            std::abort();
    }
    return 0;
}
