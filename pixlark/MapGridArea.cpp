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
    : Pixels(ASurface.GetPixelMemory()), Width(ASurface.GetWidth()), Height(ASurface.GetHeight()), View(AView),
      Cut(Scale()), Face(corvane::GetShadowColor(platform::clBtnFace)), CGB(AView.Colors.GetCGBSelected()),
      PlainColors(AView.Colors.GetCurShadowColorSets()), SelectedColors(AView.Colors.GetCurShadowSelColorSets())
{}

TMapGridArea::TCellScale TMapGridArea::Scale() const
{
    if (View.Zoom > 0)
        return {View.TileWidth, View.TileHeight, 1, View.Zoom, 0x10, 0x20, true};
    return {View.TileWidth / 2, View.TileHeight / 2, 2, 1, 0x20, 0x10, false};
}

const TGBTile* TMapGridArea::TileOf(const TGBMapCell& Cell) const
{
    if (Cell.Tile >= View.Tiles.GetCount())
        return nullptr;
    return static_cast<const TGBTile*>(View.Tiles.Get(Cell.Tile));
}

TCellLook TMapGridArea::LookOf(int32_t Column, int32_t Row, bool Selected) const
{
    const TGBMapType& map = View.Map;
    if (Column < 0 || Row < 0 || Column >= map.Width || Row >= map.Height)
        return {};
    const TGBMapCell& cell = map.Cells[static_cast<size_t>(Row) * static_cast<size_t>(map.Width) + Column];
    TCellLook look;
    look.Tile = TileOf(cell);
    if (!look.Tile)
        return look;
    const int32_t group = View.PropColors ? std::min<int32_t>(cell.ColorGroup, GroupCount - 1) : 0;
    int32_t set = View.Colors.TileColorSet(*look.Tile);
    if (Cut.Override)
        if (const int32_t override = OverrideSet(cell.Palette, CGB); override >= 0)
            set = override;
    look.Colors = (Selected ? SelectedColors : PlainColors) + group * 32 + set * 4;
    if (CGB) {
        look.FlipX = (cell.Flags & Cut.MirrorX) != 0;
        look.FlipY = (cell.Flags & Cut.MirrorY) != 0;
    }
    return look;
}

namespace {

// Count pixels from In to Out. A cell row is a few dozen bytes, for which a call of memcpy
// costs more than the copy: short runs go in 32- and 16-byte moves that the compiler inlines,
// then the rest one by one (a cell may be any width from 4 pixels up).
void CopyRun(uint32_t* Out, const uint32_t* In, int32_t Count)
{
    if (Count >= 64) {
        std::memcpy(Out, In, static_cast<size_t>(Count) * sizeof(uint32_t));
        return;
    }
    int32_t k = 0;
    for (; k + 8 <= Count; k += 8)
        std::memcpy(Out + k, In + k, 8 * sizeof(uint32_t));
    if (k + 4 <= Count) {
        std::memcpy(Out + k, In + k, 4 * sizeof(uint32_t));
        k += 4;
    }
    for (; k < Count; ++k)
        Out[k] = In[k];
}

// A surface row from row Offset of the pictures of its cells: Whole cells of Width pixels,
// then the first Cut pixels of one more. Always inlined, so that it is built for the vector
// unit of its caller.
template <int32_t Width>
[[gnu::always_inline]] inline void ComposeLine(uint32_t* Line, const uint32_t* const* Cells, ptrdiff_t Offset,
                                               int32_t Whole, int32_t Cut)
{
    for (int32_t c = 0; c < Whole; ++c, Line += Width)
        std::memcpy(Line, Cells[c] + Offset, Width * sizeof(uint32_t));
    if (Cut > 0)
        CopyRun(Line, Cells[Whole] + Offset, Cut);
}

// Composing rows is where a repaint spends its time. On x86-64 this loop is also built for the
// wider vector units (one 64-byte move per row of a 16-pixel cell instead of four), and the
// dynamic loader picks the build the processor can run (a GNU indirect function).
#if defined(__x86_64__) && defined(__GLIBC__)
#define MAPGRID_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define MAPGRID_VECTOR_CLONES
#endif

MAPGRID_VECTOR_CLONES void ComposeAnyLine(uint32_t* Line, const uint32_t* const* Cells, ptrdiff_t Offset, int32_t Width,
                                          int32_t Whole, int32_t Cut)
{
    // The usual cell widths get a copy of fixed size, a few moves inlined for each cell.
    switch (Width) {
    case 4: return ComposeLine<4>(Line, Cells, Offset, Whole, Cut);
    case 8: return ComposeLine<8>(Line, Cells, Offset, Whole, Cut);
    case 16: return ComposeLine<16>(Line, Cells, Offset, Whole, Cut);
    case 32: return ComposeLine<32>(Line, Cells, Offset, Whole, Cut);
    case 64: return ComposeLine<64>(Line, Cells, Offset, Whole, Cut);
    default:
        for (int32_t c = 0; c < Whole; ++c, Line += Width)
            CopyRun(Line, Cells[c] + Offset, Width);
        if (Cut > 0)
            CopyRun(Line, Cells[Whole] + Offset, Cut);
    }
}

// Count tile pixels, Step bytes apart from Source (negative when mirrored), into Out, each one
// Scale surface pixels wide. Pixel values above 3 come from damaged tiles; they read as 3.
template <int32_t Scale>
void WritePixels(uint32_t* Out, const uint8_t* Source, ptrdiff_t Step, int32_t Count, const uint32_t* Colors)
{
    for (int32_t j = 0; j < Count; ++j, Out += Scale) {
        const uint32_t color = Colors[std::min<uint8_t>(Source[j * Step], 3)];
        for (int32_t k = 0; k < Scale; ++k)
            Out[k] = color;
    }
}

void WritePixels(int32_t Scale, uint32_t* Out, const uint8_t* Source, ptrdiff_t Step, int32_t Count,
                 const uint32_t* Colors)
{
    switch (Scale) {
    case 1: return WritePixels<1>(Out, Source, Step, Count, Colors);
    case 2: return WritePixels<2>(Out, Source, Step, Count, Colors);
    case 3: return WritePixels<3>(Out, Source, Step, Count, Colors);
    case 4: return WritePixels<4>(Out, Source, Step, Count, Colors);
    case 5: return WritePixels<5>(Out, Source, Step, Count, Colors);
    case 6: return WritePixels<6>(Out, Source, Step, Count, Colors);
    case 7: return WritePixels<7>(Out, Source, Step, Count, Colors);
    default: return WritePixels<8>(Out, Source, Step, Count, Colors);
    }
}

// What the pictures of one paint may take before they are forgotten and drawn again: about
// the second-level cache of a current processor. A row of cells always fits, however large.
constexpr size_t PictureBudget = size_t{1} << 18; // pixels

// The key of a cell: all of its bytes, and whether it is selected; a cell outside the map has
// a key of its own. Cells that differ only in a byte the mode ignores get two alike pictures.
constexpr uint64_t OutsideKey = uint64_t{1} << 49;
uint64_t CellKey(const TGBMapCell& Cell, bool Selected)
{
    return uint64_t{Cell.Tile} | uint64_t{Cell.ColorGroup} << 16 | uint64_t{Cell.Flags} << 24 |
           uint64_t{Cell.Palette} << 32 | uint64_t{Selected} << 48;
}

} // namespace

