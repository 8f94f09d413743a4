#include <platform/base/FileReplacement.h>
#include <platform/base/IniFile.h>
#include <platform/base/StrUtils.h>
#include <platform/base/Stream.h>
#include <platform/base/StringList.h>
#include <platform/base/UniqueFd.h>
#include <platform/base/XdgDirs.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

namespace {

constexpr const char* ConfigSubfolder = "pixlark";

std::string Reason(int error) { return std::strerror(error); }

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// ---- The text of a file -------------------------------------------------------------------------

struct TIniSection {
    std::string Name;
    std::vector<std::string> Lines; // as in the file, without line ends
};

struct TIniText {
    std::vector<std::string> Preamble; // the lines before the first section
    std::vector<TIniSection> Sections;
};

struct TEntry {
    std::string_view Key;
    std::string_view Value;
};

// The entry a line holds, if it holds one.
std::optional<TEntry> EntryOf(std::string_view line)
{
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    const std::string_view text = line.substr(start);
    const size_t eq = text.find('=');
    if (text.empty() || text[0] == ';' || text[0] == '#' || eq == std::string_view::npos)
        return std::nullopt;
    std::string_view key = text.substr(0, eq);
    while (!key.empty() && IsBlank(key.back()))
        key.remove_suffix(1);
    if (key.empty())
        return std::nullopt;
    return TEntry{key, text.substr(eq + 1)};
}

// The name of the section a line opens, if it opens one.
std::optional<std::string> SectionOf(std::string_view line)
{
    const std::string trimmed = Trim(line);
    const size_t close = trimmed.find(']');
    if (trimmed.empty() || trimmed[0] != '[' || close == std::string::npos)
        return std::nullopt;
    return Trim(std::string_view(trimmed).substr(1, close - 1));
}

// The part of what was read that is sound: whole lines within the bounds, up to the first one
// that is too long, holds a NUL byte or was cut off by the size bound (Complete: the whole file
// was read).
std::string_view SoundPart(std::string_view bytes, bool Complete)
{
    size_t end = 0;
    while (end < bytes.size()) {
        const size_t eol = bytes.find_first_of(std::string_view("\r\n\0", 3), end);
        const size_t lineEnd = eol == std::string_view::npos ? bytes.size() : eol;
        if (lineEnd - end > static_cast<size_t>(MaxIniLineLength))
            break;
        if (eol == std::string_view::npos)
            return Complete ? bytes : bytes.substr(0, end);
        if (bytes[eol] == '\0')
            break;
        end = eol + (bytes.compare(eol, 2, "\r\n") == 0 ? 2 : 1);
    }
    return bytes.substr(0, end);
}

TIniText Parse(std::string_view text)
{
    TIniText ini;
    std::vector<std::string>* lines = &ini.Preamble;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find_first_of("\r\n", pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        const std::string_view line = text.substr(pos, eol - pos);
        pos = eol + (text.compare(eol, 2, "\r\n") == 0 ? 2 : 1);
        if (std::optional<std::string> name = SectionOf(line)) {
            auto same = std::find_if(ini.Sections.begin(), ini.Sections.end(),
                                     [&](const TIniSection& s) { return SameText(s.Name, *name); });
            if (same == ini.Sections.end())
                same = ini.Sections.insert(ini.Sections.end(), TIniSection{std::move(*name), {}});
            lines = &same->Lines;
        } else {
            lines->emplace_back(line);
        }
    }
    return ini;
}

std::string Serialise(const TIniText& ini)
{
    std::string text;
    for (const std::string& line : ini.Preamble)
        text += line + "\n";
    for (const TIniSection& s : ini.Sections) {
        text += "[" + s.Name + "]\n";
        for (const std::string& line : s.Lines)
            text += line + "\n";
    }
    return text;
}

const TIniSection* FindSection(const TIniText& ini, std::string_view name)
{
    for (const TIniSection& s : ini.Sections)
        if (SameText(s.Name, name))
            return &s;
    return nullptr;
}

TIniSection* FindSection(TIniText& ini, std::string_view name)
{
    return const_cast<TIniSection*>(FindSection(std::as_const(ini), name));
}

bool HasKey(const std::string& line, std::string_view ident)
{
    const std::optional<TEntry> e = EntryOf(line);
    return e && SameText(e->Key, ident);
}

// ---- Checks of what is written --------------------------------------------------------------

// Why Text cannot be written where it is meant to go, or "" when it can.
std::string Unwritable(std::string_view text, bool isName)
{
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return "holds a line break or a NUL byte";
    if (!isName)
        return "";
    if (text.empty())
        return "is empty";
    if (IsBlank(text.front()) || IsBlank(text.back()))
        return "has blanks at its start or end";
    if (text[0] == '[' || text[0] == ';' || text[0] == '#')
        return "begins with '" + std::string(1, text[0]) + "'";
    return "";
}

// ---- The file on the disk ---------------------------------------------------------------------

// Holds an exclusive lock on a folder while a change is read, edited and written; without a
// folder that can be opened (which then cannot be written either) it holds nothing.
class TFolderLock {
public:
    explicit TFolderLock(const std::string& folder) : Fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (Fd.Get() >= 0)
            while (::flock(Fd.Get(), LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    int Get() const { return Fd.Get(); }

private:
    UniqueFd Fd; // closing releases the lock
};

std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The file a change replaces: the target of a link, so that the link stays.
std::string ReplacedFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
}

// What the file holds: at most one byte over the size bound, so that a longer file is known to
// be one. A missing file holds nothing; anything but a regular file (a folder, a pipe that would
// block) raises without being opened.
std::string ReadFileBytes(const std::string& path, bool& Complete)
{
    Complete = true;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return "";
        throw EFOpenError("Cannot open file \"" + path + "\": " + Reason(errno));
    }
    if (!S_ISREG(st.st_mode))
        throw EFOpenError("Cannot open file \"" + path + "\": not a regular file");
    TFileStream in(path, fmOpenRead);
    std::string bytes(static_cast<size_t>(MaxIniFileSize) + 1, '\0');
    bytes.resize(static_cast<size_t>(in.Read(bytes.data(), static_cast<int32_t>(bytes.size()))));
    Complete = bytes.size() <= static_cast<size_t>(MaxIniFileSize);
    return bytes;
}

// The file's sound text, parsed.
TIniText Load(const std::string& path)
{
    bool complete = true;
    const std::string bytes = ReadFileBytes(path, complete);
    return Parse(SoundPart(bytes, complete));
}

// Makes every missing folder of the path, each readable by the user only (as the XDG rules ask).
void MakeFolders(const std::filesystem::path& folder)
{
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            throw EFCreateError("Cannot create folder \"" + made.string() + "\": " + Reason(errno));
    }
}

} // namespace

