/*
 * Implements Win32-style drawing calls on top of TCanvas, with a device context being simply a
 * pointer to a canvas. Calls check their arguments first and report failure through the return
 * value, then work through the canvas's fills, pixel access, block copies and clipped glyphs.
 * Edges and buttons are built from FrameSides layers. DrawText splits text into paragraphs, wraps
 * them into lines, measures each line and then draws it, using the same character positions for
 * measuring and drawing. The canvas carries the state shared between calls: brush, font, BkMode,
 * ColorDepth and clipping region.
 */
#include <platform/graphics/Frame3D.h>
#include <platform/graphics/Gdi.h>
#include <platform/graphics/Text.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

namespace platform {

namespace {

// Fills `r` (canvas coordinates) with one colour, whatever the brush.
void FillWith(TCanvas& canvas, const TRect& r, TColor color)
{
    const TBrush saved = canvas.Brush;
    canvas.Brush = {color, bsSolid};
    canvas.FillRect(r);
    canvas.Brush = saved;
}

// Accepts 32-bit uncompressed images alone, so callers can treat the bits as rows of uint32_t with
// no padding between them. The height may be negative, which means the rows are stored top-down.
bool IsSupportedDib(const BITMAPINFO* info)
{
    if (!info)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    return h.biPlanes == 1 && h.biBitCount == 32 && h.biCompression == BI_RGB && h.biWidth > 0 && h.biHeight != 0;
}

} // namespace

// The new canvas has no surface and draws nothing until SetTarget gives it one. The caller owns it
// and releases it with DeleteDC.
HDC CreateCompatibleDC(HDC) { return new (std::nothrow) TCanvas(); }

// Pass only a canvas that was created with new, as CreateCompatibleDC does. A handle from
// GetHandle can be the address of a canvas that is a member of another object, which must not be
// deleted here.
bool DeleteDC(HDC dc)
{
    delete dc;
    return dc != nullptr;
}

bool DeleteObject(HGDIOBJ object)
{
    delete object;
    return object != nullptr;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, uint32_t usage, void** bits, void* section, uint32_t offset)
{
    // Cleared before any check, so that every failing return leaves the caller with a null
    // pointer.
    if (bits)
        *bits = nullptr;
    if (!IsSupportedDib(info) || usage != DIB_RGB_COLORS || section || offset)
        return nullptr;
    const int64_t width = info->bmiHeader.biWidth;
    // The height is widened before it is negated, because the lowest 32-bit value has no positive
    // 32-bit counterpart.
    const int64_t height =
        info->bmiHeader.biHeight < 0 ? -static_cast<int64_t>(info->bmiHeader.biHeight) : info->bmiHeader.biHeight;
    if (width * height * 4 > INT32_MAX) // the image size must fit the header's 32-bit field
        return nullptr;
    auto* dib = new (std::nothrow) TDIBSection();
    if (!dib)
        return nullptr;
    // The nothrow new covers just the object itself; the pixel storage reports exhaustion by
    // throwing, which is turned into the same null result.
    try {
        dib->Pixels.assign(static_cast<size_t>(width * height), 0);
    } catch (const std::bad_alloc&) {
        delete dib;
        return nullptr;
    }
    dib->Width = static_cast<int32_t>(width);
    dib->Height = static_cast<int32_t>(height);
    dib->BottomUp = info->bmiHeader.biHeight > 0;
    // The caller writes straight into the section's own storage, so the pointer lasts until
    // DeleteObject and Pixels must not be resized meanwhile.
    if (bits)
        *bits = dib->Pixels.data();
    return dib;
}

bool GdiFlush() { return true; }

int32_t StretchDIBits(HDC dc, int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight, int32_t xSrc,
                      int32_t ySrc, int32_t srcWidth, int32_t srcHeight, const void* bits, const BITMAPINFO* info,
                      uint32_t usage, uint32_t rop)
{
    if (!dc || !bits || !IsSupportedDib(info) || usage != DIB_RGB_COLORS || rop != SRCCOPY)
        return 0;
    // No scaling or mirroring is done: the two sizes must be equal and positive, otherwise nothing
    // is copied and the result is 0.
    if (destWidth != srcWidth || destHeight != srcHeight || srcWidth <= 0 || srcHeight <= 0)
        return 0;
    const int32_t w = info->bmiHeader.biWidth;
    const bool bottomUp = info->bmiHeader.biHeight > 0;
    const int32_t h = bottomUp ? info->bmiHeader.biHeight : -info->bmiHeader.biHeight;
    const auto* pixels = static_cast<const uint32_t*>(bits);
    // Only the part of the source rectangle inside the DIB is copied.
    const int32_t colLo = std::max(xSrc, 0), colHi = std::min(xSrc + srcWidth, w);
    const int32_t rowLo = std::max(ySrc, 0), rowHi = std::min(ySrc + srcHeight, h);
    if (colLo >= colHi || rowLo >= rowHi)
        return 0;
    const int32_t rows = rowHi - rowLo;
    // Columns cut off on the left move the destination by the same amount: with xSrc = -3, colLo
    // is 0 and drawing starts at xDest + 3.
    const int32_t x = xDest + (colLo - xSrc);
    // With h = 10, ySrc = 8 and srcHeight = 4, rows 8 and 9 exist. rowHi is 10, so y is yDest + 2,
    // leaving the place of the two absent upper rows untouched; row 9 is drawn first and the
    // negative stride then steps back to row 8.
    if (bottomUp) { // DIB row r is row h - 1 - r from the top; the highest row is drawn first
        const int32_t y = yDest + (ySrc + srcHeight - rowHi);
        dc->CopyPixels(x, y, pixels + static_cast<ptrdiff_t>(rowHi - 1) * w + colLo, colHi - colLo, rows,
                       -static_cast<ptrdiff_t>(w));
    } else {
        const int32_t y = yDest + (rowLo - ySrc);
        dc->CopyPixels(x, y, pixels + static_cast<ptrdiff_t>(rowLo) * w + colLo, colHi - colLo, rows, w);
    }
    // Counts the rows taken from the DIB, whether or not the canvas's clipping let them show.
    return rows;
}

bool PatBlt(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop)
{
    if (!dc)
        return false;
    const TRect r = Bounds(x, y, width, height);
    switch (rop) {
    case BLACKNESS: FillWith(*dc, r, clBlack); return true;
    case WHITENESS: FillWith(*dc, r, clWhite); return true;
    // Unlike the two fixed colours above, this follows the canvas brush, so a clear brush paints
    // nothing yet the call still succeeds.
    case PATCOPY: dc->FillRect(r); return true;
    default: return false;
    }
}

namespace {

// Rounds one component to `bits` bits and widens it back by repeating its top bits.
uint8_t Quantize(uint8_t v, int bits)
{
    const int levels = (1 << bits) - 1;
    // Adding 127 rounds to the nearest level, and the way back truncates. For v = 200 and 5 bits,
    // levels is 31, q is 6327 / 255 = 24 and the result is 24 * 255 / 31 = 197. 0 and 255 map to
    // themselves.
    const int q = (v * levels + 127) / 255;
    return static_cast<uint8_t>(q * 255 / levels);
}

TColor NearestOf(const TColor* palette, size_t count, TColor c)
{
    auto distance = [c](TColor p) {
        const int dr = GetRValue(p) - GetRValue(c), dg = GetGValue(p) - GetGValue(c), db = GetBValue(p) - GetBValue(c);
        return dr * dr + dg * dg + db * db;
    };
    // Compares squared distances, which order the same as real ones without a root. On a tie the
    // earlier palette entry wins, and the palette must not be empty because the result is
    // dereferenced.
    return *std::min_element(palette, palette + count, [&](TColor a, TColor b) { return distance(a) < distance(b); });
}

} // namespace

TColor GetNearestColor(HDC dc, TColor color)
{
    if (!dc)
        return CLR_INVALID;
    // System colours have to be resolved before the mask, which would otherwise strip the flag
    // that marks them. The mask also reduces markers such as clNone to plain colour bytes.
    const TColor c = ColorToRGB(color) & 0xFFFFFF;
    const uint8_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    switch (dc->ColorDepth) {
    case 16: return RGB(Quantize(r, 5), Quantize(g, 6), Quantize(b, 5));
    case 15: return RGB(Quantize(r, 5), Quantize(g, 5), Quantize(b, 5));
    case 8: { // the 6 x 6 x 6 colour cube
        // Rounds to the nearest multiple of 51: 25 gives 50 / 51 = 0, while 26 gives 1 * 51 = 51.
        auto level = [](uint8_t v) { return static_cast<uint8_t>((v + 25) / 51 * 51); };
        return RGB(level(r), level(g), level(b));
    }
    case 4: {
        static constexpr TColor vga[] = {clBlack, clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clSilver,
                                         clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
        return NearestOf(vga, std::size(vga), c);
    }
    case 1: {
        static constexpr TColor mono[] = {clBlack, clWhite};
        return NearestOf(mono, std::size(mono), c);
    }
    default: return c;
    }
}

int32_t SetBkMode(HDC dc, int32_t mode)
{
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    // Hands back the previous mode so the caller can restore it; 0 is neither mode and therefore
    // signals a refused call.
    return std::exchange(dc->BkMode, mode);
}

int32_t ExcludeClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!dc)
        return REGION_ERROR;
    dc->ExcludeClipRect({left, top, right, bottom});
    const size_t pieces = dc->GetClipRegion().size();
    // The answer describes what is left of the region, not whether this call removed anything.
    return pieces == 0 ? NULLREGION : pieces == 1 ? SIMPLEREGION : COMPLEXREGION;
}