void TCellPictures::Start(int32_t Width, int32_t Height, size_t MinCount)
{
    Size = static_cast<size_t>(Width) * static_cast<size_t>(Height);
    Capacity = std::max<size_t>({MinCount, PictureBudget / Size, 1});
    Pixels.resize(Capacity * Size);
    const size_t slots = std::bit_ceil(std::max<size_t>(2 * Capacity, 2));
    Slots.resize(slots);
    Shift = 64 - std::countr_zero(slots);
    Forget();
}

void TCellPictures::Forget()
{
    Count = 0;
    std::fill(Slots.begin(), Slots.end(), TSlot{});
}

int32_t TMapGridArea::PictureRows() const { return Cut.Rows + 1; }

void TMapGridArea::DrawPicture(const TCellLook& Look, uint32_t* Picture) const
{
    const int32_t cw = CellWidth();
    for (int32_t i = 0; i < Cut.Rows; ++i) {
        uint32_t* out = Picture + static_cast<ptrdiff_t>(i) * cw;
        if (!Look.Tile) {
            platform::FillPixels(out, static_cast<size_t>(cw), Face);
        } else {
            const int32_t tileRow = (Look.FlipY ? Cut.Rows - 1 - i : i) * Cut.Step;
            const uint8_t* source = Look.Tile->Pixels + tileRow * 32 + (Look.FlipX ? (Cut.Columns - 1) * Cut.Step : 0);
            WritePixels(Cut.Scale, out, source, Look.FlipX ? -Cut.Step : Cut.Step, Cut.Columns, Look.Colors);
        }
        if (Look.Lined)
            out[cw - 1] = GridLineColor;
    }
    uint32_t* last = Picture + static_cast<ptrdiff_t>(Cut.Rows) * cw;
    if (Look.Lined)
        platform::FillPixels(last, static_cast<size_t>(cw), GridLineColor);
    else
        std::memcpy(last, last - cw, static_cast<size_t>(cw) * sizeof(uint32_t));
}

