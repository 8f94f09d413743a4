// Arbitrary bytes as a GBO file, opened with both versions' classes: walk reading every record,
// locate, load, then save and delete. Every call must end without a crash or a sanitizer
// report; the classes' own exceptions are expected. Input: see FuzzInputs.h.
#include <pixlark/ProGboFile.h>
#include <pixlark/gbofile.h>
#include <platform/base/LittleEndian.h>

#include "FuzzInputs.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Scratch.h"

namespace {

using fuzz_inputs::GBOControlSize;

// Every input is written to a file and opened there.
const std::string& ScratchFile()
{
    static const std::string name = fuzz_scratch::Name("fuzz_gbofile") + ".gbo";
    return name;
}

void WriteFile(const uint8_t* data, size_t size, char digit)
{
    std::vector<uint8_t> bytes;
    if (!(data[0] & fuzz_inputs::GBOWholeFile))
        bytes = {'G', 'B', 'O', static_cast<uint8_t>(digit)};
    bytes.insert(bytes.end(), data + GBOControlSize, data + size);
    FILE* f = std::fopen(ScratchFile().c_str(), "wb");
    if (!f)
        return;
    if (!bytes.empty()) // an empty file: data() may be null, which fwrite must not get
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The same calls for either version; the lambdas supply the version's identifiers.
template <class File, class Locate, class LoadFrom, class SaveTo>
void Exercise(File& f, const uint8_t* data, Locate locate, LoadFrom loadFrom, SaveTo saveTo)
{
    std::vector<uint8_t> buffer(data[7] * 16u);
    if (!f.FileIsEmpty()) {
        f.First();
        for (;;) {
            f.GetCurID();
            f.GetCurObjectID();
            f.GetCurSize();
            f.LoadData(buffer.data(), static_cast<int32_t>(buffer.size()));
            if (f.Eof())
                break;
            f.Next();
        }
    }
    const uint16_t id = platform::GetLE16(data + 1), objectId = platform::GetLE16(data + 3);
    locate(f, id, objectId);
    loadFrom(f, id, objectId, buffer);
    buffer.resize(buffer.size() / 2 + 1);
    saveTo(f, id, objectId, buffer);
    if (locate(f, id, objectId))
        f.DeleteObject();
    saveTo(f, objectId, id, buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < GBOControlSize)
        return 0;
    WriteFile(data, size, '0');
    try {
        pixlark::gbofile::TGBOFile f(ScratchFile(), false);
        Exercise(
            f, data, [](auto& g, uint16_t a, uint16_t b) { return g.Locate(a, b); },
            [](auto& g, uint16_t a, uint16_t b, std::vector<uint8_t>& buf) {
                g.LoadFrom(a, b, static_cast<int32_t>(buf.size()), buf.data());
            },
            [](auto& g, uint16_t a, uint16_t b, const std::vector<uint8_t>& buf) {
                g.SaveTo(a, b, static_cast<int32_t>(buf.size()), buf.data());
            });
    } catch (const platform::Exception&) {
    }
    WriteFile(data, size, '1');
    const uint16_t third = platform::GetLE16(data + 5);
    try {
        pixlark::ProGboFile::TProGBOFile f(ScratchFile(), false);
        Exercise(
            f, data, [&](auto& g, uint16_t a, uint16_t b) { return g.Locate(a, b, third); },
            [&](auto& g, uint16_t a, uint16_t b, std::vector<uint8_t>& buf) {
                g.LoadFrom(a, b, third, static_cast<int32_t>(buf.size()), buf.data());
            },
            [&](auto& g, uint16_t a, uint16_t b, const std::vector<uint8_t>& buf) {
                g.SaveTo(a, b, third, static_cast<int32_t>(buf.size()), buf.data());
            });
    } catch (const platform::Exception&) {
    }
    std::remove(ScratchFile().c_str());
    return 0;
}
