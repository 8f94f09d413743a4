// Free routines shared by both libraries: raw byte buffers, small string helpers and the bit
// length of an integer. None keeps state between calls.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

namespace platform {
class TStrings;
}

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

// The printable ASCII characters 33..126 except the digits '0'..'9'; index by unsigned code.
extern const std::bitset<256> AlphaSet;

} // namespace corvane

namespace platform {
class TCustomEdit;
}

namespace corvane {

// The change handler of a numeric edit: removes every character but '0'..'9' from its text and,
// when one went, puts the caret one place back, where the user was typing. Writing the text
// raises the edit's OnChange again; its Tag marks that inner call, which only clears the mark.
// Entered with a Tag other than 0 it just sets Tag to 0. Tag is 0 when it returns.
void ForceNumbers(platform::TCustomEdit& edit);

// Kinds of Msg: a question, an error; any other value is a plain message.
constexpr int32_t MsgConfirm = 0;
constexpr int32_t MsgError = 1;
// Shows Text in the application's message box with the buttons of Flags (a button set such as
// MB_YESNO, no icon) and returns the id of the button pressed (IDOK, IDYES, ...). Kind 0 is
// captioned "Confirm" with the question icon, Kind 1 "Error" with the hand icon (their values
// added to Flags), any other kind has no caption and Flags as given. 0 without an application.
int32_t Msg(const std::string& Text, int32_t Kind, int32_t Flags);

} // namespace corvane
