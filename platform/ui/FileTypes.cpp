#include <platform/base/StrUtils.h>
#include <platform/base/UniqueFd.h>
#include <platform/base/XdgDirs.h>
#include <platform/ui/FileTypes.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {

namespace {

// ---- Reading outside files ----------------------------------------------------------------------

// The file's bytes up to MaxFileTypeFileSize, cut after the last whole line when the file is
// longer; "" for a missing or unreadable file and for anything but a regular file. O_NONBLOCK:
// a FIFO planted under the name must not stall the reader.
std::string ReadBoundedFile(const std::string& path)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return "";
    std::string bytes;
    bytes.resize(std::min<size_t>(static_cast<size_t>(st.st_size), MaxFileTypeFileSize) + 1);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
        if (got == bytes.size() && got <= MaxFileTypeFileSize)
            bytes.resize(std::min(bytes.size() * 2, MaxFileTypeFileSize + 1)); // it grew meanwhile
    }
    bytes.resize(got);
    if (got > MaxFileTypeFileSize) {
        const size_t lastBreak = bytes.rfind('\n', MaxFileTypeFileSize - 1);
        bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    return bytes;
}

// Calls visit for each line of text, without its line end (LF or CR LF).
void ForEachLine(std::string_view text, const std::function<void(std::string_view)>& visit)
{
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        visit(line);
        start = end + 1;
    }
}

// The pieces of text between separators, in order (empty pieces included).
std::vector<std::string_view> SplitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

// Calls visit(group, key, value) for each "key=value" line of a key file (the format of desktop
// entries and mimeapps.list): "[group]" lines open groups, '#' lines are comments, blanks around
// the key and the value do not count. Lines before the first group are no entries.
void ForEachKeyFileEntry(std::string_view text,
                         const std::function<void(std::string_view, std::string_view, std::string_view)>& visit)
{
    std::string group;
    bool inGroup = false;
    ForEachLine(text, [&](std::string_view line) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            return;
        if (trimmed.front() == '[' && trimmed.back() == ']') {
            group = trimmed.substr(1, trimmed.size() - 2);
            inGroup = true;
            return;
        }
        const size_t eq = trimmed.find('=');
        if (!inGroup || eq == std::string::npos || eq == 0)
            return;
        const std::string key = TrimRight(std::string_view(trimmed).substr(0, eq));
        const std::string value = TrimLeft(std::string_view(trimmed).substr(eq + 1));
        visit(group, key, value);
    });
}

// ---- The shared MIME database -------------------------------------------------------------------

struct TGlobMatch {
    bool SameCase = false; // matched in the extension's own letter case
    int32_t Weight = -1;
    std::string Type;

    bool Beats(const TGlobMatch& other) const
    {
        return std::tie(SameCase, Weight) > std::tie(other.SameCase, other.Weight);
    }
};

struct TGlob {
    int32_t Weight = 0;
    std::string_view Type;
    std::string_view Pattern;
    bool CaseSensitive = false;
};

// The glob a globs2 line holds, if it holds one.
std::optional<TGlob> GlobOf(std::string_view line)
{
    if (line.empty() || line[0] == '#')
        return std::nullopt;
    const std::vector<std::string_view> fields = SplitAt(line, ':');
    if (fields.size() < 3 || fields[1].find('/') == std::string_view::npos)
        return std::nullopt;
    const std::optional<int32_t> weight = TryStrToInt(fields[0]);
    if (!weight || *weight < 0)
        return std::nullopt;
    TGlob glob{*weight, fields[1], fields[2], false};
    if (fields.size() > 3)
        for (std::string_view flag : SplitAt(fields[3], ','))
            glob.CaseSensitive = glob.CaseSensitive || flag == "cs";
    return glob;
}

// How the glob matches files with the extension, if it does.
std::optional<TGlobMatch> MatchOf(const TGlob& glob, const std::string& extension)
{
    const std::string_view suffix = glob.Pattern.substr(std::min<size_t>(1, glob.Pattern.size()));
    if (glob.Pattern.empty() || glob.Pattern[0] != '*' || suffix.find_first_of("*?[") != std::string_view::npos)
        return std::nullopt;
    if (suffix == extension)
        return TGlobMatch{true, glob.Weight, std::string(glob.Type)};
    if (!glob.CaseSensitive && SameText(suffix, extension))
        return TGlobMatch{false, glob.Weight, std::string(glob.Type)};
    return std::nullopt;
}

