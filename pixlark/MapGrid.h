// TMapGrid: the map editor's scrolling view of a Game Boy tile map. Cells show their tiles at a
// zoom (0 = half size, 1 to 8 times), column numbers run along the top and row numbers down the
// left, and scroll bars appear when the map does not fit. The right or middle button selects
// one cell, a left drag a zone, each through a veto-able before-event and an after-event. The
// host owns the map and the tile set; the grid only reads them, and reads them as outside data.
#pragma once

#include <pixlark/gbconst.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/ScrollBar.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class TList;
}
namespace corvane {
class TShadowCanvas;
}

namespace pixlark {

struct TMapAreaView;
class TCellPictures;

// The two lines shown in place of the cells while there is no tile set to draw them with.
extern const std::string MapGridNoTileset; // "No tileset selected."
extern const std::string MapGridSelectTileset; // "Goto File, Map properties to select a tileset."

// mmSelecting while a left-button zone drag is in progress; the grid never enters mmMoving.
enum TMouseMode : uint8_t { mmNone, mmSelecting, mmMoving };

// Raised before a selection changes, for map cell (x, y) and the button that selects it.
// FullRefresh arrives false, Continue true; a handler sets Continue to false to veto (nothing
// changes and no after-event follows) and FullRefresh to true to have a one-cell selection
// redraw the whole tile area.
using TSelectTileEvent = std::function<void(platform::TObject* Sender, int32_t x, int32_t y,
                                            platform::TMouseButton Button, bool& FullRefresh, bool& Continue)>;

// Layout of a control W x H: frame on the outer pixels, the corner box (1, 1)-(26, 16), column
// numbers from x 27 in rows 1..16, row numbers in columns 1..26 from y 17, and the tile area
// from client (28, 18) to (R - 1, B - 1), where R and B are W - 1 and H - 1 less a scroll bar's
// thickness + 1 for each bar shown. The area's top-left shows cell (horizontal bar position,
// vertical bar position); a bar shows exactly when the area would be no wider (higher) than the
// map's cells. Point (X, Y) lies on cell ((X - 28) / cell width + horizontal position,
// (Y - 18) / cell height + vertical position), dividing toward zero.
class TMapGrid : public platform::TCustomControl {
public:
    static const platform::TClassInfo ClassInfo;
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    static constexpr int32_t AreaLeft = 28; // client pixels of the tile area's top-left
    static constexpr int32_t AreaTop = 18;
    static constexpr int32_t MaxZoom = 8;
    // A number strip holds every column (row) when it stays below this many pixels; beyond it
    // only the visible part is built, at every paint.
    static constexpr int32_t StripLimit = 8192;

    // The bars (hidden until a map is laid out), a 500 x 400 surface and the number strips.
    explicit TMapGrid(platform::TComponent* AOwner);
    ~TMapGrid() override;

    // After the stored properties are read: the notice's font, 8-point fixed-pitch
    // "MS Sans Serif" (its nearest installed face).
    void Loaded() override;

    // The tile set (not owned; nullptr for none); item N is tile N. Stored only: the host
    // lays out or paints afterwards. It must stay alive while assigned.
    platform::TList* GetTileData() const { return FTileData; }
    void SetTileData(platform::TList* Value) { FTileData = Value; }
    // The map (not owned; nullptr for none). An assigned map sets the bars' ranges and lays the
    // control out without a paint of its own (a bar position brought into the new range
    // repaints, as every bar move does). The host calls this again after resizing the map.
    TGBMapType* GetMapData() const { return FMapData; }
    void SetMapData(TGBMapType* Value);

    int32_t GetZoomFactor() const { return ZoomFactor; }
    // Clamped to 0..8; lays the control out and paints.
    void SetZoomFactor(int32_t Value);
    int32_t GetTileWidth() const { return TileWidth; }
    int32_t GetTileHeight() const { return TileHeight; }
    // Clamped to 8..32; the cell size follows, the layout does not (follow with SetMapData or a
    // zoom). Until both are set the grid paints nothing and ignores the mouse.
    void SetTileWidth(int32_t Value);
    void SetTileHeight(int32_t Value);
    // Both at once without painting in between (Freezed is restored, also on an exception).
    void SetTileBounds(int32_t AWidth, int32_t AHeight);

    // Lays the control out for a client of AWidth x AHeight: bars, surface, number strips.
    // Nothing without a map. A client too small for a tile area gets a 1 x 1 surface.
    void CalcScreen(int32_t AWidth, int32_t AHeight);
    // Whole cells that fit the tile area (0 before the tile dimensions are set).
    int32_t GetRowCount() const;
    int32_t GetColCount() const;
    // While the vertical bar shows, move its position two rows on (ScrollUp: further down the
    // map) or back (ScrollDown).
    void ScrollUp();
    void ScrollDown();

    // The selected zone in map cells, all four bounds inclusive; (0, 0)-(0, 0) at first. Only
    // the upper bounds are kept inside the map: a drag that starts left of or above the cells
    // keeps -1 as its lower bound. On a map without columns (rows) the bounds become -1.
    int32_t GetSelZoneLeft() const { return SelZoneLeft; }
    int32_t GetSelZoneRight() const { return SelZoneRight; }
    int32_t GetSelZoneTop() const { return SelZoneTop; }
    int32_t GetSelZoneBottom() const { return SelZoneBottom; }
    // Starts (SetSelZone) or extends (AddSelZone, from the anchor) a zone selection: before-
    // event with mbLeft, the zone, a paint, the after-event.
    void SetSelZone(int32_t x, int32_t y);
    void AddSelZone(int32_t x, int32_t y);
    // Selects the one cell (x, y), clamped into the map, for Button: before-event, then only
    // the old and the new cell are redrawn unless a zone was selected or the handler asked for a
    // full refresh; then the after-event. Draws even while Freezed.
    void SetSelectedTile(int32_t x, int32_t y, platform::TMouseButton Button);

