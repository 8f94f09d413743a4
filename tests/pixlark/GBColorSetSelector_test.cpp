/*
 * Checks a strip of four numbered colour squares by comparing its painted pixels with a computed
 * picture and by recording the events that presses raise. The fixture places the strip on a form;
 * Show hands it four colours and lets it repaint, while Strip works out the colour expected at a
 * pixel for given colours, selection and filter. The squares are as wide as the control is high,
 * so changing the bounds changes their size and how much background is left beside them. Mouse and
 * selection handlers write to one shared list, so the order in which they fire can be compared
 * too.
 */
#include <pixlark/GBColorSetSelector.h>

#include "TextInk.h"
#include "ViewHarness.h"

#include <platform/ui/Messages.h>

#include <array>
#include <string>
#include <vector>

using namespace pixlark;
using namespace viewtest;
using platform::TColor;
namespace pt = platform::testing;

namespace {

using TFour = std::array<TColor, 4>;

const TFour Greys{0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000};

class SelectorTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        Selector = new TGBColorSetSelector(Form.get());
        Selector->SetParent(Form.get());
        Selector->SetLeft(6);
        Selector->SetTop(5);
        // A background that none of the test colours or the black outline equals, so a pixel left
        // unpainted cannot pass for part of a square.
        Selector->SetColor(0x446688);
        Selector->OnMouseDown = [this](platform::TObject*, platform::TMouseButton b, platform::TShiftState, int32_t x,
                                       int32_t) {
            Events.push_back("down " + std::to_string(b) + " " + std::to_string(x));
        };
        Selector->OnColorSelect = [this](platform::TObject* sender, platform::TMouseButton b, platform::TShiftState s,
                                         int32_t clr) {
            EXPECT_EQ(sender, Selector);
            Events.push_back("select " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(clr));
        };
        pt::PumpUntilIdle();
    }
    void Show(const TFour& colours)
    {
        // Colors is a bare pointer into the array, so the colours are copied into the fixture
        // first; the selector can then still repaint after the caller's array is gone.
        Shown = colours;
        Selector->Colors = Shown.data();
        Selector->Invalidate();
        pt::PumpUntilIdle();
    }

    // The strip as the painter's order gives it: each square's outline and fill, its digit's ink,
    // then the selection frame; pixels no square covers keep the control's background.
    Picture Strip(const TFour& colours, int32_t sel, bool filter)
    {
        // Copies the colours but reads height and background when a pixel is asked for, so the
        // picture follows the control's bounds at comparison time.
        return [=, this](int32_t x, int32_t y) {
            const int32_t h = Selector->GetHeight();
            TColor c = Selector->GetColor();
            for (int32_t i = 0; i < 4; ++i) {
                const int32_t left = i * h;
                if (x < left || x >= left + h || y >= h)
                    continue;
                const bool outline = x == left || x == left + h - 1 || y == 0 || y == h - 1;
                c = outline ? 0x000000 : filter ? TranslateToGBCColor(colours[i]) : colours[i];
                // Ink is looked up inside one square only, so a digit too big for its square is
                // cut at the square's edge. Its colour is chosen from the unfiltered colour, even
                // when the fill is filtered.
                if (Digits.Ink(std::to_string(i), x - left - 5, y - 2))
                    c = ReadableTextColor(colours[i]);
                // The frame lies one pixel inside the outline and covers digit ink there. With a
                // height of 19, square 1 starts at x 19 and its frame columns are 20 and 36.
                const bool frame = x == left + 1 || x == left + h - 2 || y == 1 || y == h - 2;
                if (i == sel && frame && !outline)
                    c = platform::ColorToRGB(platform::clHighlight);
            }
            return c;
        };
    }

    TGBColorSetSelector* Selector = nullptr;
    TFour Shown{};
    std::vector<std::string> Events;
    // Built before SetUp runs, when there is no selector to take a font from, hence the separate
    // DigitFont with the same settings.
    TTextInk Digits{DigitFont()};

private:
    static const platform::TFont& DigitFont()
    {
        static platform::TFont font;
        font.SetName("MS Sans Serif");
        font.SetPitch(platform::fpVariable);
        font.SetSize(8);
        return font;
    }
};

} // namespace

TEST_F(SelectorTest, StartsAsFourSquaresOf19WithTheFirstSelected)
{
    EXPECT_EQ(Selector->GetWidth(), 76);
    EXPECT_EQ(Selector->GetHeight(), 19);
    EXPECT_EQ(Selector->GetSelColor(), 0);
    EXPECT_EQ(Selector->Colors, nullptr);
    EXPECT_FALSE(Selector->GBCFilter);
    EXPECT_EQ(Selector->GetFont().GetName(), "MS Sans Serif");
    EXPECT_EQ(Selector->GetFont().GetPitch(), platform::fpVariable);
    EXPECT_EQ(Selector->GetFont().GetSize(), 8);
    // Its own font: the parent's font does not replace the digits'.
    Form->GetFont().SetName("Arial");
    EXPECT_EQ(Selector->GetFont().GetName(), "MS Sans Serif");
}

