/*
 * Drives a gamma panel on a form with simulated mouse moves, clicks, keys and pastes, and checks
 * what it shows and what it reports. The fixture builds the form, the panel and a recorder for
 * OnChange; the tests act on the chart, the boxes or the swatch and then read back the box texts,
 * the view, the swatch, FirstColor and the recorded changes. Where the look matters, messages are
 * pumped first and pixels are compared with separately loaded copies of the chart pictures.
 * Pointing and typing yield 5-bit values scaled by 8, while SetFirstColor keeps its colour as
 * given. The filter alters what is shown, not what is picked.
 */
#include <pixlark/GammaPanel.h>

#include <pixlark/ColorController.h>
#include <pixlark/Resources.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Clipboard.h>
#include <platform/ui/Edit.h>
#include <platform/ui/Image.h>
#include <platform/ui/Label.h>
#include <platform/ui/Panel.h>
#include <platform/ui/Screen.h>
#include <platform/ui/Shape.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace pixlark;
using platform::TColor;
namespace pt = platform::testing;

namespace {

// Pixels read back are plain RGB, while expectations may name system colours such as clBtnShadow,
// so those have to be resolved before the two can be compared.
TColor Sys(TColor c) { return platform::ColorToRGB(c); }

// Three 5-bit values as the boxes show them.
using TTriple = std::array<int32_t, 3>;

// Each value is scaled by 8, so 31 becomes 248 and white typed into the boxes is 0xF8F8F8, not
// 0xFFFFFF. Values must stay within 0 to 31: 32 << 3 is 256, which the cast to a byte would turn
// into 0.
TColor FromTriple(const TTriple& v)
{
    return platform::RGB(static_cast<uint8_t>(v[0] << 3), static_cast<uint8_t>(v[1] << 3),
                         static_cast<uint8_t>(v[2] << 3));
}

// Undoes FromTriple, and rounds other colours down: a channel of 255 gives 31, which FromTriple
// turns back into 248.
TTriple TripleOf(TColor c)
{
    // The channel getters pick bytes out of the number, so a system colour must become RGB first
    // or the bytes of its code would be read as channels.
    c = platform::ColorToRGB(c);
    return {platform::GetRValue(c) >> 3, platform::GetGValue(c) >> 3, platform::GetBValue(c) >> 3};
}

// The pictures the panel shows, loaded on their own.
struct TCharts {
    // These copies are independent of the panel's own pictures, so a wrong or shifted chart in the
    // panel shows up as a pixel difference instead of being compared with itself.
    TCharts()
    {
        Gamma.LoadFromResourceName(HInstance(), "GAMMA");
        GbcGamma.LoadFromResourceName(HInstance(), "GBCGAMMA");
    }
    // Coordinates count from the chart's corner and are not clamped here; callers keep them inside
    // the 45 x 96 pixels.
    TColor Plain(int32_t x, int32_t y) const { return Gamma.GetCanvas().GetPixels(x, y); }
    TColor Filtered(int32_t x, int32_t y) const { return GbcGamma.GetCanvas().GetPixels(x, y); }
    platform::TBitmap Gamma, GbcGamma;
};

// A gamma panel at (10, 6) on a form, without any colour controller (the panel needs none),
// with its OnChange counted and FirstColor recorded at each one.
class GammaPanelTest : public ::testing::Test {
protected:
    // Builds everything anew for each test. OnChange is attached last, so the recorder starts
    // empty and sees just what happens from here on; a test that needs a starting colour sets it
    // and then clears Changes.
    void SetUp() override
    {
        GBColorController = nullptr;
        Form = pt::CreateForm(200, 260);
        Snapshot = std::make_unique<pt::TSnapshotOnFailure>(*Form);
        // The form is passed as the owner, which is why Panel is a raw pointer that no test
        // deletes; it must not be used once Form is reset.
        Panel = new TGammaPanel(Form.get());
        Panel->SetParent(Form.get());
        Panel->SetLeft(10);
        Panel->SetTop(6);
        Panel->OnChange = [this](platform::TObject* sender) {
            EXPECT_EQ(sender, Panel);
            Changes.push_back(Panel->GetFirstColor());
        };
        // Lets the panel paint once, so that pixel checks can follow without further pumping when
        // nothing has changed.
        pt::PumpUntilIdle();
    }
    // The snapshot object was built on a reference to the form, so it has to go before the form
    // does.
    void TearDown() override
    {
        Snapshot.reset();
        Form.reset();
    }

