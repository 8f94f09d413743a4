#include <pixlark/MapGridArea.h>

#include <corvane/ShadowCanvas.h>
#include <pixlark/ColorController.h>
#include <platform/base/List.h>
#include <platform/graphics/Surface.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace pixlark {

namespace {

constexpr uint32_t GridLineColor = 0x000000;
constexpr uint32_t MarkerColor = 0xFF0000; // pure red as a surface pixel
constexpr int32_t GroupCount = 3;
constexpr int32_t SetCount = 8;

// The colour set a cell's palette override names in the current mode, or -1 for none: bits
// 0-3 hold a Game Boy Color set + 1, bits 8-10 a set + 1 of the other modes. A set beyond the
// table reads as the last one.
int32_t OverrideSet(uint16_t Palette, bool CGB)
{
    const int32_t p = CGB ? Palette & 0x0F : (Palette >> 8) & 0x07;
    return p == 0 ? -1 : std::min(p - 1, SetCount - 1);
}

} // namespace

TMapGridArea::TMapGridArea(corvane::TShadowCanvas& ASurface, const TMapAreaView& AView)
    : Surface(ASurface), View(AView), Cut(Scale()), Face(corvane::GetShadowColor(platform::clBtnFace))
{}

TMapGridArea::TCellScale TMapGridArea::Scale() const
{
    if (View.Zoom > 0)
        return {View.TileWidth, View.TileHeight, 1, View.Zoom, 0x10, 0x20, true};
    return {View.TileWidth / 2, View.TileHeight / 2, 2, 1, 0x20, 0x10, false};
}

int32_t TMapGridArea::CellWidth() const { return Cut.Columns * Cut.Scale; }
int32_t TMapGridArea::CellHeight() const { return Cut.Rows * Cut.Scale; }

uint32_t* TMapGridArea::SurfaceRow(int32_t Y) const
{
    return Surface.GetPixelMemory() + static_cast<ptrdiff_t>(Surface.GetHeight() - 1 - Y) * Surface.GetWidth();
}

const TGBTile* TMapGridArea::TileOf(const TGBMapCell& Cell) const
{
    if (Cell.Tile >= View.Tiles.GetCount())
        return nullptr;
    return static_cast<const TGBTile*>(View.Tiles.Get(Cell.Tile));
}

TMapGridArea::TCellLook TMapGridArea::LookOf(int32_t Column, int32_t Row, bool Selected) const
{
    const TGBMapType& map = View.Map;
    if (Column < 0 || Row < 0 || Column >= map.Width || Row >= map.Height)
        return {};
    const TGBMapCell& cell = map.Cells[static_cast<size_t>(Row) * static_cast<size_t>(map.Width) + Column];
    TCellLook look;
    look.Tile = TileOf(cell);
    if (!look.Tile)
        return look;
    const TGBColorController& colors = View.Colors;
    const bool cgb = colors.GetCGBSelected();
    const int32_t group = View.PropColors ? std::min<int32_t>(cell.ColorGroup, GroupCount - 1) : 0;
    int32_t set = colors.TileColorSet(*look.Tile);
    if (Cut.Override)
        if (const int32_t override = OverrideSet(cell.Palette, cgb); override >= 0)
            set = override;
    const uint32_t* table = Selected ? colors.GetCurShadowSelColorSets() : colors.GetCurShadowColorSets();
    look.Colors = table + group * 32 + set * 4;
    if (cgb) {
        look.FlipX = (cell.Flags & Cut.MirrorX) != 0;
        look.FlipY = (cell.Flags & Cut.MirrorY) != 0;
    }
    return look;
}

namespace {

// Count tile pixels, Step bytes apart from Source (negative when mirrored), into Out, each one
// Scale surface pixels wide. Pixel values above 3 come from damaged tiles; they read as 3.
template <int32_t Scale>
void WritePixels(uint32_t* Out, const uint8_t* Source, ptrdiff_t Step, int32_t Count, const uint32_t* Colors)
{
    for (int32_t j = 0; j < Count; ++j, Source += Step, Out += Scale) {
        const uint32_t color = Colors[std::min<uint8_t>(*Source, 3)];
        for (int32_t k = 0; k < Scale; ++k)
            Out[k] = color;
    }
}

// Count pixels from In to Out, in 16-byte moves that the compiler inlines (a call of memcpy
// costs more than the copy for a cell of a few dozen bytes), then the rest one by one: a tile
// may be any width from 8 to 32.
void CopyCell(uint32_t* Out, const uint32_t* In, int32_t Count)
{
    int32_t k = 0;
    for (; k + 4 <= Count; k += 4)
        std::memcpy(Out + k, In + k, 4 * sizeof(uint32_t));
    for (; k < Count; ++k)
        Out[k] = In[k];
}

} // namespace

