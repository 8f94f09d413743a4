// Arbitrary bytes as an ini file: the entries of a section must read consistently, and a write
// must change exactly one entry while keeping the others and their order. Damage is read as far
// as it is sound, never crashes and never reads past the end.
#include <platform/base/Exception.h>
#include <platform/base/IniFile.h>
#include <platform/base/StrUtils.h>
#include <platform/base/StringList.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Scratch.h"

using namespace platform;

namespace {

// In memory where the system has a tmpfs: every change is flushed to the disk, which a disk
// would make the slowest part of a run.
const std::string& ScratchFile()
{
    static const std::string name = fuzz_scratch::Name("fuzz_inifile") + ".ini";
    return name;
}

void WriteFile(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(ScratchFile().c_str(), "wb");
    if (!f)
        return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::vector<std::string> Values(const TIniFile& ini, const std::string& section)
{
    TStringList list;
    ini.ReadSectionValues(section, list);
    std::vector<std::string> values;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        values.push_back(list.Get(i));
    return values;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The entries of Section as ReadSectionValues gives them, with Key's first entry set to Value or,
// without one, a new entry at the end.
std::vector<std::string> WithEntry(std::vector<std::string> values, const std::string& key, const std::string& value)
{
    for (std::string& line : values) {
        const size_t eq = line.find('=');
        if (SameText(line.substr(0, eq), key)) {
            line = line.substr(0, eq) + "=" + value;
            return values;
        }
    }
    values.push_back(key + "=" + value);
    return values;
}

void Exercise(TIniFile& ini)
{
    const std::vector<std::string> before = Values(ini, "S");
    for (const std::string& line : before) {
        const size_t eq = line.find('=');
        Check(eq != std::string::npos);
        const std::string key = line.substr(0, eq);
        for (const std::string& first : before)
            if (SameText(first.substr(0, first.find('=')), key)) {
                Check(ini.ReadString("S", key, "\n") == first.substr(first.find('=') + 1));
                break;
            }
    }
    ini.WriteString("S", "Fuzz", "value=1");
    Check(ini.ReadString("s", "FUZZ", "") == "value=1");
    Check(Values(ini, "S") == WithEntry(before, "Fuzz", "value=1"));
    ini.DeleteKey("S", "fuzz");
    Check(ini.ReadString("S", "Fuzz", "gone") == "gone");
    ini.EraseSection("S");
    Check(!ini.SectionExists("S"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFile(data, size);
    try {
        TIniFile ini(ScratchFile());
        Exercise(ini);
    } catch (const platform::Exception&) {
    }
    std::remove(ScratchFile().c_str());
    return 0;
}
