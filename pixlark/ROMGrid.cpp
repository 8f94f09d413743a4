#include <pixlark/ROMGrid.h>

#include <corvane/ShadowCanvas.h>
#include <pixlark/GBTiles2bpp.h>

#include <algorithm>

namespace pixlark {

const platform::TClassInfo TROMGrid::ClassInfo =
    platform::MakeClassInfo<TROMGrid>("TROMGrid", &platform::TWinControl::ClassInfo);

namespace {

constexpr int32_t TileSide = 8;
constexpr int32_t Scale = 2;
constexpr int32_t ShownTileSide = TileSide * Scale; // a tile's side on the surface

} // namespace

TROMGrid::TROMGrid(platform::TComponent* AOwner)
    : platform::TCustomControl(AOwner), FShadow(std::make_unique<corvane::TShadowCanvas>(SurfaceWidth, SurfaceHeight))
{}

TROMGrid::~TROMGrid() = default;

void TROMGrid::Paint()
{
    if (!FShadow || !ROMData)
        return;
    DrawTiles();
    FShadow->Draw(GetCanvas().GetHandle(), 0, 0);
}

// The byte offsets are 64-bit: a block size, the number of blocks and the offset come from the
// host and may be anything, and their products must neither wrap nor reach a wrong byte. Only
// the tiles on the surface are decoded, each at the offset the layout gives it, so a control far
// larger than the surface costs no more than one of the surface's size.
void TROMGrid::DrawTiles()
{
    FShadow->RectangleSized(0, 0, SurfaceWidth, SurfaceHeight, ROMGridShades[0]);
    if (BlockWidth < 1 || BlockHeight < 1)
        return;
    const int64_t blockWidth = BlockWidth, blockHeight = BlockHeight;
    const int64_t columns = GetWidth() / (blockWidth * ShownTileSide); // whole blocks across
    const int64_t rows = GetHeight() / (blockHeight * ShownTileSide);
    const int64_t tilesAcross = std::min<int64_t>(columns * blockWidth, SurfaceWidth / ShownTileSide);
    const int64_t tilesDown = std::min<int64_t>(rows * blockHeight, SurfaceHeight / ShownTileSide);
    for (int64_t ty = 0; ty < tilesDown; ++ty)
        for (int64_t tx = 0; tx < tilesAcross; ++tx) {
            const int64_t block = ty / blockHeight * columns + tx / blockWidth;
            const int64_t tile = block * blockWidth * blockHeight + ty % blockHeight * blockWidth + tx % blockWidth;
            DrawTile(ROMOffset + tile * Tile2bppBytes, static_cast<int32_t>(tx * ShownTileSide),
                     static_cast<int32_t>(ty * ShownTileSide));
        }
}

void TROMGrid::DrawTile(int64_t Offset, int32_t X, int32_t Y)
{
    for (int32_t j = 0; j < TileSide; ++j) {
        const int64_t row = Offset + 2 * j;
        if (row < 0 || row + 1 >= ROMSize)
            continue;
        const std::array<uint8_t, 8> pixels = Decode2bppRow(ROMData[row], ROMData[row + 1]);
        for (int32_t k = 0; k < TileSide; ++k)
            FShadow->RectangleSized(X + Scale * k, Y + Scale * j, Scale, Scale, ROMGridShades[pixels[k]]);
    }
}

} // namespace pixlark
