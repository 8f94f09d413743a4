/*
 * Turns bytes into the contents of a source or binary file. FormatDataArray checks the request and
 * passes it to AsC or AsAsm, which put their own framing around the lines that ByteLines builds.
 * The result is returned as bytes in all three formats, so a caller can write it out in one way.
 */
#include <pixlark/GBDataArray.h>

#include <cstdio>

namespace pixlark {

namespace {

// The bytes comma-separated, perLine to a line, each line begun by `lead` and ended by
// `lineEnd`, each byte written with `format` (a printf format for one unsigned value).
std::string ByteLines(std::span<const uint8_t> data, size_t perLine, const char* lead, const char* format,
                      const char* lineEnd)
{
    std::string text;
    for (size_t i = 0; i < data.size(); ++i) {
        // With 13 bytes at 12 to a line, bytes 11 and 12 both count as last: one fills its line,
        // the other ends the data.
        const bool first = i % perLine == 0, last = i + 1 == data.size() || (i + 1) % perLine == 0;
        // The longest text, such as 0xFF, needs five characters with its terminator.
        char byte[8];
        std::snprintf(byte, sizeof byte, format, static_cast<unsigned>(data[i]));
        text += (first ? lead : " ") + std::string(byte) + (last ? lineEnd : ",");
    }
    return text;
}

std::string AsC(std::span<const uint8_t> data, const std::string& name, const std::string& comment)
{
    // The line end carries a comma of its own, since ByteLines puts lineEnd in place of the
    // separator after the last byte of a line.
    return (comment.empty() ? "" : "/* " + comment + " */\n") + "const unsigned char " + name + "[" +
           std::to_string(data.size()) + "] = {\n" + ByteLines(data, 12, "    ", "0x%02X", ",\n") + "};\n";
}

std::string AsAsm(std::span<const uint8_t> data, const std::string& name, const std::string& comment)
{
    // No comma in the line end here: a db line stops at its last value. Empty data leaves just the
    // label.
    return (comment.empty() ? "" : "; " + comment + "\n") + name + ":\n" +
           ByteLines(data, 16, "    db ", "$%02X", "\n");
}

} // namespace

bool IsDataArrayName(std::string_view name)
{
    // Explicit ASCII ranges keep the answer independent of the locale.
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !letter(name[0]))
        return false;
    for (char c : name)
        if (!letter(c) && !digit(c))
            return false;
    return true;
}

std::vector<uint8_t> FormatDataArray(std::span<const uint8_t> data, TGBDataFormat format, const std::string& name,
                                     const std::string& comment)
{
    // Returns ahead of the checks, so a binary request may carry any name and may be empty.
    if (format == gbdfBinary)
        return {data.begin(), data.end()};
    if (!IsDataArrayName(name))
        throw EGBDataArray("'" + name + "' cannot name an array (letters, digits and _, not first a digit)");
    if (format == gbdfC && data.empty())
        throw EGBDataArray("the array " + name + " would be empty, and C has no empty arrays");
    const std::string text = format == gbdfC ? AsC(data, name, comment) : AsAsm(data, name, comment);
    return {text.begin(), text.end()};
}

} // namespace pixlark
