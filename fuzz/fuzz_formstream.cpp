// Arbitrary bytes as a stored form, read as form-preview reads one: every component made by its
// class name from the registered Corvane and Pixlark packages, on the headless backend. Damage
// must be refused with a platform exception, never crash or leave a component behind; a form
// that reads is painted and must write again to bytes that read back to the same bytes.
#include <corvane/Corvane.h>
#include <pixlark/Pixlark.h>
#include <platform/base/ComponentStream.h>
#include <platform/base/Package.h>
#include <platform/base/Stream.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/Screen.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace platform;

namespace {

void Start()
{
    Application->SetBackendName("headless");
    Application->GetBackend();
    RegisterPackage(corvane::PackageInfo());
    RegisterPackage(pixlark::PackageInfo());
}

TComponent* Read(const std::vector<uint8_t>& Bytes)
{
    TMemoryStream s;
    s.Write(Bytes.data(), static_cast<int32_t>(Bytes.size()));
    s.SetPosition(0);
    return ReadComponentStream(s, nullptr);
}

std::vector<uint8_t> Write(TComponent& Root)
{
    TMemoryStream s;
    WriteComponentStream(s, Root);
    return s.GetBytes();
}

void Exercise(const std::vector<uint8_t>& Input)
{
    std::unique_ptr<TComponent> root(Read(Input));
    const std::vector<uint8_t> written = Write(*root);
    std::unique_ptr<TComponent> again(Read(written));
    if (Write(*again) != written)
        std::abort();
    if (auto* form = dynamic_cast<TForm*>(root.get())) {
        form->ShowForm();
        form->Repaint();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (Start(), true);
    (void)started;
    const int32_t forms = Screen->GetFormCount();
    try {
        Exercise(std::vector<uint8_t>(data, data + size));
    } catch (const platform::Exception&) {
    }
    if (Screen->GetFormCount() != forms)
        std::abort(); // a form the reader made outlived the read
    return 0;
}