    // Red, green, blue, in the same order as a TTriple, so that the result can be compared
    // directly with Texts.
    std::vector<std::string> Boxes() const
    {
        return {Panel->GetRedBox().GetText(), Panel->GetGreenBox().GetText(), Panel->GetBlueBox().GetText()};
    }
    static std::vector<std::string> Texts(const TTriple& v)
    {
        return {std::to_string(v[0]), std::to_string(v[1]), std::to_string(v[2])};
    }
    // Coordinates are relative to the panel, not to the form, so the panel's place at (10, 6) does
    // not enter the expected positions.
    TColor At(int32_t x, int32_t y) { return pt::PixelAt(*Panel, x, y); }
    // A key pressed and released in the focused box, typing its character.
    void Press(char c)
    {
        // Virtual key codes of letters equal their capitals, hence c - 32: 'a' is 97 and its key
        // is 65. Digits are their own codes. Other characters, such as '-', go out with key code 0
        // and are told apart by the character argument alone.
        const bool letter = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
        pt::Key(*Form, static_cast<uint16_t>(letter ? c - 32 : digit ? c : 0), 0, static_cast<uint8_t>(c));
    }
    // Adds to what the box already holds; call Erase first for a fresh value. Each character
    // brings its own key release, so a two-digit value passes through its first digit: "30" is
    // seen as 3 and then as 30.
    void Type(platform::TEdit& box, const std::string& keys)
    {
        box.SetFocus();
        for (char c : keys)
            Press(c);
    }
    // Empties the box at one stroke: all of it selected, then Delete.
    void Erase(platform::TEdit& box)
    {
        // One Delete means one key release, which finds the box already empty. Removing the digits
        // singly would let the panel commit the shorter number on the way, such as 1 while 12 is
        // being erased.
        box.SetFocus();
        box.SelectAll();
        pt::Key(*Form, platform::VK_DELETE);
    }

    // Every pixel of the swatch frame: its lowered bevel around the swatch in `shown`.
    void ExpectSwatch(TColor shown, const std::string& what)
    {
        // The rectangle's right and bottom are exclusive: 2 + 49 is 51 and 104 + 30 is 134. Inside
        // the bevel 47 x 28 pixels remain, which is the size of the swatch.
        ExpectRegion(
            {2, 104, 51, 134}, [&](int32_t x, int32_t y) { return Bevel(2, 104, 49, 30, x, y, shown); }, what);
    }
    // The lowered 1-pixel bevel of the frame at (l, t, w x h) around `inside`.
    static TColor Bevel(int32_t l, int32_t t, int32_t w, int32_t h, int32_t x, int32_t y, TColor inside)
    {
        // The top and left edges are dark, the right and bottom ones light, and the two corners
        // where they meet belong to the light edges. For the swatch frame, (2, 104) is shadow,
        // while (50, 104) and (2, 133) are highlight.
        if (x == l || y == t)
            return x == l + w - 1 || y == t + h - 1 ? Sys(platform::clBtnHighlight) : Sys(platform::clBtnShadow);
        if (x == l + w - 1 || y == t + h - 1)
            return Sys(platform::clBtnHighlight);
        // The inside may be given as a system colour, as ExpectChart does with clBtnFace, so it is
        // resolved here as well.
        return Sys(inside);
    }
    void ExpectRegion(platform::TRect r, const std::function<TColor(int32_t, int32_t)>& expected,
                      const std::string& what)
    {
        // Scans row by row and stops at the first difference, so a shifted picture gives one
        // message with its topmost wrong pixel instead of thousands.
        for (int32_t y = r.Top; y < r.Bottom; ++y)
            for (int32_t x = r.Left; x < r.Right; ++x)
                if (At(x, y) != expected(x, y)) {
                    ADD_FAILURE() << what << ": panel pixel (" << x << ", " << y << ") is " << std::hex << At(x, y)
                                  << ", expected " << expected(x, y);
                    return;
                }
    }
    // The chart frame: its bevel, the chart at (4, 4), the frame's face around it.
    void ExpectChart(bool filter, const std::string& what)
    {
        ExpectRegion(
            {2, 2, 51, 102},
            [&](int32_t x, int32_t y) {
                // The chart's corner is the sum of three offsets: the frame at 2, the image at 1
                // inside its bevel, and 1 more because 45 x 96 is centred in 47 x 98. Pixels of
                // the frame outside the chart, such as x = 3, fall through to the bevel and face.
                const int32_t cx = x - 4, cy = y - 4;
                if (cx >= 0 && cx < 45 && cy >= 0 && cy < 96)
                    return filter ? Charts.Filtered(cx, cy) : Charts.Plain(cx, cy);
                return Bevel(2, 2, 49, 100, x, y, platform::clBtnFace);
            },
            what);
    }