template <int32_t Scale>
void TMapGridArea::ComposeRow(uint32_t* Row, int32_t End, const TCellLook* Looks, int32_t Count, int32_t i) const
{
    const int32_t cw = CellWidth();
    for (int32_t c = 0, x = 0; c < Count && x < End; ++c, x += cw) {
        const TCellLook& look = Looks[c];
        const int32_t end = std::min(End, x + cw);
        if (!look.Tile) {
            platform::FillPixels(Row + x, static_cast<size_t>(end - x), Face);
            continue;
        }
        if (look.Twin >= 0 && end - x == cw) {
            CopyCell(Row + x, Row + look.Twin * cw, cw);
            continue;
        }
        const int32_t tileRow = (look.FlipY ? Cut.Rows - 1 - i : i) * Cut.Step;
        const uint8_t* first = look.Tile->Pixels + tileRow * 32 + (look.FlipX ? (Cut.Columns - 1) * Cut.Step : 0);
        const ptrdiff_t step = look.FlipX ? -Cut.Step : Cut.Step;
        if (end - x == cw) {
            WritePixels<Scale>(Row + x, first, step, Cut.Columns, look.Colors);
            continue;
        }
        // A cell cut by the surface's right edge.
        for (int32_t px = x; px < end; ++px)
            Row[px] = look.Colors[std::min<uint8_t>(first[(px - x) / Scale * step], 3)];
    }
}

void TMapGridArea::ComposeAnyRow(uint32_t* Row, int32_t End, const TCellLook* Looks, int32_t Count, int32_t i) const
{
    switch (Cut.Scale) {
    case 1: return ComposeRow<1>(Row, End, Looks, Count, i);
    case 2: return ComposeRow<2>(Row, End, Looks, Count, i);
    case 3: return ComposeRow<3>(Row, End, Looks, Count, i);
    case 4: return ComposeRow<4>(Row, End, Looks, Count, i);
    case 5: return ComposeRow<5>(Row, End, Looks, Count, i);
    case 6: return ComposeRow<6>(Row, End, Looks, Count, i);
    case 7: return ComposeRow<7>(Row, End, Looks, Count, i);
    default: return ComposeRow<8>(Row, End, Looks, Count, i);
    }
}

// Maps repeat a few tiles over and over: a row's cells are looked up in a small open-addressed
// table of the distinct looks seen so far in that row.
void TMapGridArea::FindTwins(std::vector<TCellLook>& Looks, std::vector<int32_t>& Slots)
{
    const size_t mask = Slots.size() - 1; // a power of two, at least twice the cells
    std::fill(Slots.begin(), Slots.end(), -1);
    for (size_t c = 0; c < Looks.size(); ++c) {
        TCellLook& look = Looks[c];
        if (!look.Tile)
            continue;
        size_t slot = (reinterpret_cast<uintptr_t>(look.Tile) / sizeof(TGBTile) * 31 +
                       reinterpret_cast<uintptr_t>(look.Colors) / 16 + look.FlipX * 2 + look.FlipY) &
                      mask;
        for (; Slots[slot] >= 0; slot = (slot + 1) & mask)
            if (Looks[Slots[slot]].SameAs(look)) {
                look.Twin = Slots[slot];
                break;
            }
        if (look.Twin < 0)
            Slots[slot] = static_cast<int32_t>(c);
    }
}

void TMapGridArea::RepeatRow(int32_t Y, int32_t Count, int32_t X, int32_t Width) const
{
    const uint32_t* source = SurfaceRow(Y) + X;
    const int32_t last = std::min(Y + Count, Surface.GetHeight());
    for (int32_t y = Y + 1; y < last; ++y)
        std::memcpy(SurfaceRow(y) + X, source, static_cast<size_t>(Width) * sizeof(uint32_t));
}

void TMapGridArea::GridExtent(int32_t& DrawnWidth, int32_t& DrawnHeight) const
{
    const int32_t width = Surface.GetWidth(), height = Surface.GetHeight();
    const int32_t cw = CellWidth(), ch = CellHeight();
    const int32_t visibleRows = height / ch, visibleColumns = width / cw;
    // Up to the map's last cell when it ends inside the surface (nothing when the view starts
    // past it), else across the whole surface.
    DrawnHeight = View.Map.Height > View.Top + visibleRows ? height : (View.Map.Height - View.Top) * ch;
    DrawnWidth = View.Map.Width > View.Left + visibleColumns ? width : (View.Map.Width - View.Left) * cw;
}

