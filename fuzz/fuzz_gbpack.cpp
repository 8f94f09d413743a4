// The compressor on arbitrary input: the fast search must give the same stream as the plain one,
// and the stream must decode to the input. Each input is also tried over 3 letters (which repeats
// it at every distance and length) and, one in 16, placed past 64 KiB where the window moves.
#include <pixlark/GBPack.h>

#include "../tests/pixlark/GBPackOracle.h"

#include <algorithm>
#include <cstdlib>

namespace {

using gbpack_oracle::Bytes;

void Check(std::span<const uint8_t> input)
{
    const Bytes stream = pixlark::GBPack(input);
    // The plain search is quadratic: it checks the shorter inputs, which reach every rule.
    if (input.size() <= 1024 && stream != gbpack_oracle::Pack(input))
        std::abort();
    if (!std::ranges::equal(pixlark::GBUnpack(stream), input))
        std::abort();
}

// The input (up to 128 bytes) in random filler past 64 KiB: at the start of the window of the
// blocks from 64 KiB and straddling 64 KiB and 96 KiB, where the window moves; and in the block
// from 64 KiB and twice in the block after, where the earlier block must win ties. The choices
// there must be the plain search's; it costs a window per position, so only those are checked.
void CheckPast64KiB(std::span<const uint8_t> input)
{
    const std::span<const uint8_t> piece = input.first(std::min<size_t>(input.size(), 128));
    const auto n = static_cast<int32_t>(piece.size());
    Bytes data = gbpack_oracle::Random(100000, static_cast<uint32_t>(input.size()));
    const int32_t places[] = {32768, 65536 - n / 2, 65536 + 1000, 98304 - n / 2, 98304 + 400, 98304 + 800};
    for (int32_t at : places)
        std::ranges::copy(piece, data.begin() + at);
    const Bytes stream = pixlark::GBPack(data);
    for (const int32_t at : {places[1], places[3], places[5]})
        if (!gbpack_oracle::ChoicesArePlain(data, stream, at - 8, at + n + 8))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    Check(input);
    Bytes letters(input.begin(), input.end());
    for (uint8_t& b : letters)
        b = static_cast<uint8_t>('A' + b % 3);
    Check(letters);
    if (size % 16 == 1)
        CheckPast64KiB(input);
    return 0;
}