std::string IniFileFolder()
{
    const std::string config = XdgConfigHome();
    if (config.empty())
        throw EIniFileException("No folder for settings: XDG_CONFIG_HOME and HOME are unset and the user has no home");
    return config + "/" + ConfigSubfolder;
}

TIniFile::TIniFile(const std::string& FileName)
{
    if (FileName.empty() || FileName == "." || FileName == "..")
        throw EIniFileException("\"" + FileName + "\" is not a file name");
    FInConfigFolder = FileName.find('/') == std::string::npos;
    FFileName = FInConfigFolder ? IniFileFolder() + "/" + FileName : FileName;
}

namespace {

// Reads, edits and writes back one file under its folder's lock. Edit answers whether it changed
// anything; nothing is written when it did not.
void ChangeFile(const std::string& fileName, bool makeFolder, const std::function<bool(TIniText&)>& Edit)
{
    const std::string path = ReplacedFile(fileName);
    const std::string folder = FolderOf(path);
    if (makeFolder)
        MakeFolders(folder);
    TFolderLock lock(folder);
    TIniText ini = Load(path);
    if (!Edit(ini))
        return;
    const std::string text = Serialise(ini);
    if (text.size() > static_cast<size_t>(MaxIniFileSize))
        throw EIniFileException("Cannot write \"" + path + "\": it would grow over " + IntToStr(MaxIniFileSize) +
                                " bytes");
    // A new file is readable by the user only, as settings may name the user's files.
    ReplaceFileWith(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0600);
}

// Replaces Strings' contents with one line per entry of the section, in file order.
void ListEntries(const std::string& path, const std::string& Section, TStrings& Strings,
                 std::string (*Line)(const TEntry&))
{
    Strings.Clear();
    const TIniText ini = Load(path);
    if (const TIniSection* s = FindSection(ini, Section))
        for (const std::string& line : s->Lines)
            if (const std::optional<TEntry> e = EntryOf(line))
                Strings.Add(Line(*e));
}

} // namespace

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const
{
    const TIniText ini = Load(FFileName);
    if (const TIniSection* s = FindSection(ini, Section))
        for (const std::string& line : s->Lines)
            if (HasKey(line, Ident))
                return std::string(EntryOf(line)->Value);
    return Default;
}

int32_t TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) const
{
    return TryStrToInt(ReadString(Section, Ident, "")).value_or(Default);
}