namespace {

void InvertPixel(TCanvas& canvas, int32_t x, int32_t y)
{
    // Inverting twice gives the original colour back. Pixels outside the clipping region read as
    // CLR_INVALID and are skipped, and the mask keeps the top byte zero so the result stays a
    // plain RGB value.
    TColor c = canvas.GetPixels(x, y);
    if (c != CLR_INVALID)
        canvas.SetPixels(x, y, ~c & 0xFFFFFF);
}

} // namespace

// Inverts every other pixel along the border, so a second call with the same rectangle and
// clipping erases the first. This works only if each pixel is visited once per call, since a
// second inversion would cancel the dot.
bool DrawFocusRect(HDC dc, const TRect& r)
{
    if (!dc)
        return false;
    if (r.IsEmpty())
        return true;
    auto dot = [&](int32_t x, int32_t y) {
        if ((x - r.Left + y - r.Top) % 2 == 0)
            InvertPixel(*dc, x, y);
    };
    for (int32_t x = r.Left; x < r.Right; ++x) {
        dot(x, r.Top);
        // In a rectangle one pixel high the bottom row is the top row, and inverting it again
        // would wipe out the dots just made.
        if (r.Bottom - 1 > r.Top)
            dot(x, r.Bottom - 1);
    }
    // The corners already belong to the horizontal runs, so the vertical ones start and stop one
    // pixel short of them.
    for (int32_t y = r.Top + 1; y < r.Bottom - 1; ++y) {
        dot(r.Left, y);
        if (r.Right - 1 > r.Left)
            dot(r.Right - 1, y);
    }
    return true;
}

