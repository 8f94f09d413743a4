#include <pixlark/CartInfo.h>
#include <pixlark/GBCartList.h>
#include <pixlark/Resources.h>

#include <platform/base/List.h>
#include <platform/graphics/Bitmap.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Form.h>

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace pixlark;
using platform::TColor;

namespace {

TColor Sys(TColor c) { return platform::ColorToRGB(c); }

// A colour no text, icon, picture or system colour of these tests uses.
constexpr TColor Key = 0x00FE01FE;

// How a name looks in a font, taken from the font's own rendering: the pixels that TextOut with
// a clear brush inks, relative to the top-left of the text's box.
class TextInk {
public:
    bool Inked(const platform::TFont& font, const std::string& text, int32_t dx, int32_t dy)
    {
        const std::string key = font.GetName() + "/" + std::to_string(font.GetHeight()) + "/" + text;
        platform::TBitmap& bitmap = Rendered[key];
        if (bitmap.GetEmpty()) {
            platform::TCanvas& canvas = bitmap.GetCanvas();
            canvas.Font.Assign(font);
            const platform::TSize box = canvas.TextExtent(text);
            bitmap.SetSize(box.cx + 2 * Pad, box.cy + 2 * Pad);
            canvas.Brush.Color = Key;
            canvas.Brush.Style = platform::bsSolid;
            canvas.FillRect(platform::Rect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
            canvas.Brush.Style = platform::bsClear;
            canvas.TextOut(Pad, Pad, text);
        }
        return bitmap.GetCanvas().GetPixels(Pad + dx, Pad + dy) != Key;
    }
    static platform::TSize Box(const platform::TFont& font, const std::string& text)
    {
        platform::TBitmap probe;
        probe.GetCanvas().Font.Assign(font);
        return probe.GetCanvas().TextExtent(text);
    }

private:
    static constexpr int32_t Pad = 2;
    std::map<std::string, platform::TBitmap> Rendered;
};

class CartListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = platform::testing::CreateForm(320, 240);
        Snapshot = std::make_unique<platform::testing::TSnapshotOnFailure>(*Form);
        Icon.LoadFromResourceName(HInstance(), "GBCARTICONGBC");
        List = new TGBCartList(Form.get());
        List->SetParent(Form.get());
        List->SetBounds(6, 5, 200, 152);
        platform::testing::PumpUntilIdle();
    }
    void TearDown() override
    {
        Snapshot.reset();
        Form.reset();
    }

    // A fresh list of `count` cartridges named "Cart N"; every third one a colour cartridge.
    void Fill(int32_t count)
    {
        Carts.Clear();
        Items.clear();
        for (int32_t n = 0; n < count; ++n) {
            Items.push_back(std::make_unique<TCartInfo>());
            Items.back()->SetName("Cart " + std::to_string(n));
            Items.back()->GBCCart = n % 3 == 1;
            Carts.Add(Items.back().get());
        }
        List->SetLstCart(&Carts);
    }

    int32_t Pitch() const { return 4 - List->GetFont().GetHeight(); }
    int32_t W() const { return List->GetWidth(); }
    int32_t H() const { return List->GetHeight(); }
    platform::TScrollBar& Bar() { return List->GetScrollBar(); }
    TColor At(int32_t x, int32_t y) { return platform::testing::PixelAt(*List, x, y); }

