// How the component-stream fuzz targets read their bytes: an input that begins with the signature
// is a whole stream (the seeds are), so the header checks are fuzzed too; any other input is the
// body behind a good header that announces its length.
#pragma once

#include <platform/base/ComponentStream.h>
#include <platform/base/LittleEndian.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz_inputs {

inline std::vector<uint8_t> ComponentStreamOf(const uint8_t* data, size_t size)
{
    using namespace platform;
    if (size >= 4 && std::memcmp(data, ComponentStreamSignature, 4) == 0)
        return std::vector<uint8_t>(data, data + size);
    std::vector<uint8_t> s(ComponentStreamSignature, ComponentStreamSignature + 4);
    AppendLE16(s, ComponentStreamVersion);
    AppendLE16(s, 0);
    AppendLE32(s, static_cast<uint32_t>(size));
    s.insert(s.end(), data, data + size);
    return s;
}

} // namespace fuzz_inputs