namespace {

struct TEdgeColors {
    TColor TopLeft, BottomRight;
};

// Colours of one border layer of DrawEdge.
TEdgeColors BorderColors(bool outer, bool raised, uint32_t flags)
{
    // Mono is tested before flat and wins if both flags are set. Neither depends on `raised`, so
    // such edges look the same raised or sunken.
    if (flags & BF_MONO)
        return outer ? TEdgeColors{clWindowFrame, clWindowFrame} : TEdgeColors{clWindow, clWindow};
    if (flags & BF_FLAT)
        return outer ? TEdgeColors{clBtnShadow, clBtnShadow} : TEdgeColors{clBtnFace, clBtnFace};
    if (outer)
        return raised ? TEdgeColors{cl3DLight, cl3DDkShadow} : TEdgeColors{clBtnShadow, clBtnHighlight};
    return raised ? TEdgeColors{clBtnHighlight, clBtnShadow} : TEdgeColors{cl3DDkShadow, cl3DLight};
}

// One border layer of DrawEdge on the sides in `flags`; `r` shrinks past it.
void DrawLayer(TCanvas& canvas, TRect& r, bool outer, bool raised, uint32_t flags)
{
    const TEdgeColors colors = BorderColors(outer, raised, flags);
    FrameSides(canvas, r, colors.TopLeft, colors.BottomRight, flags);
}

} // namespace