    // The interior as the list must compose it: the background, then each line in turn (the
    // highlight bar, the icon, the name). Buffer coordinates.
    std::vector<TColor> Interior(int32_t top, int32_t selected)
    {
        const int32_t bw = W() - 2, bh = H() - 2;
        std::vector<TColor> pixels(static_cast<size_t>(bw * bh));
        for (int32_t y = 0; y < bh; ++y)
            for (int32_t x = 0; x < bw; ++x)
                pixels[y * bw + x] = BackgroundAt(x, y);
        auto put = [&](int32_t x, int32_t y, TColor c) {
            if (x >= 0 && y >= 0 && x < bw && y < bh)
                pixels[y * bw + x] = c;
        };
        const int32_t count = Carts.GetCount(), pitch = Pitch();
        const int32_t lines = std::min(H() / (pitch - 1), count - 1 - top);
        for (int32_t i = 0; i <= lines; ++i) {
            const int32_t item = top + i;
            const int64_t line = static_cast<int64_t>(i) * pitch + List->TopMargin + 1;
            if (line <= -pitch || line >= bh)
                continue;
            const int32_t y0 = static_cast<int32_t>(line);
            TColor ink = platform::clBlack;
            if (item == selected) {
                for (int32_t y = y0; y < y0 + pitch - 1; ++y)
                    for (int32_t x = 2; x < W(); ++x)
                        put(x, y, Sys(platform::clHighlight));
                ink = Sys(platform::clHighlightText);
            }
            const TCartInfo& cart = *Items[item];
            if (cart.GBCCart)
                for (int32_t y = 0; y < 12; ++y)
                    for (int32_t x = 0; x < 12; ++x)
                        if (const TColor c = Icon.GetCanvas().GetPixels(x, y); c != platform::clWhite)
                            put(2 + x, y0 + y, c);
            const platform::TSize box = TextInk::Box(List->GetFont(), cart.GetName());
            for (int32_t y = 0; y < box.cy; ++y)
                for (int32_t x = 0; x < box.cx; ++x)
                    if (Ink.Inked(List->GetFont(), cart.GetName(), x, y))
                        put(16 + x, y0 + y, ink);
        }
        return pixels;
    }

    // The background picture placed as the list places it, in buffer coordinates of a control
    // W x H: centred when it fits, its middle part when it does not; the margins in its top-left
    // colour. No picture: white.
    TColor BackgroundAt(int32_t x, int32_t y)
    {
        const platform::TBitmap& picture = List->Background;
        if (picture.GetEmpty())
            return platform::clWhite;
        auto source = [](int32_t p, int32_t length, int32_t room) {
            return length <= room ? p - (room - length) / 2 : p + (length - room) / 2;
        };
        const int32_t px = source(x, picture.GetWidth(), W()), py = source(y, picture.GetHeight(), H());
        if (px < 0 || py < 0 || px >= picture.GetWidth() || py >= picture.GetHeight())
            return picture.GetCanvas().GetPixels(0, 0);
        return picture.GetCanvas().GetPixels(px, py);
    }

    // Compares the whole control: the black frame, the interior, and (while it shows) the
    // scroll bar's own pixels, which are not the list's to draw.
    void ExpectList(int32_t top, int32_t selected, const std::string& what)
    {
        const std::vector<TColor> interior = Interior(top, selected);
        const int32_t barLeft = Bar().GetVisible() ? W() - Bar().GetWidth() - 1 : W();
        for (int32_t y = 0; y < H(); ++y)
            for (int32_t x = 0; x < W(); ++x) {
                TColor want;
                if (x == 0 || y == 0 || x == W() - 1 || y == H() - 1)
                    want = platform::clBlack;
                else if (x >= barLeft)
                    continue;
                else
                    want = interior[(y - 1) * (W() - 2) + x - 1];
                if (At(x, y) != want) {
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << At(x, y)
                                  << ", expected " << want;
                    return;
                }
            }
    }

    std::vector<TColor> Pixels()
    {
        std::vector<TColor> pixels;
        for (int32_t y = 0; y < H(); ++y)
            for (int32_t x = 0; x < W(); ++x)
                pixels.push_back(At(x, y));
        return pixels;
    }