// Row by row of surface pixels: each tile pixel row of a row of cells is composed once, across
// all of its cells, with the vertical grid lines, and then copied into the Scale - 1 surface
// rows below it; a cell's last row takes the horizontal line. Each surface row is written
// once, while it is in the cache, which is what keeps a full repaint cheap.
void TMapGridArea::DrawCells(bool GridLines)
{
    const int32_t width = Surface.GetWidth(), height = Surface.GetHeight();
    const int32_t cw = CellWidth(), ch = CellHeight();
    int32_t drawnWidth = 0, drawnHeight = 0;
    if (GridLines)
        GridExtent(drawnWidth, drawnHeight);
    // Partly visible cells at the right and bottom are drawn too, cut at the surface's edge.
    const int32_t columns = width / cw + 1, rows = height / ch + 1;
    std::vector<TCellLook> looks(static_cast<size_t>(columns));
    std::vector<int32_t> slots(std::bit_ceil(2 * static_cast<size_t>(columns)));
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t row = View.Top + r;
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t column = View.Left + c;
            looks[c] = LookOf(column, row, View.Zone.Contains(column, row));
        }
        FindTwins(looks, slots);
        for (int32_t i = 0; i < Cut.Rows; ++i) {
            const int32_t y = r * ch + i * Cut.Scale;
            if (y >= height)
                break;
            uint32_t* line = SurfaceRow(y);
            ComposeAnyRow(line, width, looks.data(), columns, i);
            if (y < drawnHeight)
                for (int32_t x = cw - 1; x < drawnWidth; x += cw)
                    line[x] = GridLineColor;
            RepeatRow(y, Cut.Scale, 0, width);
        }
        if (const int32_t last = r * ch + ch - 1; last < drawnHeight)
            Surface.HorLine(0, last, drawnWidth, GridLineColor);
    }
}

void TMapGridArea::DrawCellAtCorner(int32_t Column, int32_t Row, bool Selected)
{
    const TCellLook look = LookOf(Column, Row, Selected);
    const int32_t width = std::min(CellWidth(), Surface.GetWidth());
    for (int32_t i = 0; i < Cut.Rows; ++i) {
        const int32_t y = i * Cut.Scale;
        if (y >= Surface.GetHeight())
            break;
        ComposeAnyRow(SurfaceRow(y), width, &look, 1, i);
        RepeatRow(y, Cut.Scale, 0, width);
    }
}

void TMapGridArea::ClippedHorLine(int32_t X, int32_t Y, int32_t Length, const platform::TRect& Clip) const
{
    if (Y < Clip.Top || Y >= Clip.Bottom)
        return;
    const int32_t from = std::max(X, Clip.Left), to = std::min(X + Length, Clip.Right);
    Surface.HorLine(from, Y, to - from, MarkerColor);
}

void TMapGridArea::ClippedVerLine(int32_t X, int32_t Y, int32_t Length, const platform::TRect& Clip) const
{
    if (X < Clip.Left || X >= Clip.Right)
        return;
    const int32_t from = std::max(Y, Clip.Top), to = std::min(Y + Length, Clip.Bottom);
    Surface.VerLine(X, from, to - from, MarkerColor);
}

void TMapGridArea::DrawDoubleMarkers(int32_t OffsetX, int32_t OffsetY, const platform::TRect& Clip)
{
    // s: the surface size of 8 map pixels; a cross every 16 map pixels.
    const int32_t s = View.Zoom > 0 ? 8 * View.Zoom : 4, step = 2 * s;
    const int64_t nx = ((static_cast<int64_t>(View.Map.Width) - View.Left) * View.TileWidth - 8) / 16;
    const int64_t ny = ((static_cast<int64_t>(View.Map.Height) - View.Top) * View.TileHeight - 8) / 16;
    if (nx < 1 || ny < 1)
        return;
    // With 8-pixel tiles a view scrolled by an odd number of cells starts half a block in.
    const int32_t ox = -1 - (View.TileWidth == 8 ? (View.Left % 2) * s : 0);
    const int32_t oy = -1 - (View.TileHeight == 8 ? (View.Top % 2) * s : 0);
    // Only the crosses that reach into Clip: a cross covers its centre and one pixel each way.
    const platform::TRect clip =
        platform::Intersect(Clip, platform::Rect(0, 0, Surface.GetWidth(), Surface.GetHeight()));
    const int64_t firstColumn = std::max<int64_t>(1, (clip.Left + OffsetX - 1 - ox) / step);
    const int64_t lastColumn = std::min<int64_t>(nx, (clip.Right + OffsetX - ox) / step + 1);
    const int64_t firstRow = std::max<int64_t>(1, (clip.Top + OffsetY - 1 - oy) / step);
    const int64_t lastRow = std::min<int64_t>(ny, (clip.Bottom + OffsetY - oy) / step + 1);
    for (int64_t r = firstRow; r <= lastRow; ++r)
        for (int64_t c = firstColumn; c <= lastColumn; ++c) {
            const int32_t cx = static_cast<int32_t>(c * step + ox - OffsetX);
            const int32_t cy = static_cast<int32_t>(r * step + oy - OffsetY);
            ClippedHorLine(cx - 1, cy, 3, clip);
            ClippedVerLine(cx, cy - 1, 3, clip);
        }
}

} // namespace pixlark
