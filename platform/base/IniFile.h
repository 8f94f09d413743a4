// TIniFile: settings in a text file of "[section]" lines, each followed by "key=value" lines.
// Every change is on the disk when its call returns, written atomically, so a crash leaves the
// old file or the new one, never half of one; a damaged file is read as far as it is sound.
#pragma once

#include <platform/base/Exception.h>
#include <platform/base/Persistent.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class TStrings;

// A section, key or value that the file could not hold as given, or no folder for a bare name.
// Failures of the file itself raise the stream errors (EFOpenError, EFCreateError, EWriteError).
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// What the reader takes of a file: at most MaxIniFileSize bytes, lines of at most
// MaxIniLineLength bytes. Reading stops before the first line that breaks a bound, holds a NUL
// byte or is cut off by the size bound; the rest is ignored, and dropped by the next change.
// Writes that would break a bound are refused.
inline constexpr int32_t MaxIniFileSize = 1 << 20;
inline constexpr int32_t MaxIniLineLength = 64 << 10;

// The folder of ini files given by a bare name: $XDG_CONFIG_HOME/pixlark when XDG_CONFIG_HOME is
// an absolute path, else ~/.config/pixlark (the XDG base-directory rules). Raises
// EIniFileException when there is no home folder either.
std::string IniFileFolder();

// The file format: lines end with LF, CR LF or CR. A line "[name]" (blanks around it allowed)
// opens the section name; a line "key=value" in a section is an entry: the key is what stands
// before the first '=', without blanks around it, the value everything after it, exactly. Other
// lines (blank, comments starting with ';' or '#', lines before the first section) are kept as
// they are but are no entries. Sections and keys compare ignoring letter case; a section that
// appears twice reads as one. Writing keeps the order of the file: a new key goes after the
// last line of its section that is not blank, a new section at the end.
//
// Why at once: the libraries write a few lines at a time (a recent-files list writes its section
// when the application ends) and must see a failure where it happens, which a write at
// destruction could not report. Each change reads the file again, edits it and replaces it
// (a temporary file beside it, flushed to the disk, renamed over it, the folder flushed), while
// holding a lock on the folder, so two programs changing one file lose none of each other's
// changes. A link is followed: the file it points to is the one replaced.
class TIniFile : public TObject {
public:
    // FileName without a '/' is a bare name in IniFileFolder(), which the first change creates
    // (mode 0700); any other name is used as it is. "", "." and ".." raise EIniFileException.
    // Nothing is read or written yet.
    explicit TIniFile(const std::string& FileName);

    // The path of the file.
    const std::string& GetFileName() const { return FFileName; }

    // The value of the section's first entry of that key, or Default. An unreadable file (not
    // a missing one, which reads as empty) raises EFOpenError or EReadError.
    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
    // The value as a decimal or hexadecimal integer (StrToInt's syntax), or Default when the key
    // is missing or its value is not one.
    int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) const;
    // Replaces the value of the key's first entry, or adds the entry. A section with ']', a key
    // with '=', a key or section that is empty, has blanks at either end or begins with '[', ';'
    // or '#', and anything with a line break or a NUL byte raise EIniFileException.
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value);

    // Replaces Strings' contents with the section's keys (ReadSection) or with its entries as
    // "key=value" lines (ReadSectionValues), in file order; empty for a missing section.
    void ReadSection(const std::string& Section, TStrings& Strings) const;
    void ReadSectionValues(const std::string& Section, TStrings& Strings) const;
    bool SectionExists(const std::string& Section) const;

    // Replaces every line of the section (comments too) with Entries, key=value in their order,
    // in one change of the file: a reader, or the file after a crash, has either the old section
    // or the new one. Each entry is checked as WriteString checks it before anything is written.
    void WriteSection(const std::string& Section, const std::vector<std::pair<std::string, std::string>>& Entries);

    // Removes the section with all its lines; a missing section changes nothing.
    void EraseSection(const std::string& Section);
    // Removes every entry of the key in the section.
    void DeleteKey(const std::string& Section, const std::string& Ident);
    // Nothing is ever pending: this writes the file again as it reads, creating it (and, for a
    // bare name, its folder) when it is missing and dropping a damaged tail.
    void UpdateFile();

private:
    std::string FFileName;
    bool FInConfigFolder = false;
};

} // namespace platform
