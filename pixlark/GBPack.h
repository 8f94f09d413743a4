// The Game Boy compressor: packs tile data and maps into the stream that a small decompressor on
// the console unpacks, and the matching decoder for tools and tests. The encoder's choices are
// fixed byte for byte, so the same input always yields the same stream.
//
// Stream: items, then a 0 byte. Each item starts with a code byte whose two high bits give the
// kind and whose six low bits give count - 1 (counts 1..64):
//   00cccccc V         byte run: V repeated count times (the encoder writes 3..64)
//   01cccccc A B       pair run: A, B repeated count times (3..64 pairs)
//   10cccccc lo hi     copy: count bytes (4..64) from earlier output, the 16-bit offset being the
//                      distance back as a two's-complement negative number, low byte first
//   11cccccc bytes...  literal: count bytes as they are (1..64)
//   00000000           end marker (a byte run of count 1, which the encoder never writes)
#pragma once

#include <platform/base/Exception.h>

#include <cstdint>
#include <span>
#include <vector>

namespace pixlark {

// Raised by the compressor ("OutBuf too small") and by the decoder for a stream it refuses (the
// message names the problem and the stream offset).
class EGBPack : public platform::Exception {
public:
    using Exception::Exception;
};

// Compresses InSize bytes at InBuf into OutBuf and returns the stream's length, end marker
// included. The stream must fit in OutSize - 1 bytes: OutBuf[OutSize - 1] is never written.
// Otherwise raises EGBPack "OutBuf too small", leaving the items written so far (a prefix of the
// stream) in OutBuf. A negative InSize counts as 0.
//
// Each copy's source lies at most 65535 bytes back, so that its offset fits 16 bits: up to 64 KiB
// of input every earlier position is a candidate; beyond that the candidates are the positions
// from the start of the previous 32 KiB block on (at least 32768 and at most 65535 bytes back).
// Takes time linear in InSize and, for its search, at most 19 bytes of heap per input byte and
// never more than 900 KiB.
int32_t GBPackBuf(const void* InBuf, int32_t InSize, void* OutBuf, int32_t OutSize);

// An OutSize with which GBPackBuf always succeeds for n input bytes: the longest stream n bytes
// can give (all literals), plus the end marker and the spare byte. Negative n counts as 0.
constexpr int64_t GBPackBound(int32_t n)
{
    const int64_t bytes = n < 0 ? 0 : n;
    return bytes + (bytes + 63) / 64 + 2;
}

// Decodes the stream of InSize bytes at InBuf into OutBuf, as the console does, and returns the
// number of bytes produced; bytes after the end marker are ignored. A copy's offset is read as a
// distance back of 65536 - offset (1 to 65535), and a copy may overlap the bytes it produces: it
// acts as if copying byte by byte, in order. Raises EGBPack, naming the problem and the stream
// offset of the item, when the stream ends before the end marker, when a copy's source lies before
// the start of the output or is not behind the current position (offset 0), or when the output
// would be larger than OutSize. Never reads or writes outside the two buffers, but may use all of
// OutBuf as scratch: after an exception it holds the output of the items before the failing one,
// and the bytes after that are unspecified.
int32_t GBUnpackBuf(const void* InBuf, int32_t InSize, void* OutBuf, int32_t OutSize);

// GBPackBuf into a vector of exactly the stream's length. Raises EGBPack when the input is too
// large for a 32-bit stream length.
std::vector<uint8_t> GBPack(std::span<const uint8_t> data);
// GBUnpackBuf into a vector of exactly the decoded length, with the same refusals (the output
// limit being what a vector of bytes can hold).
std::vector<uint8_t> GBUnpack(std::span<const uint8_t> stream);

} // namespace pixlark
