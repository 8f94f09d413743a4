/*
 * Turns the text of shared options into the library's enum values, with one table of names per
 * option. The parsers fetch an option's text, apply a default when it is absent and pass it
 * through one common lookup, which either returns the value or ends in a usage error. Callers
 * therefore receive only values that a table holds, or the stated default.
 */
#include <tools/gbtool/options.h>

#include <array>
#include <utility>

namespace gbtool {

namespace {

constexpr std::array<std::pair<std::string_view, pixlark::TGBExportTarget>, 4> Targets{{
    {"dmg", pixlark::gbetDMG},
    {"dmg-background", pixlark::gbetDMGBackground},
    {"gbc", pixlark::gbetGBC},
    {"gbc-background", pixlark::gbetGBCBackground},
}};

constexpr std::array<std::pair<std::string_view, pixlark::TGBColorMode>, 5> Modes{{
    {"pocket", pixlark::gbcmPocket},
    {"gameboy", pixlark::gbcmGameBoy},
    {"gbc", pixlark::gbcmGBC},
    {"sgb", pixlark::gbcmSGB},
    {"gbc-filtered", pixlark::gbcmGBCFiltered},
}};

// The value a table names, or a usage error listing the names.
template <class Value, size_t N>
Value Lookup(const std::array<std::pair<std::string_view, Value>, N>& table, const std::string& text,
             const char* option)
{
    // The list of names grows while the search runs and is used only if nothing matches. Three
    // entries give "bin, c or asm": no separator before the first, " or " before the last and a
    // comma before those between.
    std::string names;
    for (size_t i = 0; i < N; ++i) {
        if (table[i].first == text)
            return table[i].second;
        names += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(table[i].first);
    }
    UsageError(std::string(option) + " takes " + names + ", not '" + text + "'");
}

} // namespace

DataArrayOptions ParseDataArrayOptions(const platform::TProgramArgs& parsed)
{
    const std::string* format = parsed.Find("format");
    const std::string* name = parsed.Find("name");
    const std::string kind = format ? *format : "bin";
    DataArrayOptions options;
    // The template arguments are spelled out because they can't be deduced from a braced list.
    // This lookup comes first so that the checks below can treat whatever is not "bin" as c or
    // asm.
    options.Format = Lookup<pixlark::TGBDataFormat, 3>(
        {{{"bin", pixlark::gbdfBinary}, {"c", pixlark::gbdfC}, {"asm", pixlark::gbdfAsm}}}, kind, "--format");
    if (kind == "bin" && name)
        UsageError("--name goes with --format c or asm");
    if (kind != "bin" && !name)
        UsageError("--format " + kind + " needs --name NAME");
    if (name && !pixlark::IsDataArrayName(*name))
        UsageError("--name must be a C identifier (letters, digits, _), not '" + *name + "'");
    options.Name = name ? *name : "";
    return options;
}

pixlark::TGBExportTarget ParseExportTarget(const platform::TProgramArgs& parsed)
{
    const std::string* target = parsed.Find("target");
    return target ? Lookup(Targets, *target, "--target") : pixlark::gbetDMG;
}

std::optional<pixlark::TGBColorMode> ParseColorMode(const platform::TProgramArgs& parsed)
{
    const std::string* mode = parsed.Find("mode");
    return mode ? std::optional(Lookup(Modes, *mode, "--mode")) : std::nullopt;
}

std::string_view TargetName(pixlark::TGBExportTarget target)
{
    // Reads the --target table backwards, so the name returned is one that ParseExportTarget
    // accepts; "?" stands for a value without a row.
    for (const auto& [name, value] : Targets)
        if (value == target)
            return name;
    return "?";
}

} // namespace gbtool