bool TMapGridArea::FindRowPictures(int32_t r, TCellPictures& Pictures, std::vector<const uint32_t*>& Cells) const
{
    const TGBMapType& map = View.Map;
    const int32_t row = View.Top + r;
    const bool mapRow = row >= 0 && row < map.Height;
    const TGBMapCell* cells =
        mapRow ? map.Cells.get() + static_cast<size_t>(row) * static_cast<size_t>(map.Width) : nullptr;
    uint64_t previous = 0;
    for (size_t c = 0; c < Cells.size(); ++c) {
        const int32_t column = View.Left + static_cast<int32_t>(c);
        const bool inside = mapRow && column >= 0 && column < map.Width;
        const bool selected = View.Zone.Contains(column, row);
        const uint64_t key = inside ? CellKey(cells[column], selected) : OutsideKey;
        // Runs of one tile are common: the cell before is checked first.
        if (c > 0 && key == previous) {
            Cells[c] = Cells[c - 1];
            continue;
        }
        bool fresh = false;
        uint32_t* picture = Pictures.Find(key, fresh);
        if (!picture)
            return false;
        if (fresh) {
            TCellLook look = LookOf(column, row, selected);
            look.Lined = View.GridLines && inside;
            DrawPicture(look, picture);
        }
        Cells[c] = picture;
        previous = key;
    }
    return true;
}

// Row after row of cells: the pictures of a row's cells are found (or drawn) first, then each
// surface row is the matching row of every cell's picture, one after the other; the surface
// rows of one tile pixel row beyond the first are copies of it. Grid lines belong to the
// pictures: a cell of the map has them on its last pixel column and row, which is exactly where
// the lines run, and they end where the map does. The crosses of a row of cells are drawn while
// its pixels are still in the cache. Rows go from the bottom up, which is ascending memory in
// the bottom-up surface: one stream forward for the processor's prefetcher, and the order in
// which the copy to the screen reads them.
void TMapGridArea::DrawCells(TCellPictures& Pictures)
{
    const int32_t width = Width, height = Height;
    const int32_t cw = CellWidth(), ch = CellHeight();
    // Partly visible cells at the right and bottom are drawn too, cut at the surface's edge.
    const int32_t whole = width / cw, cut = width % cw, columns = whole + (cut > 0);
    Pictures.Start(cw, PictureRows(), static_cast<size_t>(columns));
    std::vector<const uint32_t*> cells(static_cast<size_t>(columns));
    for (int32_t r = (height - 1) / ch; r >= 0; --r) {
        const int32_t top = r * ch;
        // Pictures are forgotten when full; a row of cells always fits on its own.
        if (!FindRowPictures(r, Pictures, cells)) {
            Pictures.Forget();
            FindRowPictures(r, Pictures, cells);
        }
        const int32_t bottom = std::min(top + ch, height);
        for (int32_t y = bottom - 1, previous = -1; y >= top; --y) {
            uint32_t* line = SurfaceRow(y);
            const int32_t pictureRow = PictureRowOf(y - top, View.GridLines);
            if (pictureRow == previous)
                std::memcpy(line, SurfaceRow(y + 1), static_cast<size_t>(width) * sizeof(uint32_t));
            else
                ComposeAnyLine(line, cells.data(), static_cast<ptrdiff_t>(pictureRow) * cw, cw, whole, cut);
            previous = pictureRow;
        }
        if (View.DoubleMarkers)
            DrawDoubleMarkers(0, 0, platform::Rect(0, top, width, bottom));
    }
}

void TMapGridArea::DrawCellAtCorner(int32_t Column, int32_t Row, bool Selected)
{
    std::vector<uint32_t> picture(static_cast<size_t>(CellWidth()) * static_cast<size_t>(PictureRows()));
    DrawPicture(LookOf(Column, Row, Selected), picture.data());
    const int32_t width = std::min(CellWidth(), Width);
    for (int32_t i = 0; i < CellHeight() && i < Height; ++i)
        CopyRun(SurfaceRow(i), picture.data() + static_cast<ptrdiff_t>(PictureRowOf(i, false)) * CellWidth(), width);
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
    const platform::TRect clip = platform::Intersect(Clip, platform::Rect(0, 0, Width, Height));
    const int64_t firstColumn = std::max<int64_t>(1, (clip.Left + OffsetX - 1 - ox) / step);
    const int64_t lastColumn = std::min<int64_t>(nx, (clip.Right + OffsetX - ox) / step + 1);
    const int64_t firstRow = std::max<int64_t>(1, (clip.Top + OffsetY - 1 - oy) / step);
    const int64_t lastRow = std::min<int64_t>(ny, (clip.Bottom + OffsetY - oy) / step + 1);
    // A row of crosses is three surface rows: the bars across, and above and below them the
    // ends of the strokes down.
    for (int64_t r = firstRow; r <= lastRow; ++r) {
        const int32_t cy = static_cast<int32_t>(r * step + oy - OffsetY);
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (cy + dy < clip.Top || cy + dy >= clip.Bottom)
                continue;
            uint32_t* line = SurfaceRow(cy + dy);
            const int32_t reach = dy == 0 ? 1 : 0;
            for (int64_t c = firstColumn; c <= lastColumn; ++c) {
                const int32_t cx = static_cast<int32_t>(c * step + ox - OffsetX);
                const int32_t to = std::min(cx + reach, clip.Right - 1);
                for (int32_t x = std::max(cx - reach, clip.Left); x <= to; ++x)
                    line[x] = MarkerColor;
            }
        }
    }
}

} // namespace pixlark
