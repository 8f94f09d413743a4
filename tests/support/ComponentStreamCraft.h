// Component streams built byte by byte: inputs a writer would never make, for tests of a reader,
// and the exact bytes a writer must make, for tests of what it stores.
#pragma once

#include <platform/base/ComponentStream.h>
#include <platform/base/LittleEndian.h>
#include <platform/base/PropertyTable.h>

#include <TestFiles.h>

#include <cstdint>
#include <string_view>

namespace testfiles {

// The body of a stream, added to piece by piece; Stream() puts the header before it.
class TCraft {
public:
    TCraft& Byte(uint8_t b)
    {
        Body.push_back(b);
        return *this;
    }
    TCraft& Word(uint32_t v)
    {
        platform::AppendLE32(Body, v);
        return *this;
    }
    TCraft& Str(std::string_view s)
    {
        Word(static_cast<uint32_t>(s.size()));
        Body.insert(Body.end(), s.begin(), s.end());
        return *this;
    }
    TCraft& Component(std::string_view ClassName, std::string_view Name = "") { return Str(ClassName).Str(Name); }
    TCraft& Prop(platform::TPropertyKind Kind, std::string_view Name) { return Byte(Kind).Str(Name); }
    TCraft& End() { return Byte(0); }
    // The stream offset of the next byte.
    int64_t Here() const { return platform::ComponentStreamHeaderSize + static_cast<int64_t>(Body.size()); }
    Bytes Stream() const { return Stream(static_cast<uint32_t>(Body.size())); }
    Bytes Stream(uint32_t Length) const
    {
        Bytes s = {'P', 'L', 'C', 'S'};
        platform::AppendLE16(s, platform::ComponentStreamVersion);
        platform::AppendLE16(s, 0);
        platform::AppendLE32(s, Length);
        s.insert(s.end(), Body.begin(), Body.end());
        return s;
    }

    Bytes Body;
};

} // namespace testfiles