    std::unique_ptr<platform::TForm> Form;
    std::unique_ptr<pt::TSnapshotOnFailure> Snapshot;
    // Belongs to Form; valid from SetUp until TearDown.
    TGammaPanel* Panel = nullptr;
    std::vector<TColor> Changes; // FirstColor at each OnChange
    // Built with the fixture, so the reference pictures are loaded before SetUp creates the panel.
    TCharts Charts;
};

} // namespace

TEST_F(GammaPanelTest, AFixed53By230PanelThatStartsBlackWithEmptyBoxes)
{
    EXPECT_EQ(Panel->GetWidth(), 53);
    EXPECT_EQ(Panel->GetHeight(), 230);
    EXPECT_EQ(Panel->ControlStyle, platform::csCaptureMouse | platform::csClickEvents | platform::csOpaque |
                                       platform::csFixedWidth | platform::csFixedHeight);
    EXPECT_EQ(Panel->GetBevelInner(), platform::bvRaised);
    EXPECT_EQ(Panel->GetBevelOuter(), platform::bvLowered);
    EXPECT_EQ(Panel->GetBevelWidth(), 1);
    EXPECT_EQ(Panel->GetBorderStyle(), platform::bsNone);
    EXPECT_EQ(Panel->GetBorderWidth(), 0);
    EXPECT_EQ(Panel->GetAlign(), platform::alNone);
    EXPECT_EQ(Panel->GetColor(), platform::clBtnFace);
    EXPECT_EQ(Panel->GetFont().GetName(), "MS Serif");
    EXPECT_EQ(Panel->GetFont().GetSize(), 7);
    EXPECT_FALSE(Panel->GetParentFont());
    EXPECT_EQ(Panel->GetFirstColor(), 0u);
    EXPECT_FALSE(Panel->GetGBCFilter());
    // The panel's cursor number is an index into the screen's cursor table; the check of slot 1
    // below ties it to the "PIP" cursor.
    EXPECT_EQ(Panel->CursorNumber, 1);
    EXPECT_EQ(Panel->LastRGB, 0);
    EXPECT_FALSE(Panel->SuppressChanges);
    EXPECT_EQ(platform::Screen->GetCursors(1), platform::LoadCursorA(HInstance(), "PIP"));

    // Empty boxes and a black FirstColor go together at the start: the grey view with "None" says
    // that the boxes hold no colour, while the swatch already shows the picked one.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Panel->GetView().GetCaption(), "None");
    EXPECT_EQ(Panel->GetViewColor(), 0x808080u);
    EXPECT_EQ(Panel->GetView().GetColor(), 0x808080u);
    EXPECT_EQ(Panel->GetSwatch().GetBrush().Color, 0u);
    EXPECT_EQ(Panel->GetSwatch().GetPen().Color, 0u);
    EXPECT_TRUE(Changes.empty());
    ExpectChart(false, "the plain chart");
    ExpectSwatch(0x000000, "a black swatch");
}

