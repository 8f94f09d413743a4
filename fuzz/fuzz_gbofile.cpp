// Arbitrary bytes as a GBO file, opened with both versions' classes: walk, locate, load, then
// save and delete. Every call must end without a crash or a sanitizer report; the classes' own
// exceptions are expected.
#include <pixlark/ProGboFile.h>
#include <pixlark/gbofile.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string& ScratchFile()
{
    static const std::string name = "/tmp/fuzz_gbofile-" + std::to_string(getpid()) + ".gbo";
    return name;
}

// An input with an odd first byte is the whole file, so the signature check is fuzzed too;
// any other input is the records behind a good signature of the version being exercised.
void WriteFile(const uint8_t* data, size_t size, char digit)
{
    const bool whole = size > 0 && (data[0] & 1);
    std::vector<uint8_t> bytes;
    if (!whole)
        bytes = {'G', 'B', 'O', static_cast<uint8_t>(digit)};
    bytes.insert(bytes.end(), data + (whole || size == 0 ? 0 : 1), data + size);
    FILE* f = std::fopen(ScratchFile().c_str(), "wb");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

uint16_t Word(const uint8_t* data, size_t size, size_t at)
{
    return at + 1 < size ? static_cast<uint16_t>(data[at] | data[at + 1] << 8) : 0;
}

// The same calls for either version; the lambdas supply the version's identifiers.
template <class File, class Locate, class LoadFrom, class SaveTo>
void Exercise(File& f, const uint8_t* data, size_t size, Locate locate, LoadFrom loadFrom, SaveTo saveTo)
{
    if (!f.FileIsEmpty()) {
        f.First();
        while (!f.Eof())
            f.Next();
        f.GetCurID();
    }
    std::vector<uint8_t> buffer(size > 6 ? data[6] * 16u : 64u);
    const uint16_t id = Word(data, size, 4), objectId = Word(data, size, 6);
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
    WriteFile(data, size, '0');
    try {
        pixlark::gbofile::TGBOFile f(ScratchFile(), false);
        Exercise(
            f, data, size, [](auto& g, uint16_t a, uint16_t b) { return g.Locate(a, b); },
            [](auto& g, uint16_t a, uint16_t b, std::vector<uint8_t>& buf) {
                g.LoadFrom(a, b, static_cast<int32_t>(buf.size()), buf.data());
            },
            [](auto& g, uint16_t a, uint16_t b, const std::vector<uint8_t>& buf) {
                g.SaveTo(a, b, static_cast<int32_t>(buf.size()), buf.data());
            });
    } catch (const platform::Exception&) {
    }
    WriteFile(data, size, '1');
    const uint16_t third = Word(data, size, 8);
    try {
        pixlark::ProGboFile::TProGBOFile f(ScratchFile(), false);
        Exercise(
            f, data, size, [&](auto& g, uint16_t a, uint16_t b) { return g.Locate(a, b, third); },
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
