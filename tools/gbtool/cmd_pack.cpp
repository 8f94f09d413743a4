// gbtool pack / unpack: the console compressor on files, for builds. pack writes the raw stream,
// or with --format c / asm the stream as a C array or assembler db lines, ready to include in a
// console program.
#include <tools/gbtool/commands.h>

#include <pixlark/GBPack.h>

#include <array>
#include <cstdio>
#include <string>

namespace gbtool {

namespace {

bool IsIdentifier(const std::string& name)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !letter(name[0]))
        return false;
    for (char c : name)
        if (!letter(c) && !digit(c))
            return false;
    return true;
}

// The stream as comma-separated bytes, `perLine` to a line, each line begun by `lead` and each
// byte written with `format` (a printf format for one unsigned value).
std::string ByteLines(const std::vector<uint8_t>& stream, size_t perLine, const std::string& lead, const char* format,
                      const char* lineEnd)
{
    std::string text;
    for (size_t i = 0; i < stream.size(); ++i) {
        const bool first = i % perLine == 0, last = i + 1 == stream.size() || (i + 1) % perLine == 0;
        char byte[8];
        std::snprintf(byte, sizeof byte, format, static_cast<unsigned>(stream[i]));
        text += (first ? lead : " ") + std::string(byte) + (last ? lineEnd : ",");
    }
    return text;
}

std::string AsC(const std::vector<uint8_t>& stream, size_t inputSize, const std::string& name)
{
    return "/* gbtool pack: " + std::to_string(inputSize) + " bytes packed into " + std::to_string(stream.size()) +
           " */\nconst unsigned char " + name + "[" + std::to_string(stream.size()) + "] = {\n" +
           ByteLines(stream, 12, "    ", "0x%02X", ",\n") + "};\n";
}

std::string AsAsm(const std::vector<uint8_t>& stream, size_t inputSize, const std::string& name)
{
    return "; gbtool pack: " + std::to_string(inputSize) + " bytes packed into " + std::to_string(stream.size()) +
           "\n" + name + ":\n" + ByteLines(stream, 16, "    db ", "$%02X", "\n");
}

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
    const std::string* format = parsed.Find("format");
    const std::string* name = parsed.Find("name");
    const std::string kind = format ? *format : "bin";
    if (kind != "bin" && kind != "c" && kind != "asm")
        UsageError("--format takes bin, c or asm, not '" + kind + "'");
    if (kind == "bin" && name)
        UsageError("--name goes with --format c or asm");
    if (kind != "bin" && !name)
        UsageError("--format " + kind + " needs --name NAME");
    if (name && !IsIdentifier(*name))
        UsageError("--name must be a C identifier (letters, digits, _), not '" + *name + "'");
    const auto [in, out] = InAndOut(parsed);

    const Converted packed = ConvertInput(in, pixlark::GBPack);
    if (kind == "c")
        WriteOutput(out, AsC(packed.Bytes, packed.InputSize, *name));
    else if (kind == "asm")
        WriteOutput(out, AsAsm(packed.Bytes, packed.InputSize, *name));
    else
        WriteOutput(out, packed.Bytes);
    return ExitOk;
}

int RunUnpack(Args args)
{
    const auto [in, out] = InAndOut(platform::ParseProgramArgs(args, {}));
    WriteOutput(out, ConvertInput(in, pixlark::GBUnpack).Bytes);
    return ExitOk;
}

} // namespace gbtool