TEST_F(GammaPanelTest, ChildrenLieWhereTheLayoutPutsThemWithTheirSettings)
{
    using platform::TControl;
    struct Child {
        const char* Name;
        TControl* Control;
        TControl* Parent;
        // Relative to the parent named in the same row, not to the panel; the view at (3, 58)
        // therefore lies at (5, 194) in the panel.
        int32_t Left, Top, Width, Height;
    };
    platform::TLabel& red = Panel->GetRedLabel();
    // Measured as "R" although the caption is "&R": the ampersand marks the shortcut and takes no
    // room.
    const platform::TSize label = red.GetCanvas().TextExtent("R"); // autosized to its text
    const Child children[] = {
        {"chart frame", &Panel->GetChartFrame(), Panel, 2, 2, 49, 100},
        {"value frame", &Panel->GetValueFrame(), Panel, 2, 136, 49, 92},
        {"swatch frame", &Panel->GetSwatchFrame(), Panel, 2, 104, 49, 30},
        {"view", &Panel->GetView(), &Panel->GetValueFrame(), 3, 58, 42, 31},
        {"red box", &Panel->GetRedBox(), &Panel->GetValueFrame(), 24, 3, 18, 17},
        {"green box", &Panel->GetGreenBox(), &Panel->GetValueFrame(), 24, 21, 18, 17},
        {"blue box", &Panel->GetBlueBox(), &Panel->GetValueFrame(), 24, 39, 18, 17},
        {"red label", &red, &Panel->GetValueFrame(), 7, 6, label.cx, label.cy},
        {"swatch", &Panel->GetSwatch(), &Panel->GetSwatchFrame(), 1, 1, 47, 28},
        {"chart image", &Panel->GetChartImage(), &Panel->GetChartFrame(), 1, 1, 47, 98},
    };
    for (const Child& c : children) {
        EXPECT_EQ(c.Control->GetOwner(), Panel) << c.Name;
        // The cast brings the parent to the type of the table's pointer, since the table mixes the
        // panel itself with its frames.
        EXPECT_EQ(static_cast<TControl*>(c.Control->GetParent()), c.Parent) << c.Name;
        EXPECT_EQ(c.Control->GetBoundsRect(), platform::Bounds(c.Left, c.Top, c.Width, c.Height)) << c.Name;
        EXPECT_TRUE(c.Control->GetVisible() && c.Control->GetEnabled()) << c.Name;
        EXPECT_EQ(c.Control->GetFont().GetName(), "MS Serif") << c.Name;
    }
    for (platform::TPanel* frame : {&Panel->GetChartFrame(), &Panel->GetValueFrame(), &Panel->GetSwatchFrame()}) {
        EXPECT_EQ(frame->GetBevelInner(), platform::bvLowered);
        EXPECT_EQ(frame->GetBevelOuter(), platform::bvNone);
        EXPECT_EQ(frame->GetBevelWidth(), 1);
        EXPECT_EQ(frame->GetBorderStyle(), platform::bsNone);
    }
    // This frame keeps its own colour when the panel's colour changes, whereas the other two
    // follow it. The chart's surroundings thus stay as ExpectChart expects them.
    EXPECT_FALSE(Panel->GetChartFrame().GetParentColor());
    EXPECT_TRUE(Panel->GetValueFrame().GetParentColor());
    EXPECT_TRUE(Panel->GetSwatchFrame().GetParentColor());
    EXPECT_EQ(Panel->GetChartFrame().GetCursor(), 1);
    EXPECT_EQ(Panel->GetValueFrame().GetCursor(), platform::crDefault);
    EXPECT_EQ(Panel->GetView().GetAlignment(), platform::taCenter);
    EXPECT_EQ(Panel->GetView().GetBevelInner(), platform::bvNone);
    EXPECT_EQ(Panel->GetView().GetBevelOuter(), platform::bvLowered);

    // Each label starts 3 pixels below the top of its box: the boxes lie at 3, 21 and 39, the
    // labels at 6, 24 and 42.
    const struct {
        platform::TEdit* Box;
        platform::TLabel* Label;
        const char* Caption;
        int32_t LabelTop;
    } values[] = {{&Panel->GetRedBox(), &red, "&R", 6},
                  {&Panel->GetGreenBox(), &Panel->GetGreenLabel(), "&G", 24},
                  {&Panel->GetBlueBox(), &Panel->GetBlueLabel(), "&B", 42}};
    for (const auto& v : values) {
        EXPECT_FALSE(v.Box->GetAutoSize()) << v.Caption;
        EXPECT_EQ(v.Box->GetMaxLength(), 2) << v.Caption;
        EXPECT_EQ(v.Box->GetColor(), platform::clWindow) << v.Caption;
        EXPECT_EQ(v.Label->GetCaption(), v.Caption);
        EXPECT_TRUE(v.Label->GetAutoSize()) << v.Caption;
        EXPECT_TRUE(v.Label->GetParentColor()) << v.Caption;
        EXPECT_EQ(v.Label->GetAlignment(), platform::taLeftJustify) << v.Caption;
        EXPECT_EQ(v.Label->GetFocusControl(), v.Box) << v.Caption;
        EXPECT_EQ(v.Label->GetLeft(), 7) << v.Caption;
        EXPECT_EQ(v.Label->GetTop(), v.LabelTop) << v.Caption;
    }
    platform::TImage& image = Panel->GetChartImage();
    EXPECT_EQ(image.GetAlign(), platform::alClient);
    EXPECT_FALSE(image.GetStretch());
    EXPECT_TRUE(image.GetAutoSize());
    EXPECT_TRUE(image.GetCenter());
    EXPECT_EQ(image.GetCursor(), 1);
    EXPECT_EQ(image.GetDestRect(), platform::Bounds(1, 1, 45, 96)); // centred in 47 x 98
    EXPECT_EQ(Panel->GetSwatch().GetShape(), platform::stRectangle);
}