bool IsExtension(const std::string& extension)
{
    return extension.size() > 1 && extension[0] == '.' &&
           extension.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// ---- Desktop entries ----------------------------------------------------------------------------

struct TDesktopEntry {
    std::string Exec;
    bool Hidden = false;
};

bool IsDesktopId(const std::string& id)
{
    const std::string_view suffix = ".desktop";
    return id.size() > suffix.size() && id.size() <= 255 && id[0] != '.' &&
           std::string_view(id).substr(id.size() - suffix.size()) == suffix &&
           id.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file of the id under folder: the id itself, or a sub-folder named by the part before one of
// its dashes holding the rest. "." and ".." name no sub-folder, so the search stays inside.
std::optional<std::string> FindIdIn(const std::string& folder, std::string_view id)
{
    const std::string direct = folder + "/" + std::string(id);
    if (IsRegularFile(direct))
        return direct;
    for (size_t dash = id.find('-'); dash != std::string_view::npos; dash = id.find('-', dash + 1)) {
        const std::string_view prefix = id.substr(0, dash);
        const std::string sub = folder + "/" + std::string(prefix);
        if (prefix.empty() || prefix == "." || prefix == ".." || !IsFolder(sub))
            continue;
        if (std::optional<std::string> found = FindIdIn(sub, id.substr(dash + 1)))
            return found;
    }
    return std::nullopt;
}

// The desktop-entry escapes of a string value decoded; an unknown escape stays as it is.
std::string Unescape(std::string_view value)
{
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        const size_t known = std::string_view("sntr\\").find(next);
        if (c != '\\' || next == '\0' || known == std::string_view::npos) {
            text += c;
            continue;
        }
        text += " \n\t\r\\"[known];
        ++i;
    }
    return text;
}

// The entry of the id: the first found in the data folders, if any is.
std::optional<TDesktopEntry> LoadDesktopEntry(const std::string& id)
{
    if (!IsDesktopId(id))
        return std::nullopt;
    for (const std::string& folder : XdgDataFolders()) {
        const std::optional<std::string> path = FindIdIn(folder + "/applications", id);
        if (!path)
            continue;
        TDesktopEntry entry;
        ForEachKeyFileEntry(ReadBoundedFile(*path),
                            [&](std::string_view group, std::string_view key, std::string_view value) {
                                if (group != "Desktop Entry")
                                    return;
                                if (key == "Exec")
                                    entry.Exec = Unescape(value);
                                else if (key == "Hidden")
                                    entry.Hidden = value == "true";
                            });
        return entry;
    }
    return std::nullopt;
}

bool IsInstalled(const std::string& id)
{
    const std::optional<TDesktopEntry> entry = LoadDesktopEntry(id);
    return entry && !entry->Hidden;
}

// ---- mimeapps.list ------------------------------------------------------------------------------

// The lower-cased names of $XDG_CURRENT_DESKTOP that can be part of a file name.
std::vector<std::string> CurrentDesktops()
{
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    std::vector<std::string> desktops;
    for (std::string_view name : SplitAt(value ? value : "", ':'))
        if (!name.empty() && name.find('/') == std::string_view::npos && name[0] != '.')
            desktops.push_back(LowerCase(name));
    return desktops;
}

std::vector<std::string> MimeAppsFiles()
{
    std::vector<std::string> folders = XdgConfigFolders();
    for (const std::string& folder : XdgDataFolders())
        folders.push_back(folder + "/applications");
    const std::vector<std::string> desktops = CurrentDesktops();
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        for (const std::string& desktop : desktops)
            files.push_back(folder + "/" + desktop + "-mimeapps.list");
        files.push_back(folder + "/mimeapps.list");
    }
    return files;
}

// The installed default that the file's text lists for the type, if it lists one.
std::optional<std::string> ListedDefault(std::string_view text, const std::string& type)
{
    std::optional<std::string> found;
    ForEachKeyFileEntry(text, [&](std::string_view group, std::string_view key, std::string_view value) {
        if (found || group != "Default Applications" || !SameText(key, type))
            return;
        for (std::string_view piece : SplitAt(value, ';')) {
            const std::string id = Trim(piece);
            if (!id.empty() && IsInstalled(id)) {
                found = id;
                return;
            }
        }
    });
    return found;
}

} // namespace

std::string MimeTypeOfExtension(const std::string& Extension)
{
    if (!IsExtension(Extension))
        return "";
    TGlobMatch best;
    std::set<std::string> dropped; // types whose globs a folder searched earlier gave up
    for (const std::string& folder : XdgDataFolders()) {
        std::set<std::string> droppedHere;
        ForEachLine(ReadBoundedFile(folder + "/mime/globs2"), [&](std::string_view line) {
            const std::optional<TGlob> glob = GlobOf(line);
            if (!glob)
                return;
            const std::string type = LowerCase(glob->Type);
            if (glob->Pattern == "__NOGLOBS__")
                droppedHere.insert(type);
            if (dropped.count(type))
                return;
            if (std::optional<TGlobMatch> match = MatchOf(*glob, Extension); match && match->Beats(best))
                best = std::move(*match);
        });
        dropped.merge(droppedHere);
    }
    return best.Type;
}

std::string DefaultApplicationOf(const std::string& MimeType)
{
    if (MimeType.empty())
        return "";
    for (const std::string& file : MimeAppsFiles())
        if (std::optional<std::string> id = ListedDefault(ReadBoundedFile(file), MimeType))
            return *id;
    return "";
}

std::string DesktopEntryExec(const std::string& DesktopId)
{
    const std::optional<TDesktopEntry> entry = LoadDesktopEntry(DesktopId);
    return entry && !entry->Hidden ? entry->Exec : "";
}

} // namespace platform
