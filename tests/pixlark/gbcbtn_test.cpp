/*
 * Checks the colour button's picture, its repainting and its mouse behaviour on a real form. Show
 * sets the fields and forces a paint, and Look computes the picture that ExpectPicture then
 * compares pixel by pixel. The caption's glyphs come from TTextInk, which renders the same text in
 * the button's font, so no glyph shapes are written down here.
 */
#include <pixlark/gbcbtn.h>

#include "TextInk.h"
#include "ViewHarness.h"

#include <memory>
#include <string>

using namespace pixlark;
using namespace viewtest;
using platform::TColor;
namespace pt = platform::testing;

namespace {

class ColorButtonTest : public ViewTest {
protected:
    void SetUp() override
    {
        // The base creates Form, which the button needs as owner and parent, so it has to run
        // first.
        ViewTest::SetUp();
        Button = new TGBColorButton(Form.get());
        Button->SetParent(Form.get());
        Button->SetBounds(12, 9, 60, 24);
        Button->OnClick = [this](platform::TObject* sender) {
            EXPECT_EQ(sender, Button);
            ++Clicks;
        };
        Text = std::make_unique<TTextInk>(Button->GetFont());
    }
    void Show(TColor colour, const std::string& caption)
    {
        Button->Color = colour;
        Button->Caption = caption;
        Button->Invalidate();
        pt::PumpUntilIdle();
    }
    // In the order it is drawn: the black outline around the fill, the caption's box at (6, 4)
    // on the fill colour, the caption's ink in the readable colour.
    Picture Look(TColor colour, const std::string& caption)
    {
        // Captures colour and caption by value, because the returned function outlives this call.
        // The button's size and the text are read when a pixel is asked for.
        return [=, this](int32_t x, int32_t y) {
            const int32_t w = Button->GetWidth(), h = Button->GetHeight();
            const bool outline = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            TColor c = outline ? 0x000000 : platform::ColorToRGB(colour);
            const platform::TSize box = Text->Extent(caption);
            // Later steps win: a caption box that reaches the border replaces the outline there
            // with the fill colour.
            if (x >= 6 && x < 6 + box.cx && y >= 4 && y < 4 + box.cy)
                c = platform::ColorToRGB(colour);
            // Tested outside the box check, since glyphs may reach past their box. The ink is
            // chosen from the unresolved colour, whereas the fill goes through ColorToRGB; the two
            // differ for system colours such as clBtnFace.
            if (Text->Ink(caption, x - 6, y - 4))
                c = ReadableTextColor(colour);
            return c;
        };
    }

    TGBColorButton* Button = nullptr;
    std::unique_ptr<TTextInk> Text;
    int32_t Clicks = 0;
};

} // namespace

TEST_F(ColorButtonTest, FillBlackOutlineAndACaptionThatStaysReadable)
{
    const struct {
        TColor Colour;
        const char* Caption;
        TColor Ink;
    } cases[] = {
        {0x000000, "Black", 0xFFFFFF},
        {0xFF1010, "Blue", 0xFFFFFF},
        {0x1010FF, "Red", 0xFFFFFF},
        {0xFFFF10, "Cyan", 0x000000},
        {0x2020FF, "Red", 0x000000},
        {0xFFFFFF, "White", 0x000000},
        {0x29EFE0, "Light", 0x000000},
        {0x2E3907, "Dark", 0x000000},
        {0x101C40, "Navy", 0xFFFFFF},
        {platform::clBtnFace, "Face", 0xFFFFFF}, // judged by its low bytes ($0F, $00, $00), filled resolved
        {0x336699, "", 0x000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadableTextColor(c.Colour), c.Ink) << c.Caption;
        Show(c.Colour, c.Caption);
        ExpectPicture(*Button, Look(c.Colour, c.Caption), c.Caption);
    }
    // Guards the comparisons above: if TTextInk found no ink at all, Look would expect a button
    // without text.
    EXPECT_GT(Text->InkCount("Black"), 0);
}

TEST_F(ColorButtonTest, AssigningColourOrCaptionWaitsForTheHostToRepaint)
{
    Show(0x0000FF, "A");
    Button->Color = 0x00FF00;
    Button->Caption = "B";
    // Any repaint the two assignments had queued would be carried out here, so the old picture
    // proves that they queue none.
    pt::PumpUntilIdle();
    ExpectPicture(*Button, Look(0x0000FF, "A"), "before the repaint");
    Button->Invalidate();
    pt::PumpUntilIdle();
    ExpectPicture(*Button, Look(0x00FF00, "B"), "after the repaint");
}

TEST_F(ColorButtonTest, PressesClicksAndGroupsAsASpeedButtonButAlwaysLooksTheSame)
{
    Show(0x808080, "Grey");
    pt::MouseDown(*Button, {20, 10});
    EXPECT_EQ(Button->GetState(), platform::bsDown);
    ExpectPicture(*Button, Look(0x808080, "Grey"), "held down");
    pt::MouseUp(*Button, {20, 10});
    EXPECT_EQ(Clicks, 1);
    // The button is 60 wide, so x = 100 lies outside it.
    pt::Drag(*Button, {20, 10}, {100, 10}); // released outside: no click
    EXPECT_EQ(Clicks, 1);

    // Two buttons of one group: a click puts one down and the other up.
    auto* other = new TGBColorButton(Form.get());
    other->SetParent(Form.get());
    // The first button ends at 12 + 60 = 72, so starting at 80 keeps the two from overlapping.
    other->SetBounds(80, 9, 60, 24);
    Button->SetGroupIndex(1);
    other->SetGroupIndex(1);
    pt::Click(*Button, {5, 5});
    EXPECT_TRUE(Button->GetDown());
    pt::Click(*other, {5, 5});
    EXPECT_TRUE(other->GetDown());
    EXPECT_FALSE(Button->GetDown());
    // Lets the repaints caused by the group change finish before pixels are read.
    pt::PumpUntilIdle();
    ExpectPicture(*Button, Look(0x808080, "Grey"), "up in its group");
    other->Color = 0xFFFFFF;
    other->Caption = "W";
    other->Invalidate();
    pt::PumpUntilIdle();
    ExpectPicture(*other, Look(0xFFFFFF, "W"), "down in its group");
}
