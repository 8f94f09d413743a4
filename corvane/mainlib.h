// Free routines shared by both libraries and offered to hosts: raw byte buffers, small string
// helpers, the bit length of an integer, a digits-only filter for edit boxes, message boxes of
// two kinds, text lines from streams, text between the clipboard
// and streams, relative paths, and the program the desktop opens a file type with.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

namespace platform {
class TCustomEdit;
class TStream;
class TStrings;
} // namespace platform

namespace corvane {

// Buffers are untyped memory; a count of zero or less touches nothing. The caller guarantees
// that `count` bytes are accessible; nothing here checks sizes.
void ClearBuf(void* buf, int32_t count); // sets count bytes to 0
// Copies count bytes from source to dest. The two are not expected to overlap; if they do,
// the copy still behaves as if the source had been read first.
void CopyBuf(const void* source, void* dest, int32_t count);
void SetBuffer(void* buf, int32_t a, int32_t b, uint8_t fill); // a * b bytes := fill
// True when the first count bytes of a and b are equal (also when count <= 0).
bool MemComp(const void* a, const void* b, int32_t count);

// Binary digits needed to write n: 1 for every n <= 1, else floor(log2(n)) + 1.
int32_t BitsNeeded(int32_t n);

// 1-based position of the last c in s, or -1 (also for an empty s).
int32_t CharLocBackWards(const std::string& s, char c);

// Appends the words of s to list with the list's own Add (so a sorted list sorts them). Words
// are separated by runs of TAB, space, comma, colon and semicolon; no empty word is added.
void SeparateStrData(const std::string& s, platform::TStrings& list);

// s as an integer (platform::StrToInt syntax), or 0 for any text that does not convert.
int32_t SaveStrToInt(const std::string& s);

// value trimmed; only when value is empty, def trimmed instead (a blank value gives "").
std::string LoadString(const std::string& value, const std::string& def);

// The change handler of a numeric edit box: removes every character but '0'..'9' from its text,
// leaving the caret where the user was typing (one place back) when something went. Writing the
// text back raises the edit's OnChange, which calls this again: the edit's Tag is the flag that
// tells that call to do nothing (a call finding Tag non-zero only resets it to 0). Tag is 0 when
// this returns.
void ForceNumbers(platform::TCustomEdit& Edit);

// Shows Text in a message box of the application: Kind 0 captioned "Confirm" with Flags +
// MB_ICONQUESTION, Kind 1 "Error" with Flags + MB_ICONHAND (added, so Flags names only a button
// set), any other Kind without caption and with Flags as they are. Returns the id of the button
// pressed (IDOK, IDYES, ...), or 0, showing nothing, when there is no application.
int32_t Msg(const std::string& Text, int32_t Kind, int32_t Flags);

// ---- Streams and the clipboard ----

// Reads the next line from the stream's position into line (emptied first). A line ends at CR
// or LF, or at the end of the stream; a CR or LF right after the first belongs to the same
// break, so CR LF, LF CR, CR CR and LF LF are each one break (an empty line between two breaks
// of one kind is not seen). The break is not part of line. Read lines while the position is
// below the size.
void LineFromStream(platform::TStream& stream, std::string& line);

// Writes the clipboard's text (no terminating zero) at position 0 of stream, which is not cut:
// bytes beyond the text keep their former content. No text writes nothing.
void TextClipboardToStream(platform::TStream& stream);
// Writes the clipboard's whole CF_TEXT block at position 0: the text, its zero and any slack the
// block has (GlobalSize bytes). Without text on the clipboard nothing is written.
void ClipboardToStream(platform::TStream& stream);
// Puts the stream's bytes on the clipboard as text, in a block of Size + 1 bytes that ends with
// a zero; the text is what comes before the first zero byte. A stream that yields fewer bytes
// than its size leaves zeros in their place.
void StreamToClipboard(platform::TStream& stream);
// Whether the clipboard holds a bitmap; if it does, width and height are set to its size,
// otherwise they are left alone.
bool GetClipboardBitmapSize(int32_t& width, int32_t& height);

// ---- Paths ----

// path resolved against the folder base, in the classic form: a backslash separates, "X:" starts
// a drive. An empty path gives base; a path longer than two characters whose second is ':' is
// returned as it is ("C:" alone counts as relative). Otherwise both are cut into components at
// each backslash outside double quotes (a backslash that meets an empty component starts the
// next one instead, so leading and doubled backslashes survive); the path's "." components are
// skipped, each ".." drops the last component so far, the rest are appended, and the result
// joins them with backslashes. More ".." than components, or nothing left to join, raises
// EListError.
std::string ExpandRelativePath(const std::string& path, const std::string& base);
// path resolved against the folder base in POSIX form: an absolute path (starting with '/') is
// returned as it is, an empty one gives base. Otherwise the components of both (split at '/',
// empty ones and "." dropped) are joined, each ".." taking back the component before it. This
// is text alone: links are not followed, so "a/link/.." gives "a". An absolute base keeps its
// '/' and ".." does not climb above it (as the system resolves "/.."); a relative base keeps the
// ".." it cannot take back. The result never ends with '/', and is "/" or "." when nothing is
// left.
std::string ExpandRelativePosixPath(const std::string& path, const std::string& base);

// ---- File types ----

// The command line the desktop opens files of an extension (".txt", with its dot) with:
//   1. the extension's MIME type from the shared MIME database (platform::MimeTypeOfExtension:
//      the globs2 files under $XDG_DATA_HOME/mime and each $XDG_DATA_DIRS/mime);
//   2. the type's default application from the mimeapps.list files in the XDG order
//      (platform::DefaultApplicationOf: $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS,
//      $XDG_DATA_HOME/applications, $XDG_DATA_DIRS/applications);
//   3. that application's Exec line from its desktop entry (platform::DesktopEntryExec).
// The answer is the Exec line as the entry states it (field codes such as %f and %U and the
// Exec quoting untouched); the MIME type name when the type has no default application with an
// Exec line; "" when no type is known for the extension. Nothing is run: the caller owns the
// decision, and an Exec line is outside data, to be split by its quoting rules and never handed
// to a shell. Never raises for missing or damaged files.
std::string GetProgramPathFromExt(const std::string& ext);

// The printable ASCII characters 33..126 except the digits '0'..'9'; index by unsigned code.
extern const std::bitset<256> AlphaSet;

} // namespace corvane