TEST_F(GammaPanelTest, PointingAtTheChartShowsItsColourInFiveBitsAndAClickPicksIt)
{
    // Image pixels; the colour is read at the same place of the unfiltered chart, whose picture
    // lies one pixel in; points past the chart read its nearest pixel.
    const struct {
        int32_t X, Y;
        int32_t ChartX, ChartY;
    } points[] = {
        {0, 0, 0, 0},     {22, 0, 22, 0}, {44, 0, 44, 0},   {11, 16, 11, 16}, {22, 32, 22, 32}, {33, 64, 33, 64},
        {30, 80, 30, 80}, {5, 95, 5, 95}, {45, 40, 44, 40}, {46, 97, 44, 95}, {1, 96, 1, 95},
    };
    for (bool filter : {false, true}) {
        // Switching the filter replaces the chart picture on screen, yet the expected values below
        // still come from the plain chart.
        Panel->SetGBCFilter(filter);
        for (const auto& p : points) {
            const std::string where = std::to_string(p.X) + ", " + std::to_string(p.Y) + (filter ? " filtered" : "");
            const TTriple v = TripleOf(Charts.Plain(p.ChartX, p.ChartY));
            // The click of the previous round has left an entry, which would hide whether the move
            // alone raises OnChange.
            Changes.clear();
            pt::MouseMove(Panel->GetChartImage(), {p.X, p.Y});
            EXPECT_EQ(Boxes(), Texts(v)) << where;
            EXPECT_EQ(Panel->GetView().GetCaption(), "") << where;
            EXPECT_EQ(Panel->GetViewColor(), FromTriple(v)) << where;
            // Two colours are kept apart here. GetViewColor returns the 5-bit colour untouched by
            // the filter, while the view's face and the swatch show it translated when the filter
            // is on.
            const TColor shown = filter ? TranslateToGBCColor(FromTriple(v)) : FromTriple(v);
            EXPECT_EQ(Panel->GetView().GetColor(), shown) << where;
            EXPECT_TRUE(Changes.empty()) << where; // pointing picks nothing

            pt::Click(Panel->GetChartImage(), {p.X, p.Y});
            EXPECT_EQ(Panel->GetFirstColor(), FromTriple(v)) << where;
            EXPECT_EQ(Changes, std::vector<TColor>{FromTriple(v)}) << where;
            EXPECT_EQ(Panel->GetSwatch().GetBrush().Color, shown) << where;
            EXPECT_EQ(Panel->GetSwatch().GetPen().Color, shown) << where;
        }
    }
    // The last pick as the screen shows it: the swatch and the view inside its bevel.
    pt::PumpUntilIdle();
    // The loop ended with the filter on, so the expected look is the translated colour, although
    // FirstColor itself holds the plain one.
    const TColor last = TranslateToGBCColor(Panel->GetFirstColor());
    ExpectSwatch(last, "the swatch after the last pick");
    // The view starts at (5, 194) in the panel, so this point lies well inside it; its caption is
    // empty now and no text can cover the pixel.
    EXPECT_EQ(At(5 + 20, 194 + 15), last);
    ExpectChart(true, "the filtered chart");
}

TEST_F(GammaPanelTest, TheRimOfTheChartFrameEmptiesTheBoxesAndShowsNone)
{
    // Puts a colour into the boxes and the view first; otherwise "None" below could be left over
    // from the start.
    pt::MouseMove(Panel->GetChartImage(), {20, 40});
    ASSERT_EQ(Panel->GetView().GetCaption(), "");
    pt::MouseMove(Panel->GetChartFrame(), {0, 41}); // the frame's bevel, left of the image
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Panel->GetView().GetCaption(), "None");
    EXPECT_EQ(Panel->GetViewColor(), 0x808080u);
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(Panel->GetFirstColor(), 0u);
}

