// The tile picker of the tile and map editors: a vertical strip showing TileCount consecutive
// tiles of the host's tile set at double size, each with its number, the selected tile in the
// selection look, up to three bookmarked tiles marked 1 to 3, and a scroll bar that moves the
// window of visible tiles. The host owns and edits the tile set; the list only reads it.
#pragma once

#include <pixlark/gbconst.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/ScrollBar.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {
class TList;
}
namespace corvane {
class TShadowCanvas;
}

namespace pixlark {

// Raised before the selection changes; a handler that sets Proceed to false vetoes the change.
using TOnBeforeSelectEvent = std::function<void(platform::TObject* Sender, bool& Proceed)>;

// Geometry, with RH = 2 * TH + 1 the height of a row and its separator line: the control is
// 23 + 2 * TW + scroll-bar width + 2 wide and TileCount * RH + 1 high; row k's separator is at
// y = k * RH and tile pixel (x, y) of row k is the 2 x 2 block at (23 + 2x, k * RH + 1 + 2y);
// the scroll bar stands at (24 + 2 * TW, 1) and ranges over the tile indexes. Its position is
// the tile kept in view: selecting moves it to the selected tile, and scrolling moves it alone.
class TGBTileList : public platform::TCustomControl {
public:
    static const platform::TClassInfo ClassInfo; // publishes TileSize, TileCount, SelTile, Freezed, TabStop, TabOrder
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    // Width of the number column left of the tiles, in pixels.
    static constexpr int32_t NumberWidth = 23;
    static constexpr int32_t BookmarkCount = 3;

    explicit TGBTileList(platform::TComponent* AOwner);
    ~TGBTileList() override;

    TGBTileSize GetTileSize() const { return TileSize; }
    // Takes the tile's dimensions from DetermineTileSize and lays the control out again.
    void SetTileSize(TGBTileSize Value);
    int32_t GetTileCount() const { return TileCount; }
    // Number of visible rows; stores max(Value, 1) and lays the control out again. For both
    // setters, a height past platform::MaxSurfaceSide raises EOutOfResources and changes nothing.
    void SetTileCount(int32_t Value);
    // The selected tile: 0..tile count - 1; -1 for an empty tile set, 0 without one.
    int32_t GetSelTile() const { return SelTile; }
    // Raises OnBeforeSelect (which may veto), clamps Index into the tile set, scrolls it into
    // view, paints and raises OnAfterSelect; every call does so, even for the same index.
    void SetSelTile(int32_t Index);

    // The tile set (not owned; nullptr for none). It must stay alive while assigned; after tiles
    // are added or removed the host calls RefreshList.
    platform::TList* GetTileData() const { return TileData; }
    // Stores the list; an assigned one drops the bookmarks it does not reach and repaints.
    void SetTileData(platform::TList* List);

    // Bookmark i (0..2): a tile index, or -1 for none. Other values of i give -1.
    int32_t GetBookmark(int32_t i) const;
    // Sets bookmark i (0..2) to Tile, or to -1 when Tile is not a tile of the set; repaints.
    // Other values of i are ignored.
    void SetBookmark(int32_t i, int32_t Tile);

    // Move the scroll bar by a third of the visible rows and repaint: ScrollUp towards higher
    // tile numbers, ScrollDown towards lower ones.
    void ScrollUp();
    void ScrollDown();

    // Redraws tile n alone after the host edited it; nothing when it is not visible.
    void PaintTile(int32_t n);
    // Redraws pixel (x, y) of the selected tile alone, straight on the screen.
    void DrawPixel(int32_t x, int32_t y);
    // Lays the control out again after tiles were added or removed, then re-selects SelTile.
    void RefreshList();

    // Full redraw, composed off screen and copied in one go; nothing while Freezed or without a
    // colour controller.
    void Paint() override;

    // The index of the tile in the first row.
    int32_t GetTopTile() const { return TopTile; }
    // The attached vertical scroll bar (owned by the list).
    platform::TScrollBar& GetScrollBar() { return *ScrollBar; }

    bool Freezed = false; // while true nothing is painted
    TOnBeforeSelectEvent OnBeforeSelect;
    platform::TNotifyEvent OnAfterSelect;

protected:
    // Any button selects the tile of the row under the press; the X position does not matter.
    void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y) override;
    // The scroll bar's notification: line steps move the window by one row.
    void ScrollEvent(platform::TObject* Sender, platform::TScrollCode ScrollCode, int32_t& ScrollPos);
    // Answers that the background is erased: Paint covers the tiles and numbers itself.
    void WMEraseBkgnd(platform::TMessage& Message) override;

private:
    // Height of one row including its separator line.
    int32_t RowHeight() const { return 2 * TH + 1; }
    int32_t TilesAvailable() const;
    // Tile n exists and is in one of the visible rows.
    bool IsVisibleTile(int32_t n) const;
    const TGBTile& Tile(int32_t n) const;

    void SetControlSize();
    void FollowScrollBar();
    void DrawNumberFrames();
    void DrawNumbers();
    void DrawBookmarkGlyph(int32_t Tile, int32_t Row);
    void DrawTileColumn();
    // Tile n as 2 x 2 blocks into the tile surface with its top-left pixel at (0, Top).
    void DrawTileBlocks(int32_t n, int32_t Top);

    TGBTileSize TileSize = gbts8x8;
    int32_t TW = 0;
    int32_t TH = 0;
    int32_t TileCount = 0;
    int32_t SelTile = 0;
    int32_t TopTile = 0;
    platform::TList* TileData = nullptr;
    std::array<int32_t, BookmarkCount> Bookmarks{-1, -1, -1};

    platform::TBitmap NumberBitmap;
    std::unique_ptr<corvane::TShadowCanvas> TileSurface;
    std::unique_ptr<corvane::TShadowCanvas> GlyphSurface;
    platform::TScrollBar* ScrollBar; // a child owned by the list
};

} // namespace pixlark