namespace {

// Raises EIniFileException when the entry could not be read back as written.
void CheckWritable(const std::string& FileName, const std::string& Section, const std::string& Ident,
                   const std::string& Value)
{
    const auto refuse = [&](const std::string& what, const std::string& why) {
        if (!why.empty())
            throw EIniFileException("Cannot write key \"" + Ident + "\" of section \"" + Section + "\" to \"" +
                                    FileName + "\": " + what + " " + why);
    };
    refuse("the section", Unwritable(Section, true));
    refuse("the section", Section.find(']') != std::string::npos ? "holds ']'" : "");
    refuse("the key", Unwritable(Ident, true));
    refuse("the key", Ident.find('=') != std::string::npos ? "holds '='" : "");
    refuse("the value", Unwritable(Value, false));
    const size_t length = Ident.size() + 1 + Value.size();
    refuse("the line", std::max(length, Section.size() + 2) > static_cast<size_t>(MaxIniLineLength)
                           ? "is longer than " + IntToStr(MaxIniLineLength) + " bytes"
                           : "");
}

// The section of that name, added at the end of the file (after a blank line) when missing.
TIniSection& SectionToWrite(TIniText& ini, const std::string& Section)
{
    if (TIniSection* s = FindSection(ini, Section))
        return *s;
    if (!ini.Sections.empty() || !ini.Preamble.empty()) {
        auto& last = ini.Sections.empty() ? ini.Preamble : ini.Sections.back().Lines;
        if (last.empty() || !Trim(last.back()).empty())
            last.emplace_back();
    }
    return ini.Sections.emplace_back(TIniSection{Section, {}});
}

} // namespace

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    CheckWritable(FFileName, Section, Ident, Value);
    ChangeFile(FFileName, FInConfigFolder, [&](TIniText& ini) {
        auto& lines = SectionToWrite(ini, Section).Lines;
        auto same = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return HasKey(l, Ident); });
        if (same != lines.end()) {
            const TEntry old = *EntryOf(*same);
            if (old.Value == Value)
                return false;
            *same = std::string(old.Key) + "=" + Value; // the key keeps the file's spelling
            return true;
        }
        auto lastText =
            std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return !Trim(l).empty(); });
        lines.insert(lastText.base(), Ident + "=" + Value);
        return true;
    });
}

void TIniFile::WriteSection(const std::string& Section, const std::vector<std::pair<std::string, std::string>>& Entries)
{
    for (const auto& [ident, value] : Entries)
        CheckWritable(FFileName, Section, ident, value);
    ChangeFile(FFileName, FInConfigFolder, [&](TIniText& ini) {
        std::vector<std::string> lines;
        for (const auto& [ident, value] : Entries)
            lines.push_back(ident + "=" + value);
        auto& section = SectionToWrite(ini, Section).Lines;
        // Blank lines after the entries (before the next section) stay where they were.
        auto lastText =
            std::find_if(section.rbegin(), section.rend(), [](const std::string& l) { return !Trim(l).empty(); });
        std::vector<std::string> tail(lastText.base(), section.end());
        lines.insert(lines.end(), tail.begin(), tail.end());
        if (lines == section)
            return false;
        section = std::move(lines);
        return true;
    });
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

void TIniFile::ReadSection(const std::string& Section, TStrings& Strings) const
{
    ListEntries(FFileName, Section, Strings, [](const TEntry& e) { return std::string(e.Key); });
}

void TIniFile::ReadSectionValues(const std::string& Section, TStrings& Strings) const
{
    ListEntries(FFileName, Section, Strings,
                [](const TEntry& e) { return std::string(e.Key) + "=" + std::string(e.Value); });
}

bool TIniFile::SectionExists(const std::string& Section) const { return FindSection(Load(FFileName), Section); }

void TIniFile::EraseSection(const std::string& Section)
{
    ChangeFile(FFileName, FInConfigFolder, [&](TIniText& ini) {
        const auto before = ini.Sections.size();
        std::erase_if(ini.Sections, [&](const TIniSection& s) { return SameText(s.Name, Section); });
        return ini.Sections.size() != before;
    });
}

void TIniFile::DeleteKey(const std::string& Section, const std::string& Ident)
{
    ChangeFile(FFileName, FInConfigFolder, [&](TIniText& ini) {
        TIniSection* s = FindSection(ini, Section);
        return s && std::erase_if(s->Lines, [&](const std::string& l) { return HasKey(l, Ident); }) > 0;
    });
}

void TIniFile::UpdateFile()
{
    ChangeFile(FFileName, FInConfigFolder, [](TIniText&) { return true; });
}

} // namespace platform