TEST_F(GammaPanelTest, TypedValuesArePickedAtEveryKeyReleaseWhileAllThreeHoldNumbers)
{
    // Typing passes through each key in turn. "45" stands as 4 after the first key and as 45, cut
    // to 31, after the second; "123" loses its 3 to the two-character limit; "-5" drops the sign
    // and leaves 5.
    const struct {
        const char* Name;
        const char* Red;
        const char* Green;
        const char* Blue;
        TTriple Picked;
        std::vector<std::string> Shown; // the boxes afterwards
    } cases[] = {
        {"pure red", "31", "0", "0", {31, 0, 0}, {"31", "0", "0"}},
        {"pure green", "0", "31", "0", {0, 31, 0}, {"0", "31", "0"}},
        {"a mixture", "10", "20", "30", {10, 20, 30}, {"10", "20", "30"}},
        {"white", "31", "31", "31", {31, 31, 31}, {"31", "31", "31"}},
        {"leading zeros", "07", "00", "1", {7, 0, 1}, {"07", "00", "1"}},
        {"too large", "45", "99", "32", {31, 31, 31}, {"31", "31", "31"}},
        {"a third digit does not fit", "123", "0", "0", {12, 0, 0}, {"12", "0", "0"}},
        {"letters and signs vanish", "a1", "-5", "2x", {1, 5, 2}, {"1", "5", "2"}},
    };
    for (bool filter : {false, true})
        for (const auto& c : cases) {
            const std::string name = std::string(c.Name) + (filter ? ", filtered" : "");
            Panel->SetGBCFilter(filter);
            // All three are emptied before any typing, so no value of the previous case can
            // complete the triple while red and green are being entered.
            for (platform::TEdit* box : {&Panel->GetRedBox(), &Panel->GetGreenBox(), &Panel->GetBlueBox()})
                Erase(*box);
            Type(Panel->GetRedBox(), c.Red);
            Type(Panel->GetGreenBox(), c.Green);
            Changes.clear();
            Type(Panel->GetBlueBox(), c.Blue);
            EXPECT_EQ(Boxes(), c.Shown) << name;
            EXPECT_EQ(Panel->GetFirstColor(), FromTriple(c.Picked)) << name;
            // An assertion that ends the test, because back() must not be called on an empty
            // vector.
            ASSERT_FALSE(Changes.empty()) << name;
            // Just the last entry counts: a two-digit blue commits twice, first with its leading
            // digit. For the mixture that is (10, 20, 3) and then (10, 20, 30).
            EXPECT_EQ(Changes.back(), FromTriple(c.Picked)) << name;
            const TColor shown = filter ? TranslateToGBCColor(FromTriple(c.Picked)) : FromTriple(c.Picked);
            EXPECT_EQ(Panel->GetSwatch().GetBrush().Color, shown) << name;
            EXPECT_EQ(Panel->GetView().GetColor(), shown) << name;
            pt::PumpUntilIdle();
            ExpectSwatch(shown, name);
        }
}

TEST_F(GammaPanelTest, FourThenFiveCommitsFourThenThirtyOne)
{
    // Fills all three boxes, so that green and blue already hold numbers and each key in the red
    // box commits at once.
    Panel->SetFirstColor(FromTriple({3, 9, 12}));
    Erase(Panel->GetRedBox());
    Changes.clear();
    Type(Panel->GetRedBox(), "4");
    EXPECT_EQ(Changes, std::vector<TColor>{FromTriple({4, 9, 12})});
    // Follows the 4 still in the box. The text becomes 45, which is corrected to 31 before it is
    // committed.
    Type(Panel->GetRedBox(), "5");
    EXPECT_EQ(Panel->GetRedBox().GetText(), "31");
    EXPECT_EQ(Changes, (std::vector<TColor>{FromTriple({4, 9, 12}), FromTriple({31, 9, 12})}));

    // Keys that change nothing commit as well.
    pt::Key(*Form, platform::VK_LEFT);
    pt::Key(*Form, platform::VK_SHIFT, platform::ssShift);
    // Two commits from the digits, one from the arrow key and one from Shift.
    EXPECT_EQ(Changes.size(), 4u);
}

TEST_F(GammaPanelTest, AnEmptyBoxShowsNoneAndPicksNothing)
{
    Panel->SetFirstColor(FromTriple({8, 16, 24}));
    Changes.clear();
    // Erasing ends with a key release while green is empty, which is the case under test: the view
    // gives up its colour but the picked one stays.
    Erase(Panel->GetGreenBox());
    EXPECT_EQ(Panel->GetView().GetCaption(), "None");
    EXPECT_EQ(Panel->GetViewColor(), 0x808080u);
    EXPECT_EQ(Panel->GetFirstColor(), FromTriple({8, 16, 24}));
    EXPECT_TRUE(Changes.empty());
    pt::PumpUntilIdle();
    EXPECT_EQ(At(5 + 3, 194 + 3), 0x808080u); // the view's face, clear of its caption
}

TEST_F(GammaPanelTest, PastedAndImeTextIsCutToDigitsAndKeptWithinThirtyOne)
{
    Panel->SetFirstColor(FromTriple({1, 2, 3}));
    Erase(Panel->GetRedBox());
    platform::Clipboard().SetAsText("x2y");
    // The release of this key is what commits the pasted text: the letters are gone by then and 2
    // remains beside the old green and blue.
    pt::Key(*Form, 'V', platform::ssCtrl);
    EXPECT_EQ(Panel->GetRedBox().GetText(), "2");
    EXPECT_EQ(Panel->GetFirstColor(), FromTriple({2, 2, 3}));

    // Text from an input method arrives without key releases: nothing is picked until a key is
    // released, and a value above 31 left in a box is corrected before it counts.
    Erase(Panel->GetGreenBox());
    pt::TypeText(*Form, "77");
    EXPECT_EQ(Panel->GetGreenBox().GetText(), "77");
    Changes.clear();
    // The release then happens in the blue box, yet green is corrected from 77 to 31, so one key
    // release checks all three boxes and not just the focused one.
    Panel->GetBlueBox().SetFocus();
    pt::Key(*Form, platform::VK_RIGHT);
    EXPECT_EQ(Panel->GetGreenBox().GetText(), "31");
    EXPECT_EQ(Changes, std::vector<TColor>{FromTriple({2, 31, 3})});
}