TEST_F(SelectorTest, PaintsTheSquaresDigitsAndSelectionFrame)
{
    // The wide case has squares of 25, covering x 0 to 99 and leaving 20 columns of background; a
    // selection of -1 matches no square, so no frame is expected.
    const struct {
        const char* Name;
        TFour Colours;
        int32_t Sel;
        bool Filter;
        int32_t Width, Height;
    } cases[] = {
        {"greys, first selected", Greys, 0, false, 76, 19},
        {"white digits on dark colours", {0x800000, 0x000080, 0x004040, 0x1F1F20}, 3, false, 76, 19},
        {"none selected", {0x29EFE0, 0x42B939, 0x317520, 0x2E3907}, -1, false, 76, 19},
        {"through the GBC look", {0x0000FF, 0x00FF00, 0xFF0000, 0x101010}, 2, true, 76, 19},
        {"taller squares, wider control", Greys, 1, false, 120, 25},
        {"squares smaller than the digits", {0x0000FF, 0x00FF00, 0xFF0000, 0x101010}, 1, false, 48, 12},
    };
    for (const auto& c : cases) {
        Selector->SetBounds(6, 5, c.Width, c.Height);
        Selector->GBCFilter = c.Filter;
        Selector->SetSelColor(c.Sel);
        Show(c.Colours);
        ExpectPicture(*Selector, Strip(c.Colours, c.Sel, c.Filter), c.Name);
    }
    // The digits are there: the greys' 3 is white ink on black.
    Show(Greys);
    // If the ink lookup found nothing, Strip would expect squares without digits; this keeps the
    // comparisons above meaningful.
    EXPECT_GT(Digits.InkCount("3"), 0);
}

TEST_F(SelectorTest, PaintsNothingWithoutColoursOrController)
{
    Selector->Invalidate();
    pt::PumpUntilIdle();
    ExpectPicture(
        *Selector, [this](int32_t, int32_t) { return Selector->GetColor(); }, "no colours");

    GBColorController = nullptr;
    Show(Greys);
    ExpectPicture(
        *Selector, [this](int32_t, int32_t) { return Selector->GetColor(); }, "no controller");
}

TEST_F(SelectorTest, SetSelColorTakesOnlyMinusOneToThreeAndPaintsAtOnceWhenItChanges)
{
    // The 4 comes straight after a stored 0, which shows that a value out of range clears the
    // selection instead of being ignored.
    const std::pair<int32_t, int32_t> cases[] = {{3, 3}, {-1, -1}, {0, 0}, {4, -1}, {7, -1}, {-2, -1}, {2, 2}};
    for (auto [value, stored] : cases) {
        Selector->SetSelColor(value);
        EXPECT_EQ(Selector->GetSelColor(), stored) << value;
    }

    Show(Greys);
    // A changed value shows without waiting for the message loop; the same value paints nothing,
    // so a pixel scribbled over stays.
    Selector->SetSelColor(1);
    ExpectPicture(*Selector, Strip(Greys, 1, false), "selected 1 at once");
    Selector->GetCanvas().SetPixels(30, 10, 0x0000FF);
    Selector->SetSelColor(1);
    EXPECT_EQ(PixelOf(*Selector, 30, 10), 0x0000FFu);
    Selector->SetSelColor(2);
    // The pixel lies in square 1 (x 19 to 37), so its grey returning shows that a changed
    // selection repaints the fill as well as the frame.
    EXPECT_EQ(PixelOf(*Selector, 30, 10), 0xC0C0C0u);
}

TEST_F(SelectorTest, APressReportsTheSquareAfterTheMouseDownEvent)
{
    using namespace platform;
    Show(Greys);
    Selector->SetWidth(110);
    // The square is x divided by the height of 19: 18 gives 0, 19 gives 1, 75 gives 3. The result
    // is not capped, so 100 gives 5, and the width of 110 keeps that point inside the control.
    const struct {
        TPoint At;
        TMouseButton Button;
        TShiftState Shift; // held before the press
        int32_t Square;
    } cases[] = {
        {{40, 7}, mbLeft, 0, 2},        {{0, 0}, mbLeft, 0, 0},    {{18, 18}, mbLeft, 0, 0},
        {{19, 3}, mbRight, ssShift, 1}, {{75, 3}, mbMiddle, 0, 3}, {{100, 3}, mbLeft, 0, 5}, // right of the fourth
    };
    for (const auto& c : cases) {
        Events.clear();
        pt::Click(*Selector, c.At, c.Button, c.Shift);
        // The reported shift state includes the button being pressed as well as the keys held
        // before it.
        const TShiftState held = c.Shift | (c.Button == mbLeft ? ssLeft : c.Button == mbRight ? ssRight : ssMiddle);
        const std::vector<std::string> expected{"down " + std::to_string(c.Button) + " " + std::to_string(c.At.X),
                                                "select " + std::to_string(c.Button) + " " + std::to_string(held) +
                                                    " " + std::to_string(c.Square)};
        EXPECT_EQ(Events, expected) << c.At.X;
    }
    EXPECT_EQ(Selector->GetSelColor(), 0); // the host decides what is selected
}

TEST_F(SelectorTest, WithoutHeightThereIsNoSquareToReport)
{
    Selector->SetBounds(6, 5, 76, 0);
    // With no height there is no pixel to click, so the messages are sent directly. A mouse-down
    // event may still be recorded; only entries starting with "select" are ruled out.
    Selector->Perform(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLong(10, 0));
    Selector->Perform(platform::WM_LBUTTONUP, 0, platform::MakeLong(10, 0));
    for (const std::string& e : Events)
        EXPECT_EQ(e.rfind("select", 0), std::string::npos) << e;
}
