// TClipboard (the one object Clipboard() returns): text in the classic CF_TEXT form, shared with
// the desktop through the display backend, and bitmaps (CF_BITMAP), which stay in this process.
// Putting one format on the clipboard takes the other off, as on the classic clipboard; text that
// another program puts on the desktop's clipboard replaces both.
#pragma once

#include <platform/base/Exception.h>
#include <platform/base/GlobalMemory.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class TBitmap;

// Clipboard formats.
constexpr uint32_t CF_TEXT = 1; // 8-bit text ending in a zero byte, in a global memory block
constexpr uint32_t CF_BITMAP = 2;

// A clipboard operation that cannot be done (a format it does not hold or take, a bad handle).
class EClipboardException : public Exception {
public:
    using Exception::Exception;
};

class TClipboard {
public:
    TClipboard() = default;
    ~TClipboard();
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    // Whether the clipboard holds the format now (CF_TEXT: text that is not empty).
    bool HasFormat(uint32_t Format);
    // Empties the clipboard, the desktop's included.
    void Clear();

    // The text, "" when there is none. Text is cut at its first zero byte when it is put.
    std::string GetAsText();
    void SetAsText(const std::string& Value);
    // Copies the text, cut to BufSize - 1 characters and ended with a zero, into Buffer; returns
    // the number of characters copied (0 and nothing written when BufSize < 1).
    int32_t GetTextBuf(char* Buffer, int32_t BufSize);
    // Puts the zero-terminated text in Buffer (nullptr: empty text) on the clipboard.
    void SetTextBuf(const char* Buffer);

    // CF_TEXT: the block that holds the text and its zero (GlobalSize counts all of the block),
    // owned by the clipboard and valid until the clipboard's contents change; nullptr when there
    // is no text, and for every other format.
    HGLOBAL GetAsHandle(uint32_t Format);
    // CF_TEXT only: the block (from GlobalAlloc) becomes the clipboard's, which frees it when its
    // contents change; its text runs to its first zero byte or its end. Raises EClipboardException
    // for another format or a handle that names no block (which stays the caller's).
    void SetAsHandle(uint32_t Format, HGLOBAL Value);

    // Puts a copy of Source on the clipboard as CF_BITMAP.
    void Assign(const TBitmap& Source);
    // Copies the clipboard's bitmap into Dest; raises EClipboardException when there is none.
    void AssignTo(TBitmap& Dest);

private:
    // Drops what this process put on the clipboard once the desktop's text is no longer the text
    // that went with it (another program took the clipboard).
    void Follow();
    void Publish(const std::string& Text);
    void FreeText();

    HGLOBAL TextBlock = nullptr; // the text as a block, made on demand; owned
    std::string Published; // the desktop's text when the clipboard last knew it
    std::unique_ptr<TBitmap> Bitmap;
};

// The program's clipboard.
TClipboard& Clipboard();

} // namespace platform