TEST_F(GammaPanelTest, SetFirstColorShowsTheValuesAndFiresOnChangeEveryTime)
{
    Panel->SetFirstColor(0xFFFFFF);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"31", "31", "31"}));
    // The view is built from the boxes: 255 >> 3 is 31, and 31 << 3 is 248.
    EXPECT_EQ(Panel->GetViewColor(), 0xF8F8F8u);
    EXPECT_EQ(Panel->GetView().GetCaption(), "");
    EXPECT_EQ(Panel->GetSwatch().GetBrush().Color, 0xFFFFFFu); // the colour itself, unquantised
    EXPECT_EQ(Changes, std::vector<TColor>{0xFFFFFF});
    // Setting the same colour again must count as a pick, so there is no shortcut for an unchanged
    // value.
    Panel->SetFirstColor(0xFFFFFF);
    EXPECT_EQ(Changes.size(), 2u);

    // A system colour: the swatch gets it as it is, the boxes its current RGB value.
    Panel->SetFirstColor(platform::clBtnFace);
    EXPECT_EQ(Panel->GetSwatch().GetBrush().Color, platform::clBtnFace);
    EXPECT_EQ(Boxes(), Texts(TripleOf(Sys(platform::clBtnFace))));
    EXPECT_EQ(Panel->GetFirstColor(), platform::clBtnFace);
}

TEST_F(GammaPanelTest, TheSwatchConfirmsOnAPressAndShowsThePickedColourUnderThePointer)
{
    Panel->SetFirstColor(0x3080F0);
    // Leaves the chart's colour in the boxes and the view, so the presses below must report the
    // picked colour and not the one last pointed at.
    pt::MouseMove(Panel->GetChartImage(), {30, 10});
    Changes.clear();
    for (platform::TMouseButton b : {platform::mbLeft, platform::mbRight, platform::mbMiddle})
        pt::Click(Panel->GetSwatch(), {10, 10}, b);
    EXPECT_EQ(Changes, (std::vector<TColor>{0x3080F0, 0x3080F0, 0x3080F0}));
    EXPECT_EQ(Panel->GetFirstColor(), 0x3080F0u);

    for (bool filter : {false, true}) {
        Panel->SetGBCFilter(filter);
        Panel->SetFirstColor(0x3080F0); // the swatch takes the filter at the next set
        // Moves the boxes away from the picked colour first, so that the move over the swatch has
        // something to bring back.
        pt::MouseMove(Panel->GetChartImage(), {30, 10});
        pt::MouseMove(Panel->GetSwatch(), {20, 14});
        // The channels 240, 128 and 48 become 30, 16 and 6 in the boxes.
        EXPECT_EQ(Boxes(), Texts(TripleOf(0x3080F0)));
        EXPECT_EQ(Panel->GetView().GetCaption(), "");
        EXPECT_EQ(Panel->GetViewColor(), 0x3080F0u); // unquantised
        EXPECT_EQ(Panel->GetView().GetColor(), filter ? TranslateToGBCColor(0x3080F0) : 0x3080F0u);
        // A key released now commits the picked colour's values, not those of its look.
        Changes.clear();
        Panel->GetRedBox().SetFocus();
        pt::Key(*Form, platform::VK_RIGHT);
        EXPECT_EQ(Changes, std::vector<TColor>{FromTriple(TripleOf(0x3080F0))}) << filter;
    }
}

TEST_F(GammaPanelTest, TheFilterChangesOnlyTheChartUntilTheNextPick)
{
    Panel->SetFirstColor(0x0000FF);
    Panel->SetGBCFilter(true);
    EXPECT_TRUE(Panel->GetGBCFilter());
    pt::PumpUntilIdle();
    ExpectChart(true, "filtered chart");
    ExpectSwatch(0x0000FF, "swatch not yet recoloured");
    // The view still shows the colour as the boxes give it, 255 cut to 248, and without the
    // filter.
    EXPECT_EQ(Panel->GetView().GetColor(), 0x0000F8u);
    Panel->SetGBCFilter(true); // loaded anew, the same picture
    pt::PumpUntilIdle();
    ExpectChart(true, "filtered chart again");
    Panel->SetFirstColor(0x0000FF);
    pt::PumpUntilIdle();
    ExpectSwatch(TranslateToGBCColor(0x0000FF), "swatch through the filter");
    // The view translates the 5-bit colour, while the swatch above translates the colour as it was
    // set, so the inputs are 0x0000F8 and 0x0000FF.
    EXPECT_EQ(Panel->GetView().GetColor(), TranslateToGBCColor(0x0000F8));
    Panel->SetGBCFilter(false);
    pt::PumpUntilIdle();
    ExpectChart(false, "plain chart again");
    // Turning the filter off recolours no swatch either; that again waits for the next pick.
    ExpectSwatch(TranslateToGBCColor(0x0000FF), "swatch still filtered");
}

