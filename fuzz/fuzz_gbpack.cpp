// The compressor on arbitrary input: the fast search must give the same stream as the plain one,
// and the stream must decode to the input.
#include <pixlark/GBPack.h>

#include "../tests/pixlark/GBPackOracle.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    const std::vector<uint8_t> stream = pixlark::GBPack(input);
    // The plain search is quadratic: it checks the shorter inputs, which reach every rule.
    if (size <= 1024 && stream != gbpack_oracle::Pack(input))
        std::abort();
    if (!std::ranges::equal(pixlark::GBUnpack(stream), input))
        std::abort();
    return 0;
}
