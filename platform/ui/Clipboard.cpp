/*
 * Keeps one set of contents, a text or a bitmap, in step with the desktop's clipboard. Published
 * is the yardstick: the reading methods first go through Follow, which compares it with the
 * desktop's text and drops the local block and bitmap when they differ. The writing methods go
 * through Publish, which clears the local contents and sends the new text to the desktop. A bitmap
 * goes with an empty text, so text that arrives later shows up as a change.
 */
#include <platform/graphics/Bitmap.h>
#include <platform/ui/Application.h>
#include <platform/ui/Clipboard.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

TBackend& Desktop() { return Application->GetBackend(); }

// The text of a block: its bytes up to the first zero, or all of them.
std::string TextOfBlock(HGLOBAL Block)
{
    const auto* bytes = static_cast<const char*>(GlobalLock(Block));
    std::string text(bytes, strnlen(bytes, GlobalSize(Block)));
    GlobalUnlock(Block);
    return text;
}

HGLOBAL BlockOfText(const std::string& Text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Text.size() + 1);
    std::memcpy(GlobalLock(block), Text.c_str(), Text.size() + 1);
    GlobalUnlock(block);
    return block;
}

} // namespace

TClipboard::~TClipboard() { FreeText(); }

void TClipboard::FreeText()
{
    if (TextBlock)
        GlobalFree(TextBlock);
    TextBlock = nullptr;
}

void TClipboard::Follow()
{
    std::string now = Desktop().GetClipboardText();
    if (now == Published)
        return;
    FreeText();
    Bitmap.reset();
    Published = std::move(now);
}

void TClipboard::Publish(const std::string& Text)
{
    FreeText();
    Bitmap.reset();
    Desktop().SetClipboardText(Text);
    Published = Text;
}

bool TClipboard::HasFormat(uint32_t Format)
{
    Follow();
    switch (Format) {
    case CF_TEXT: return !Published.empty();
    case CF_BITMAP: return Bitmap != nullptr;
    default: return false;
    }
}

void TClipboard::Clear() { Publish(""); }

std::string TClipboard::GetAsText()
{
    Follow();
    return Published;
}

void TClipboard::SetAsText(const std::string& Value) { Publish(Value.substr(0, Value.find('\0'))); }

int32_t TClipboard::GetTextBuf(char* Buffer, int32_t BufSize)
{
    if (!Buffer || BufSize < 1)
        return 0;
    std::string text = GetAsText();
    // One byte is kept for the zero: "hello" with BufSize 4 copies "hel" and returns 3.
    size_t n = std::min(text.size(), static_cast<size_t>(BufSize) - 1);
    std::memcpy(Buffer, text.data(), n);
    Buffer[n] = '\0';
    return static_cast<int32_t>(n);
}

void TClipboard::SetTextBuf(const char* Buffer) { Publish(Buffer ? std::string(Buffer) : std::string()); }

HGLOBAL TClipboard::GetAsHandle(uint32_t Format)
{
    Follow();
    if (Format != CF_TEXT || Published.empty())
        return nullptr;
    if (!TextBlock)
        TextBlock = BlockOfText(Published);
    return TextBlock;
}

void TClipboard::SetAsHandle(uint32_t Format, HGLOBAL Value)
{
    if (Format != CF_TEXT)
        throw EClipboardException("Clipboard format " + std::to_string(Format) + " cannot be set from a handle");
    if (!GlobalLock(Value))
        throw EClipboardException("Clipboard handle names no memory block");
    GlobalUnlock(Value);
    // Going on with the clipboard's own block would let Publish free it just before it is stored
    // again.
    if (Value == TextBlock)
        return;
    // The text is read first, and the block is adopted only after Publish, whose FreeText releases
    // the block held until then.
    std::string text = TextOfBlock(Value);
    Publish(text);
    TextBlock = Value;
}

void TClipboard::Assign(const TBitmap& Source)
{
    // Copied before anything is cleared, so a copy that throws leaves the old contents; stored
    // after Publish, which resets Bitmap.
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(Source);
    Publish("");
    Bitmap = std::move(copy);
}

void TClipboard::AssignTo(TBitmap& Dest)
{
    Follow();
    if (!Bitmap)
        throw EClipboardException("The clipboard holds no bitmap");
    Dest.Assign(*Bitmap);
}

TClipboard& Clipboard()
{
    static TClipboard clipboard;
    return clipboard;
}

} // namespace platform