bool DrawEdge(HDC dc, TRect& r, uint32_t edge, uint32_t flags)
{
    if (!dc)
        return false;
    // Works on a copy, so the caller's rectangle changes only with BF_ADJUST.
    TRect inside = r;
    // The outer layer must come first because each layer shrinks `inside` for the next. With both
    // layers on all sides, 0..20 becomes 1..19 and then 2..18. Sides not named in `flags` do not
    // shrink, so the middle fill reaches the edge there. If a layer's raised and sunken bits are
    // both set, raised wins.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))
        DrawLayer(*dc, inside, true, edge & BDR_RAISEDOUTER, flags);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER))
        DrawLayer(*dc, inside, false, edge & BDR_RAISEDINNER, flags);
    if ((flags & BF_MIDDLE) && !inside.IsEmpty())
        FillWith(*dc, inside, (flags & BF_MONO) ? clWindow : clBtnFace);
    if (flags & BF_ADJUST)
        r = inside;
    return true;
}

namespace {

// A downward triangle with its top row `width` pixels wide at (x, y), one pixel narrower on
// each side per row.
void DrawDownArrow(TCanvas& canvas, int32_t x, int32_t y, int32_t width, TColor color)
{
    // A width of 5 gives rows of 5, 3 and 1 pixels; an odd width is what makes the arrow end in a
    // single-pixel tip.
    for (int32_t row = 0; row < (width + 1) / 2; ++row)
        FillWith(canvas, {x + row, y + row, x + width - row, y + row + 1}, color);
}

} // namespace

bool DrawFrameControl(HDC dc, TRect& r, uint32_t type, uint32_t state)
{
    // The low byte selects the kind of control, while the pushed, flat and inactive bits lie above
    // it and are read separately.
    if (!dc || type != DFC_SCROLL || (state & 0xFF) != DFCS_SCROLLCOMBOBOX)
        return false;
    const bool pushed = state & DFCS_PUSHED;
    TRect face = r;
    const uint32_t flat = (state & DFCS_FLAT) ? BF_FLAT : 0;
    DrawEdge(dc, face, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | flat);
    // The | 1 makes the width odd for a pointed arrow, and the maximum keeps at least one pixel on
    // tiny rectangles. For 16 x 16 the width is 14 / 2 = 7, the arrow is 4 rows high, and it
    // starts 4 pixels from the left and 6 from the top.
    const int32_t width = std::max(1, ((std::min(r.Width(), r.Height()) - 2) / 2) | 1);
    int32_t x = r.Left + (r.Width() - width) / 2;
    int32_t y = r.Top + (r.Height() - (width + 1) / 2) / 2;
    // The arrow moves one pixel right and down so that it appears to sink with the button.
    if (pushed) {
        ++x;
        ++y;
    }
    if (state & DFCS_INACTIVE) { // engraved: a highlight below and right of a grey arrow
        // The highlight goes first so that the grey arrow covers it where the two overlap.
        DrawDownArrow(*dc, x + 1, y + 1, width, clBtnHighlight);
        DrawDownArrow(*dc, x, y, width, clBtnShadow);
    } else {
        DrawDownArrow(*dc, x, y, width, clBtnText);
    }
    return true;
}

bool ExtTextOut(HDC dc, int32_t x, int32_t y, uint32_t options, const TRect* r, const std::string& text)
{
    // Both options read the rectangle below, so asking for either without one is refused.
    if (!dc || (!r && (options & (ETO_OPAQUE | ETO_CLIPPED))))
        return false;
    // An opaque rectangle replaces the text-box background instead of adding to it. Both fills
    // take the brush's colour even when its style is clear.
    if (options & ETO_OPAQUE)
        FillWith(*dc, *r, dc->Brush.Color);
    else if (dc->BkMode == OPAQUE) {
        const TSize extent = dc->TextExtent(text);
        FillWith(*dc, Bounds(x, y, extent.cx, extent.cy), dc->Brush.Color);
    }
    dc->TextClipped((options & ETO_CLIPPED) ? *r : dc->GetClipRect(), x, y, text);
    return true;
}

