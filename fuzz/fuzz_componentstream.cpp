// Arbitrary bytes as a component stream of the sample classes (every property kind, nesting,
// references), read into a new tree and into a root that already owns a sample. Damage must be
// refused with EComponentStreamError (or a refusal of a setter), never crash or leak; a stream
// that reads must write again to bytes that read and write back to themselves.
#include <platform/base/ComponentStream.h>
#include <platform/base/Stream.h>

#include <ComponentSamples.h>

#include "ComponentStreamInput.h"

#include <cstdlib>
#include <memory>
#include <vector>

using namespace platform;
using namespace samples;

namespace {

const TClassRegistration SampleRegistration(TSample::ClassInfo);
const TClassRegistration ComponentRegistration(TComponent::ClassInfo);

std::vector<uint8_t> Write(TComponent& c)
{
    TMemoryStream s;
    s.WriteComponent(c);
    return s.GetBytes();
}

TComponent* Read(const std::vector<uint8_t>& bytes, TComponent* Instance)
{
    TMemoryStream s;
    s.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    s.SetPosition(0);
    return s.ReadComponent(Instance);
}

void RoundTrip(const std::vector<uint8_t>& input)
{
    std::unique_ptr<TComponent> tree(Read(input, nullptr));
    const std::vector<uint8_t> written = Write(*tree);
    std::unique_ptr<TComponent> again(Read(written, nullptr));
    if (Write(*again) != written)
        std::abort();
}

void IntoInstance(const std::vector<uint8_t>& input)
{
    TSample root(nullptr);
    (new TSample(&root))->SetName("Outer");
    if (Read(input, &root) != &root)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> input = fuzz_inputs::ComponentStreamOf(data, size);
    for (void (*exercise)(const std::vector<uint8_t>&) : {RoundTrip, IntoInstance}) {
        try {
            exercise(input);
        } catch (const platform::Exception&) {
        }
        if (LiveSamples != 0)
            std::abort();
    }
    return 0;
}