    // Assigns a picture whose every pixel tells where it came from, as a host assigns one.
    static void MakePicture(platform::TBitmap& background, int32_t width, int32_t height, uint8_t blue)
    {
        platform::TBitmap picture;
        picture.SetSize(width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                picture.GetCanvas().SetPixels(x, y,
                                              platform::RGB(static_cast<uint8_t>(x), static_cast<uint8_t>(y), blue));
        background.Assign(picture);
    }

    std::unique_ptr<platform::TForm> Form;
    std::unique_ptr<platform::testing::TSnapshotOnFailure> Snapshot;
    platform::TBitmap Icon;
    TextInk Ink;
    std::vector<std::unique_ptr<TCartInfo>> Items;
    platform::TList Carts;
    TGBCartList* List = nullptr;
};

TEST_F(CartListTest, StartsFramedWithAHiddenVerticalBarAndNoList)
{
    EXPECT_EQ(List->GetLstCart(), nullptr);
    EXPECT_EQ(List->GetSelected(), 0);
    EXPECT_EQ(List->GetTopItem(), 0);
    EXPECT_EQ(List->TopMargin, 0);
    EXPECT_TRUE(List->Background.GetEmpty());
    EXPECT_FALSE(List->TabStop);
    EXPECT_EQ(List->ControlStyle, platform::csFramed | platform::csDoubleClicks);
    List->Loaded();
    EXPECT_EQ(List->ControlStyle, platform::csFramed | platform::csDoubleClicks);

    platform::TScrollBar& bar = Bar();
    EXPECT_FALSE(bar.GetVisible());
    EXPECT_EQ(bar.GetKind(), platform::sbVertical);
    EXPECT_FALSE(bar.GetCtl3D());
    EXPECT_FALSE(bar.TabStop);
    EXPECT_EQ(bar.GetParent(), List);
    EXPECT_EQ(bar.GetBoundsRect(), platform::Bounds(W() - bar.GetWidth() - 1, 1, bar.GetWidth(), H() - 2));
    EXPECT_EQ(bar.LargeChange, List->GetItemsOnScreen() - 1);

    // Without a list: a white interior in the black frame.
    List->Paint();
    ExpectList(0, 0, "no list");
    List->SetSelected(4);
    List->SetTop(2);
    EXPECT_EQ(List->GetSelected(), 0);
    EXPECT_EQ(List->GetTopItem(), 0);
}

TEST_F(CartListTest, LinesFollowTheFontsPitch)
{
    ASSERT_EQ(List->GetFont().GetHeight(), -11);
    EXPECT_EQ(Pitch(), 15);
    EXPECT_EQ(List->GetItemsOnScreen(), 10); // 152 div 14

    Fill(5);
    List->SetSelected(2);
    EXPECT_FALSE(Bar().GetVisible());
    ExpectList(0, 2, "five items");

    List->GetFont().SetHeight(-16);
    EXPECT_EQ(List->GetItemsOnScreen(), 8); // 152 div 19
    EXPECT_EQ(Bar().LargeChange, 7);
    List->SetSelected(3);
    ExpectList(0, 3, "five items in a larger font");
}

TEST_F(CartListTest, ALongListShowsTheBarAndAPartLine)
{
    Fill(30);
    EXPECT_EQ(Bar().GetMax(), 29);
    List->SetSelected(0);
    EXPECT_TRUE(Bar().GetVisible());
    EXPECT_EQ(Bar().GetBoundsRect(), platform::Bounds(W() - Bar().GetWidth() - 1, 1, Bar().GetWidth(), H() - 2));
    // Lines 0 to 10: the eleventh starts at y = 151 of the buffer and is cut after one row.
    ExpectList(0, 0, "thirty items");

    Fill(5);
    List->SetSelected(1);
    EXPECT_FALSE(Bar().GetVisible()) << "hidden again once the items fit";
    ExpectList(0, 1, "five items after thirty");
}

TEST_F(CartListTest, SelectingClampsAndScrollsIntoView)
{
    struct Case {
        int32_t count, topBefore, index, selected, topAfter;
    };
    const Case cases[] = {
        {30, 0, 50, 29, 19}, {30, 5, -3, 0, 0},    {30, 0, 10, 10, 0}, // the eleventh line counts as shown
        {30, 0, 11, 11, 1},  {30, 15, 12, 12, 12}, {30, 15, 20, 20, 15}, {1, 0, 7, 0, 0},
        {0, 0, 0, -1, 0},    {0, 0, 5, -1, 0},     {0, 0, -4, 0, 0},
    };
    for (const Case& c : cases) {
        Fill(c.count);
        List->SetTop(c.topBefore);
        List->SetSelected(c.index);
        EXPECT_EQ(List->GetSelected(), c.selected) << c.count << " items, top " << c.topBefore << ", " << c.index;
        EXPECT_EQ(List->GetTopItem(), c.topAfter) << c.count << " items, top " << c.topBefore << ", " << c.index;
        if (c.count > 0) {
            EXPECT_EQ(Bar().GetPosition(), c.topAfter);
        }
    }
    Fill(30);
    List->SetTop(4);
    List->SetSelected(12);
    ExpectList(4, 12, "top 4, item 12 selected");
}

TEST_F(CartListTest, SetTopClampsAndChangingTheListKeepsTheIndexes)
{
    Fill(30);
    List->SetTop(99);
    EXPECT_EQ(List->GetTopItem(), 29);
    ExpectList(29, 0, "the last item on the first line");
    List->SetTop(-1);
    EXPECT_EQ(List->GetTopItem(), 0);
    List->SetTop(25);
    List->SetSelected(27);

    // A shorter list keeps both indexes until they are set, and then shows no lines beyond it.
    Fill(3);
    EXPECT_EQ(List->GetSelected(), 27);
    EXPECT_EQ(List->GetTopItem(), 25);
    List->Paint();
    ExpectList(25, 27, "top beyond a shorter list");
    EXPECT_EQ(Bar().GetMax(), 2);

    const std::vector<TColor> before = Pixels();
    Fill(1);
    EXPECT_EQ(Bar().GetMax(), 2) << "one item leaves the range alone";
    List->SetLstCart(nullptr);
    EXPECT_EQ(Bar().GetMax(), 2);
    EXPECT_EQ(Pixels(), before) << "storing a list paints nothing";
}

TEST_F(CartListTest, ArrowKeysSelectAndEveryKeyIsUsedUp)
{
    Fill(4);
    auto* other = new platform::TScrollBar(Form.get()); // a tab stop the form could move to
    other->SetParent(Form.get());
    other->SetBounds(220, 10, 80, 16);
    List->SetFocus();
    int32_t keyEvents = 0;
    List->OnKeyDown = [&](platform::TObject*, uint16_t&, platform::TShiftState) { ++keyEvents; };
    struct Step {
        uint16_t key;
        int32_t selected;
    };
    const Step steps[] = {
        {platform::VK_UP, 0},    {platform::VK_DOWN, 1}, {platform::VK_DOWN, 2},
        {platform::VK_DOWN, 3},  {platform::VK_DOWN, 3}, {platform::VK_TAB, 3},
        {platform::VK_RIGHT, 3}, {platform::VK_NEXT, 3}, {'A', 3},
        {platform::VK_UP, 2},
    };
    for (const Step& s : steps) {
        platform::testing::Key(*Form, s.key);
        EXPECT_EQ(List->GetSelected(), s.selected) << "after key " << s.key;
        EXPECT_EQ(Form->GetActiveControl(), List) << "after key " << s.key;
    }
    EXPECT_EQ(keyEvents, 0);
    ExpectList(0, 2, "after the keys");
}

TEST_F(CartListTest, APressSelectsTheLineUnderIt)
{
    int32_t mouseEvents = 0;
    List->OnMouseDown = [&](platform::TObject*, platform::TMouseButton, platform::TShiftState, int32_t, int32_t) {
        ++mouseEvents;
    };
    struct Case {
        int32_t top, margin, x, y;
        platform::TMouseButton button;
        int32_t selected;
    };
    const Case cases[] = {
        {3, 0, 50, 40, platform::mbLeft, 5},   {0, 0, 1, 0, platform::mbRight, 0},
        {0, 0, 50, 15, platform::mbMiddle, 1}, {0, 0, 50, 150, platform::mbLeft, 10},
        {0, 10, 50, 5, platform::mbLeft, 0}, // (5 - 10) div 15 truncates to 0
        {0, 10, 50, 40, platform::mbLeft, 2},  {25, 0, 50, 150, platform::mbLeft, 29}, // clamped
    };
    for (const Case& c : cases) {
        Fill(30);
        List->TopMargin = c.margin;
        List->SetTop(c.top);
        platform::testing::Click(*List, {c.x, c.y}, c.button);
        EXPECT_EQ(List->GetSelected(), c.selected) << "top " << c.top << ", margin " << c.margin << ", y " << c.y;
    }
    EXPECT_EQ(mouseEvents, 0);
    List->TopMargin = 0;
}

TEST_F(CartListTest, TheScrollBarScrollsTheLines)
{
    Fill(30);
    List->SetSelected(0);
    platform::TScrollBar& bar = Bar();
    const platform::TPoint down{bar.GetWidth() / 2, bar.GetHeight() - 2};
    platform::testing::Click(bar, down);
    platform::testing::Click(bar, down);
    EXPECT_EQ(List->GetTopItem(), 2);
    EXPECT_EQ(List->GetSelected(), 0);
    ExpectList(2, 0, "two lines down");
    // A page is one line less than the lines on screen.
    platform::testing::Click(bar, {bar.GetWidth() / 2, bar.GetHeight() - bar.GetWidth() - 3});
    EXPECT_EQ(List->GetTopItem(), 11);
    EXPECT_EQ(bar.GetPosition(), 11);

    // The list shrank without being stored again: the bar's range is too long, but it never
    // shows a place the list cannot scroll to.
    for (int32_t n = 0; n < 20; ++n)
        Carts.Delete(Carts.GetCount() - 1);
    platform::testing::Click(bar, {bar.GetWidth() / 2, bar.GetHeight() - 2});
    EXPECT_EQ(List->GetTopItem(), 9);
    EXPECT_EQ(bar.GetPosition(), 9);
}

TEST_F(CartListTest, BackgroundIsCentredOrCroppedOnItsTopLeftColour)
{
    List->SetBounds(6, 5, 200, 150);
    Fill(3);
    struct Case {
        int32_t width, height;
    };
    const Case cases[] = {{100, 50}, {400, 300}, {300, 50}, {60, 400}, {200, 150}, {1, 1}};
    for (const Case& c : cases) {
        MakePicture(List->Background, c.width, c.height, static_cast<uint8_t>(c.width % 200));
        ExpectList(0, 0, "picture " + std::to_string(c.width) + " x " + std::to_string(c.height));
    }
    // The placements the geometry gives, at two probes each.
    MakePicture(List->Background, 100, 50, 9);
    EXPECT_EQ(At(1 + 53, 1 + 52), platform::RGB(3, 2, 9)) << "top-left at buffer (50, 50)";
    EXPECT_EQ(At(1 + 49, 1 + 60), platform::RGB(0, 0, 9)) << "the margin in the top-left colour";
    MakePicture(List->Background, 400, 300, 9);
    EXPECT_EQ(At(1 + 0, 1 + 100), platform::RGB(100, 175, 9)) << "picture column 100, row 175";

    // Clearing the picture gives a white list again.
    List->Background.SetSize(0, 0);
    ExpectList(0, 0, "picture removed");
}

TEST_F(CartListTest, ColourCartridgesShowTheIconBeforeTheirName)
{
    bool iconHasInk = false;
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x)
            iconHasInk |= Icon.GetCanvas().GetPixels(x, y) != platform::clWhite;
    ASSERT_TRUE(iconHasInk);
    Fill(3); // item 1 is a colour cartridge
    List->SetSelected(1);
    ExpectList(0, 1, "the icon on the highlight bar");
    List->SetSelected(0);
    ExpectList(0, 0, "the icon on white");
    // The icon's white shows what lies beneath it.
    MakePicture(List->Background, 400, 300, 77);
    ExpectList(0, 0, "the icon on a picture");
}

TEST_F(CartListTest, OutsideValuesDrawNothingWrong)
{
    Fill(6);
    // A hole in the host's list: its line is drawn as an item without a name would be.
    Carts.Put(2, nullptr);
    Items[2]->SetName("");
    List->SetSelected(2);
    ExpectList(0, 2, "a null item");

    for (const int32_t margin : {INT_MAX, INT_MIN, 1000, -1000, -20, 7}) {
        List->TopMargin = margin;
        List->Paint();
        ExpectList(0, 2, "top margin " + std::to_string(margin));
    }
    List->TopMargin = 0;

    // Fonts whose height the pitch formula could make zero or negative.
    for (const int32_t height : {4, 3, 12, 0}) {
        List->GetFont().SetHeight(height);
        EXPECT_GT(List->GetItemsOnScreen(), 0) << "font height " << height;
        platform::testing::Click(*List, {30, 30});
        List->Paint();
    }
    // Sizes too small for an interior.
    for (const int32_t side : {2, 1, 0}) {
        List->SetBounds(6, 5, side, side);
        List->Paint();
    }
}

} // namespace
