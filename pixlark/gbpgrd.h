// TGBPixelGrid: the editing surface of a tile editor. One tile is shown magnified, each tile
// pixel a PixelSize x PixelSize square, with optional grid lines and markers every four pixels.
// Presses and drags report tile pixels through OnPixelClick; the grid never edits the tile.
#pragma once

#include <pixlark/gbconst.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/CustomControl.h>

#include <cstdint>

namespace pixlark {

class TGBPixelGrid : public platform::TCustomControl {
public:
    static const platform::TClassInfo ClassInfo; // publishes TileSize, PixelSize, GridLines, NibbleMarkers, Freezed
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TGBPixelGrid(platform::TComponent* AOwner);
    ~TGBPixelGrid() override;

    // Geometry: the control is TW * PixelSize + 1 by TH * PixelSize + 1 pixels, a black frame
    // around it, the square of tile pixel (x, y) at columns x * PS + 1 .. (x + 1) * PS and the
    // same rows. Both setters re-size the control at once; a size past platform::MaxSurfaceSide
    // raises EOutOfResources and changes nothing.
    TGBTileSize GetTileSize() const { return TileSize; }
    void SetTileSize(TGBTileSize Value);
    int32_t GetPixelSize() const { return PixelSize; }
    // Values below 2 are stored as 2. Before the first assignment PixelSize is 0 and presses
    // are ignored.
    void SetPixelSize(int32_t Value);
    // Display options; each setter invalidates the control.
    bool GetGridLines() const { return GridLines; }
    void SetGridLines(bool Value);
    bool GetNibbleMarkers() const { return NibbleMarkers; }
    void SetNibbleMarkers(bool Value);

    // While true, Paint draws nothing (DrawPixel still draws): set it around batches of edits.
    bool Freezed = false;
    // The tile being edited; not owned, may be nullptr (nothing is drawn). Assigning it does
    // not repaint: invalidate or call DrawPixel afterwards.
    TGBTile* TileData = nullptr;

    // (0, 0, gbumTotal) after every full paint; (x, y, gbumPixel) after every DrawPixel.
    TAfterPaintEvent AfterPaint;
    // Once per accepted press (twice when left and right are both held) and once each time a
    // drag enters another tile pixel. Update arrives as gbumTotal; the handler sets gbumPixel
    // to have only that pixel redrawn, anything else invalidates the whole grid.
    TPixelClickEvent OnPixelClick;

    // Redraws tile pixel (x, y) straight on the control's canvas, keeping grid lines, frame
    // and markers. Ignores Freezed; a pixel outside the tile is not drawn.
    void DrawPixel(int32_t x, int32_t y);
    // Raises OnPixelClick for (x, y) and redraws as the handler asks.
    void PixelClick(platform::TMouseButton Button, int32_t x, int32_t y);
    // The tile pixel under client point (X, Y): X div PixelSize, Y div PixelSize, truncating
    // toward zero (so points up to PixelSize - 1 left of or above the grid give 0); (-1, -1)
    // before PixelSize is assigned.
    void CalcPixel(int32_t X, int32_t Y, int32_t& x, int32_t& y) const;
    // Bounds (same left and top, TW * PS + 1, TH * PS + 1); the off-screen bitmap follows.
    void SetControlSize();

    // Keeps the off-screen bitmap the size of the control, however the bounds change.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

protected:
    // Composes the picture in the off-screen bitmap and shows it in one copy.
    void Paint() override;
    // A press on a square reports it for each of the left and right buttons held; the
    // inherited press handling (and OnMouseDown) is not run.
    void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y) override;
    // A move with the left or right button held reports each newly entered tile pixel. Replaces
    // the inherited handling entirely, so OnMouseMove is never raised by the grid.
    void WMMouseMove(platform::TMessage& Message) override;

private:
    // Platform colour of tile pixel (x, y) in the current colour mode (group 0).
    platform::TColor PixelColor(int32_t x, int32_t y) const;
    bool InTile(int32_t x, int32_t y) const { return x >= 0 && x < TW && y >= 0 && y < TH; }
    void PaintSquares(platform::TCanvas& canvas) const;
    void PaintFrame(platform::TCanvas& canvas) const;
    void PaintGridLines(platform::TCanvas& canvas) const;
    void PaintNibbleMarkers(platform::TCanvas& canvas) const;
    // The five-pixel cross centred on (X, Y), in pure blue.
    static void DrawMarker(platform::TCanvas& canvas, int32_t X, int32_t Y);

    TGBTileSize TileSize = gbts8x8;
    int32_t PixelSize = 0;
    bool GridLines = false;
    bool NibbleMarkers = false;
    int32_t TW = 0; // tile width and height in pixels, 0 until TileSize is first assigned
    int32_t TH = 0;
    // The tile pixel a drag last reported; -1 at first and never reset, so a press on the
    // pixel where the last drag ended is followed by no report while the mouse stays in it.
    int32_t LastX = -1;
    int32_t LastY = -1;
    platform::TBitmap Buffer; // the full paint is composed here, always the control's size
};

} // namespace pixlark