    TMouseMode GetMouseMode() const { return FMouseMode; }
    // The map cell under client point (X, Y); false (cell unchanged) before the tile
    // dimensions are set.
    bool PointToCell(int32_t X, int32_t Y, int32_t& Column, int32_t& Row) const;
    // The bars, owned by the grid: their positions are the first column and row shown.
    platform::TScrollBar& GetHorzBar() { return *FHorzBar; }
    platform::TScrollBar& GetVertBar() { return *FVertBar; }

    // Full repaint at once on the control's canvas: frame, corner box, tile area, numbers.
    // Nothing while Freezed or without a tile list or a map.
    void Paint() override;
    // Redraws the tile area after the host changed map cells or tiles (also while Freezed).
    void PaintSelected() { DrawTiles(); }

protected:
    // Left: starts a zone drag with the mouse captured. Right or middle: selects one cell. The
    // inherited handling (and OnMouseDown) is not run; the same for MouseUp.
    void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y) override;
    // A left drag extends the zone cell by cell, scrolling one cell per move while the pointer
    // is left of or above the tile area or outside the control; a right drag selects each cell
    // it enters. Replaces the inherited handling: OnMouseMove is never raised.
    void WMMouseMove(platform::TMessage& Message) override;
    void WMSize(platform::TMessage& Message) override;
    // Answers that the background is erased: every pixel of the control is painted.
    void WMEraseBkgnd(platform::TMessage& Message) override;

    // Cell size from the zoom and the tile dimensions.
    void FillZmDim();
    // The bars' change handler: a full repaint.
    void OnScrollChange(platform::TObject* Sender);
    // Lowers every zone bound beyond the map to its last column or row.
    void VerifySelBoundaries();
    void BeforeSelect(int32_t x, int32_t y, platform::TMouseButton Button, bool& FullRefresh, bool& Continue);
    void AfterSelect();

    // Every visible cell into the surface, grid lines and markers, one copy to client (28, 18);
    // the notice instead while there is no tile set or no colour controller.
    void DrawTiles();
    // The selected cell alone, drawn at the surface's top-left corner (scratch space until the
    // next DrawTiles) as DrawTiles draws it (palette override and mirroring included) and
    // copied to its place on screen.
    void DrawSelTile(bool Selected);
    // The crosses over the whole surface, when DoubleMarkers is on (DrawTiles draws them
    // together with the cells).
    void DrawDoubleMarkers();
    // The number strips: every column (row) when they fit StripLimit, else the visible part.
    void BuildFixedRow();
    void BuildFixedCol();
    // Copies the visible part of both strips to the control's canvas.
    void DrawFixed();

private:
    bool HasCellSize() const { return FZmWidth > 0 && FZmHeight > 0; }
    bool HasTileSet() const;
    TMapAreaView AreaView() const;
    void DrawFrame();
    void DrawNotice();
    enum TStripAxis : uint8_t { saColumns, saRows }; // FFixedRow, FFixedCol
    // Which map cells a strip shows: First to First + n, all of them (Whole) or the visible
    // part from Position. Sizes the strip, fills it with button face and returns its length
    // in pixels along the cells.
    int32_t PrepareStrip(TStripAxis Axis, int32_t Cells, int32_t Position, int32_t Visible, int32_t CellSize,
                         bool& Whole, int32_t& First, int32_t& n) const;
    // Replaces the surface by one of AWidth x AHeight (at least 1 x 1); a failure keeps the old.
    void ReplaceShadow(int32_t AWidth, int32_t AHeight);

    int32_t FZmWidth = 0;
    int32_t FZmHeight = 0;
    TMouseMode FMouseMode = mmNone;
    platform::TScrollBar* FHorzBar; // children owned by the grid
    platform::TScrollBar* FVertBar;
    bool FBothBars = false;
    std::unique_ptr<corvane::TShadowCanvas> FShadow; // exactly the tile area's size
    std::unique_ptr<TCellPictures> FPictures; // DrawTiles' memory, kept between paints
    std::unique_ptr<platform::TBitmap> FFixedRow; // column numbers, 16 pixels high
    std::unique_ptr<platform::TBitmap> FFixedCol; // row numbers, 26 pixels wide
    platform::TList* FTileData = nullptr;
    TGBMapType* FMapData = nullptr;

public:
    bool Freezed = false; // while true Paint draws nothing (the one-cell paths still draw)

private:
    int32_t ZoomFactor = 0;
    int32_t TileWidth = 0;
    int32_t TileHeight = 0;

public:
    // Drawing options, shown at the next paint: grid lines, red crosses every 16 map pixels,
    // and each cell's colour group (cell byte 2).
    bool Grid = false;
    bool DoubleMarkers = false;
    bool PropColors = false;
    TSelectTileEvent OnBeforeSelect;
    platform::TNotifyEvent OnAfterSelect;

private:
    int32_t FLastCol = 0; // the cell of the last left-drag move; not reset by a press
    int32_t FLastRow = 0;
    int32_t FAnchorCol = 0; // where the zone selection started; never clamped
    int32_t FAnchorRow = 0;
    int32_t SelZoneLeft = 0;
    int32_t SelZoneRight = 0;
    int32_t SelZoneTop = 0;
    int32_t SelZoneBottom = 0;
    bool FFixedRowWhole = false;
    bool FFixedColWhole = false;
};

} // namespace pixlark
