// gbtool pack / unpack: the console compressor on files, for builds. pack writes the raw stream,
// or with --format c / asm the stream as a C array or assembler db lines, ready to include in a
// console program.
#include <tools/gbtool/commands.h>
#include <tools/gbtool/options.h>

#include <pixlark/GBDataArray.h>
#include <pixlark/GBPack.h>

#include <array>
#include <string>

namespace gbtool {

namespace {

// Input and output paths: exactly two positional arguments, naming two different files.
std::pair<std::string, std::string> InAndOut(const platform::TProgramArgs& parsed)
{
    if (parsed.Positional.size() != 2)
        UsageError("expected an input and an output file (- for standard input or output)");
    RefuseSameFile(parsed.Positional[0], parsed.Positional[1]);
    return {parsed.Positional[0], parsed.Positional[1]};
}

struct Converted {
    size_t InputSize;
    std::vector<uint8_t> Bytes;
};

// Reads IN and converts it; a refusal of the library names the file.
Converted ConvertInput(const std::string& in, std::vector<uint8_t> (*convert)(std::span<const uint8_t>))
{
    const std::vector<uint8_t> data = ReadInput(in);
    try {
        return {data.size(), convert(data)};
    } catch (const pixlark::EGBPack& e) {
        Fail(DisplayName(in) + ": " + e.what());
    }
}

} // namespace

int RunPack(Args args)
{
    static constexpr std::array<std::string_view, 2> valueOptions{"format", "name"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    const DataArrayOptions options = ParseDataArrayOptions(parsed);
    const auto [in, out] = InAndOut(parsed);

    const Converted packed = ConvertInput(in, pixlark::GBPack);
    const std::string comment = "gbtool pack: " + std::to_string(packed.InputSize) + " bytes packed into " +
                                std::to_string(packed.Bytes.size());
    WriteOutput(out, pixlark::FormatDataArray(packed.Bytes, options.Format, options.Name, comment));
    return ExitOk;
}

int RunUnpack(Args args)
{
    const auto [in, out] = InAndOut(platform::ParseProgramArgs(args, {}));
    WriteOutput(out, ConvertInput(in, pixlark::GBUnpack).Bytes);
    return ExitOk;
}

} // namespace gbtool