namespace {

// One character of a formatted line: what is drawn and whether the prefix mark underlines it.
struct TMarkedChar {
    char Char;
    bool Underlined;
};
using TMarkedLine = std::vector<TMarkedChar>;

// Lays characters out from x = 0: tabs advance to the next stop, everything else by its glyph.
std::vector<int32_t> CharPositions(const TMarkedLine& line, HFONT font, int32_t tabStop, bool expandTabs)
{
    // Entry i is the left edge of character i and the extra last entry is the line's total width,
    // so back() is valid, and 0, for an empty line too.
    std::vector<int32_t> x(line.size() + 1, 0);
    for (size_t i = 0; i < line.size(); ++i) {
        const bool tab = expandTabs && line[i].Char == '\t' && tabStop > 0;
        // A tab moves to the next stop even from exactly on one: with stops every 40, both 40 and
        // 45 lead to 80. The cast keeps character codes above 127 from turning negative where char
        // is signed.
        x[i + 1] =
            tab ? (x[i] / tabStop + 1) * tabStop : x[i] + GetGlyph(font, static_cast<uint8_t>(line[i].Char)).Advance;
    }
    return x;
}

// Paragraphs at line breaks, prefix marks resolved.
std::vector<TMarkedLine> Paragraphs(const std::string& text, uint32_t format)
{
    // Starting with one paragraph means that empty text still yields one empty line.
    std::vector<TMarkedLine> paragraphs(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // The \r of a \r\n pair adds no break because the \n will, while a lone \r does. With
            // DT_SINGLELINE both characters are dropped and the text on either side is joined.
            if (!(format & DT_SINGLELINE) && (c == '\n' || i + 1 >= text.size() || text[i + 1] != '\n'))
                paragraphs.emplace_back();
            continue;
        }
        // "&File" underlines the F, "&&" gives one plain ampersand, and an ampersand at the very
        // end of the text is kept as it is.
        if (c == '&' && !(format & DT_NOPREFIX) && i + 1 < text.size()) {
            ++i;
            paragraphs.back().push_back({text[i], text[i] != '&'});
            continue;
        }
        paragraphs.back().push_back({c, false});
    }
    return paragraphs;
}

// Greedy word wrapping: a line takes words while they fit; a word wider than the line
// stands alone on its line (it is not broken inside).
std::vector<TMarkedLine> WrapWords(const TMarkedLine& paragraph, int32_t maxWidth, HFONT font, int32_t tabStop,
                                   bool tabs)
{
    std::vector<TMarkedLine> lines;
    TMarkedLine line;
    size_t i = 0;
    while (i < paragraph.size()) {
        // Each step takes a run of spaces together with the word after it, so "aa bb" is handled
        // as "aa" and " bb". At least one character is consumed, which guarantees that the loop
        // ends.
        size_t end = i;
        while (end < paragraph.size() && paragraph[end].Char == ' ')
            ++end;
        while (end < paragraph.size() && paragraph[end].Char != ' ')
            ++end;
        TMarkedLine candidate = line;
        candidate.insert(candidate.end(), paragraph.begin() + static_cast<ptrdiff_t>(i),
                         paragraph.begin() + static_cast<ptrdiff_t>(end));
        // The joined line is measured as a whole because a tab's width depends on where it falls.
        // An empty line accepts the word unmeasured, which is how an overlong word gets a line of
        // its own.
        if (!line.empty() && CharPositions(candidate, font, tabStop, tabs).back() > maxWidth) {
            lines.push_back(line);
            // Spaces at the break are dropped so the new line starts with its word; those at the
            // start of the paragraph stay.
            while (i < end && paragraph[i].Char == ' ')
                ++i;
            line.assign(paragraph.begin() + static_cast<ptrdiff_t>(i), paragraph.begin() + static_cast<ptrdiff_t>(end));
        } else {
            line = std::move(candidate);
        }
        i = end;
    }
    // Also reached with an empty paragraph, so blank lines in the text keep their height.
    lines.push_back(line);
    return lines;
}

void DrawMarkedLine(TCanvas& canvas, const TMarkedLine& line, const std::vector<int32_t>& x, TPoint at,
                    const TRect& clip, int32_t lineHeight, int32_t underlineRow)
{
    // The background must go before the glyphs, and it spans the text's own width rather than that
    // of the whole rectangle.
    if (canvas.BkMode == OPAQUE)
        FillWith(canvas, Intersect(clip, Bounds(at.X, at.Y, x.back(), lineHeight)), canvas.Brush.Color);
    for (size_t i = 0; i < line.size(); ++i) {
        // Characters are drawn singly at the computed positions so they land where measuring put
        // them. A tab only leaves its gap, even when tabs are not expanded.
        if (line[i].Char != '\t')
            canvas.TextClipped(clip, at.X + x[i], at.Y, std::string(1, line[i].Char));
        if (line[i].Underlined)
            FillWith(canvas,
                     Intersect(clip, {at.X + x[i], at.Y + underlineRow, at.X + x[i + 1], at.Y + underlineRow + 1}),
                     canvas.Font.GetColor());
    }
}

} // namespace