TEST_F(GammaPanelTest, KeepsItsSizeFollowsFontAndColourAndTheLabelsFocusTheirBoxes)
{
    // The size is refused through direct bounds here and through alignment below, which fixed
    // width and height in the control style call for.
    Panel->SetBounds(0, 0, 120, 90);
    EXPECT_EQ(Panel->GetWidth(), 53);
    EXPECT_EQ(Panel->GetHeight(), 230);
    pt::Resize(*Form, 150, 300);
    Panel->SetAlign(platform::alClient);
    EXPECT_EQ(Panel->GetWidth(), 53);
    EXPECT_EQ(Panel->GetHeight(), 230);
    Panel->SetAlign(platform::alNone);

    // Value frame, swatch frame and labels take the parent's colour; the chart frame and the edit
    // boxes hold their own and must not change.
    Panel->SetColor(0x336699);
    EXPECT_EQ(Panel->GetValueFrame().GetColor(), 0x336699u);
    EXPECT_EQ(Panel->GetSwatchFrame().GetColor(), 0x336699u);
    EXPECT_EQ(Panel->GetRedLabel().GetColor(), 0x336699u);
    EXPECT_EQ(Panel->GetChartFrame().GetColor(), platform::clBtnFace);
    EXPECT_EQ(Panel->GetRedBox().GetColor(), platform::clWindow);
    // The font is changed in place rather than assigned, and the change still has to reach the
    // children.
    Panel->GetFont().SetName("Arial");
    EXPECT_EQ(Panel->GetRedBox().GetFont().GetName(), "Arial");
    EXPECT_EQ(Panel->GetBlueLabel().GetFont().GetName(), "Arial");
    EXPECT_EQ(Panel->GetView().GetFont().GetName(), "Arial");

    const std::pair<char, platform::TEdit*> keys[] = {
        {'G', &Panel->GetGreenBox()}, {'B', &Panel->GetBlueBox()}, {'R', &Panel->GetRedBox()}};
    // The blue and red keys each start from another box that has just been focused, so a key that
    // did nothing would be noticed.
    for (auto [key, box] : keys) {
        pt::Key(*Form, static_cast<uint16_t>(key), platform::ssAlt);
        EXPECT_TRUE(box->Focused()) << key;
    }
}

TEST_F(GammaPanelTest, ThePanelsOwnMouseEventsFireOnlyWhereNoChildCoversIt)
{
    std::vector<std::string> presses;
    // Clicks are aimed at panel coordinates, and whichever control lies there receives them. The
    // frames leave a margin of 2 pixels, and rows 102 and 103 are free between the chart frame,
    // which ends at 102, and the swatch frame, which starts at 104.
    Panel->OnMouseDown = [&](platform::TObject*, platform::TMouseButton, platform::TShiftState, int32_t x, int32_t y) {
        presses.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    pt::Click(*Panel, {1, 1}); // the margin
    pt::Click(*Panel, {20, 103}); // between the chart and the swatch frames
    pt::Click(*Panel, {20, 50}); // the chart
    pt::Click(*Panel, {20, 120}); // the swatch
    EXPECT_EQ(presses, (std::vector<std::string>{"1,1", "20,103"}));
}

TEST_F(GammaPanelTest, ThePipetteShowsOverTheChart)
{
    pt::MouseMove(Panel->GetChartImage(), {10, 10});
    EXPECT_EQ(pt::Headless().GetCursorImage(), platform::LoadCursorA(HInstance(), "PIP"));
    // Column 0 of the frame is its bevel, not covered by the image, so the frame's own cursor
    // setting is tested here and the image's one above.
    pt::MouseMove(Panel->GetChartFrame(), {0, 50});
    EXPECT_EQ(pt::Headless().GetCursorImage(), platform::LoadCursorA(HInstance(), "PIP"));
    pt::MouseMove(Panel->GetSwatch(), {10, 10});
    EXPECT_NE(pt::Headless().GetCursorImage(), platform::LoadCursorA(HInstance(), "PIP"));
}
