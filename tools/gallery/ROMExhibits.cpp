#include <tools/gallery/ROMExhibits.h>

#include <pixlark/CartInfo.h>
#include <pixlark/GBCartList.h>
#include <pixlark/GBTiles2bpp.h>
#include <pixlark/ROMGrid.h>
#include <platform/base/List.h>
#include <platform/base/Stream.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/Form.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace gallery {

namespace {

// Bytes that look like program code: no tile shapes, just noise.
void AppendCode(std::vector<uint8_t>& window, size_t count, uint32_t seed)
{
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        window.push_back(static_cast<uint8_t>(seed >> 24));
    }
}

// A sample file of the tree (a few hundred bytes; value() refuses anything above 1 MiB).
void AppendFile(std::vector<uint8_t>& window, const char* path)
{
    const std::vector<uint8_t> bytes = platform::ReadFileUpTo(path, 1 << 20).value();
    window.insert(window.end(), bytes.begin(), bytes.end());
}

// The sample ball (16 x 16 pixels as four tiles in column order: top-left, bottom-left, top-right,
// bottom-right, as 8 x 16 sprites take them) with its tiles in row order, as 2 x 2 blocks take
// them.
void AppendBallInRows(std::vector<uint8_t>& window)
{
    const std::vector<uint8_t> ball = platform::ReadFileUpTo(GALLERY_SAMPLE_BALL, 1 << 20).value();
    for (const size_t tile : {0, 2, 1, 3})
        window.insert(window.end(), ball.begin() + 16 * tile, ball.begin() + 16 * tile + 16);
}

// A window of 360 tiles and more, as a ROM might hold them: code, a run of balls for 8 x 16
// sprites, the sample tile set, empty space, the tiles again, more code and a run of balls for
// 2 x 2 blocks. Each run starts on a 64-byte boundary, so that both block shapes show whole balls.
const std::vector<uint8_t>& ROMWindow()
{
    static const std::vector<uint8_t> window = [] {
        std::vector<uint8_t> w;
        AppendCode(w, 1024, 7);
        for (int32_t i = 0; i < 6; ++i)
            AppendFile(w, GALLERY_SAMPLE_BALL);
        AppendFile(w, GALLERY_SAMPLE_TILES);
        w.resize(w.size() + 512, 0);
        AppendFile(w, GALLERY_SAMPLE_TILES);
        AppendCode(w, 1536, 99);
        for (int32_t i = 0; i < 8; ++i)
            AppendBallInRows(w);
        AppendCode(w, 1024, 4242);
        return w;
    }();
    return window;
}

// Made-up titles as a header stores them: upper case, the list shows them capitalised.
std::string Title(int32_t n)
{
    static constexpr std::array<const char*, 6> first{"PIXEL", "MOON", "TINY", "IRON", "CLOUD", "RIVER"};
    static constexpr std::array<const char*, 5> second{"QUEST", "GARDEN", "RACER", "TALES", "PUZZLE"};
    std::string title = std::string(first[n % 6]) + " " + second[n / 6 % 5];
    return n % 3 == 1 ? title + " DX" : title;
}

// The cartridges outlive every exhibit's form, which only refers to them.
struct TCarts {
    explicit TCarts(int32_t count)
    {
        for (int32_t n = 0; n < count; ++n) {
            Items.push_back(std::make_unique<pixlark::TCartInfo>());
            Items.back()->SetCartName(Title(n));
            Items.back()->SetFileName(Title(n) + ".gb");
            Items.back()->GBCCart = n % 3 == 1;
            List.Add(Items.back().get());
        }
    }
    std::vector<std::unique_ptr<pixlark::TCartInfo>> Items;
    platform::TList List;
};

platform::TList& Carts(int32_t count)
{
    static std::vector<std::unique_ptr<TCarts>> lists;
    for (const auto& carts : lists)
        if (carts->List.GetCount() == count)
            return carts->List;
    lists.push_back(std::make_unique<TCarts>(count));
    return lists.back()->List;
}

// A pale sky with soft hills and a sun, light enough for black names on it.
void PaintLandscape(platform::TBitmap& picture, int32_t width, int32_t height)
{
    picture.SetSize(width, height);
    platform::TCanvas& canvas = picture.GetCanvas();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t hill = height * 2 / 3 + (x * 7 % 53 < 26 ? x * 7 % 53 : 53 - x * 7 % 53) / 3;
            const int32_t dx = x - width * 3 / 4, dy = y - height / 4;
            platform::TColor colour = platform::RGB(static_cast<uint8_t>(200 + 40 * y / height),
                                                    static_cast<uint8_t>(225 + 20 * y / height), 250);
            if (dx * dx + dy * dy < height * height / 64)
                colour = platform::RGB(255, 240, 170);
            if (y > hill)
                colour = platform::RGB(190, static_cast<uint8_t>(235 - 30 * (y - hill) / height), 180);
            canvas.SetPixels(x, y, colour);
        }
}

} // namespace

int32_t ROMWindowSize() { return static_cast<int32_t>(ROMWindow().size()); }

void AddROMGrid(platform::TForm& form, int32_t offset, int32_t blockWidth, int32_t blockHeight)
{
    auto* grid = new pixlark::TROMGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(8, 8, pixlark::TROMGrid::SurfaceWidth, pixlark::TROMGrid::SurfaceHeight);
    grid->ROMData = ROMWindow().data();
    grid->ROMSize = ROMWindowSize();
    grid->ROMOffset = offset;
    grid->BlockWidth = blockWidth;
    grid->BlockHeight = blockHeight;
}

void AddCartList(platform::TForm& form, int32_t count, int32_t top, int32_t selected, TListBackground background)
{
    auto* list = new pixlark::TGBCartList(&form);
    list->SetParent(&form);
    list->SetBounds(8, 8, 200, 152);
    list->SetLstCart(&Carts(count));
    if (background != lbNone) {
        platform::TBitmap picture;
        if (background == lbSmallPicture)
            PaintLandscape(picture, 150, 100);
        else
            PaintLandscape(picture, 320, 240);
        list->Background.Assign(picture);
    }
    list->SetTop(top);
    list->SetSelected(selected);
}

} // namespace gallery