int32_t DrawText(HDC dc, const std::string& text, TRect& r, uint32_t format)
{
    if (!dc)
        return 0;
    const HFONT font = dc->Font.GetHandle();
    const TFontMetrics metrics = GetFontMetrics(font);
    const int32_t lineHeight = metrics.Height();
    const bool tabs = format & DT_EXPANDTABS;
    const int32_t tabStop = 8 * std::max(1, GetGlyph(font, 'x').Advance);
    std::vector<TMarkedLine> lines;
    for (const TMarkedLine& paragraph : Paragraphs(text, format)) {
        // DT_SINGLELINE overrides word wrapping, as the vertical alignment below counts on a
        // single line.
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines.push_back(paragraph);
            continue;
        }
        for (TMarkedLine& line : WrapWords(paragraph, r.Width(), font, tabStop, tabs))
            lines.push_back(std::move(line));
    }
    const int32_t height = lineHeight * static_cast<int32_t>(lines.size());
    int32_t y = r.Top;
    if (format & DT_SINGLELINE)
        y = (format & DT_BOTTOM)    ? r.Bottom - lineHeight
            : (format & DT_VCENTER) ? r.Top + (r.Height() - lineHeight) / 2
                                    : r.Top;
    // Measuring keeps Left and Top and draws nothing. Wrapping has already used the incoming
    // width, so with DT_WORDBREAK the caller must set Right beforehand; the new Right is the
    // widest line and may lie beyond the old one if a word did not fit.
    if (format & DT_CALCRECT) {
        int32_t widest = 0;
        for (const TMarkedLine& line : lines)
            widest = std::max(widest, CharPositions(line, font, tabStop, tabs).back());
        r.Right = r.Left + widest;
        r.Bottom = r.Top + height;
        return height;
    }
    // DT_NOCLIP lifts the limit of `r` but still stays within the canvas's own clipping box.
    const TRect clip = (format & DT_NOCLIP) ? dc->GetClipRect() : r;
    for (const TMarkedLine& line : lines) {
        const std::vector<int32_t> x = CharPositions(line, font, tabStop, tabs);
        const int32_t width = x.back();
        // Right wins over centre if both are set. A line wider than `r` overhangs when centred: 50
        // pixels in a width of 30 start 10 to the left.
        const int32_t left = (format & DT_RIGHT)    ? r.Right - width
                             : (format & DT_CENTER) ? r.Left + (r.Width() - width) / 2
                                                    : r.Left;
        DrawMarkedLine(*dc, line, x, {left, y}, clip, lineHeight, metrics.Ascent + 1);
        y += lineHeight;
    }
    return height;
}

namespace {

LOGFONTA ClassicFont(int32_t weight)
{
    LOGFONTA font;
    // In Win32 font descriptions a negative height asks for a character height instead of a cell
    // height.
    font.lfHeight = -11;
    font.lfWeight = weight;
    std::strncpy(font.lfFaceName, "MS Sans Serif", sizeof(font.lfFaceName) - 1);
    return font;
}

} // namespace

bool SystemParametersInfoA(uint32_t action, uint32_t size, void* param, uint32_t)
{
    auto* metrics = static_cast<NONCLIENTMETRICSA*>(param);
    // The caller must fill in cbSize before the call; it and `size` both have to match the
    // structure, and on a mismatch nothing is written.
    if (action != SPI_GETNONCLIENTMETRICS || size != sizeof(NONCLIENTMETRICSA) || !metrics ||
        metrics->cbSize != sizeof(NONCLIENTMETRICSA))
        return false;
    metrics->iBorderWidth = 1;
    metrics->iScrollWidth = metrics->iScrollHeight = 16;
    metrics->iCaptionWidth = metrics->iCaptionHeight = 18;
    metrics->iSmCaptionWidth = metrics->iSmCaptionHeight = 12;
    metrics->iMenuWidth = metrics->iMenuHeight = 18;
    metrics->lfCaptionFont = metrics->lfSmCaptionFont = ClassicFont(FW_BOLD);
    metrics->lfMenuFont = metrics->lfStatusFont = metrics->lfMessageFont = ClassicFont(FW_NORMAL);
    return true;
}

} // namespace platform
