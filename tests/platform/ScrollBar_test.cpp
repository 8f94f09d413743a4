/*
 * Drives a scroll bar with simulated clicks, drags and keys, and compares the OnScroll steps, the
 * OnChange count, the position and the drawn pixels with numbers worked out by hand. Every test
 * builds its own TBar, whose fixed geometry makes those numbers predictable. TBar hooks up its two
 * recording handlers only after the starting position is set, so building the bar leaves nothing
 * in the records.
 */
#include <platform/base/Exception.h>
#include <platform/testing/Testing.h>
#include <platform/ui/ScrollBar.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

struct TStep {
    TScrollCode Code;
    int32_t Pos;
    friend bool operator==(const TStep&, const TStep&) = default;
};

// Lets a failed comparison print readable steps. It has to stay in the namespace of TStep, because
// googletest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const TStep& s)
{
    return os << "(code " << int(s.Code) << ", " << s.Pos << ")";
}

// A 200 x 16 bar (or 16 x 200): arrows of 16, a thumb of 16 travelling 152 pixels over 0..100.
struct TBar {
    // Form must stay ahead of Bar: members are initialised in the order of their declaration, and
    // Bar is built from Form.get().
    std::unique_ptr<TForm> Form = pt::CreateForm(240, 240);
    TScrollBar* Bar = new TScrollBar(Form.get());
    std::vector<TStep> Steps;
    int32_t Changes = 0;
    explicit TBar(TScrollBarKind kind = sbHorizontal, int32_t position = 50)
    {
        Bar->SetParent(Form.get());
        Bar->SetKind(kind);
        Bar->SetBounds(0, 0, kind == sbHorizontal ? 200 : 16, kind == sbHorizontal ? 16 : 200);
        Bar->LargeChange = 10;
        Bar->SetPosition(position);
        // Both handlers capture this, so a TBar has to stay where it was built. The position comes
        // by reference, and this handler records it without changing it.
        Bar->OnScroll = [this](TObject*, TScrollCode code, int32_t& pos) { Steps.push_back({code, pos}); };
        Bar->OnChange = [this](TObject*) { ++Changes; };
        pt::PumpUntilIdle();
    }
    // Turns a distance along the bar into a client point for either kind; 8 is the middle of the
    // 16-pixel thickness.
    TPoint At(int32_t along) const { return Bar->GetKind() == sbHorizontal ? TPoint{along, 8} : TPoint{8, along}; }
};

} // namespace

TEST(TScrollBar, ClicksOnArrowsAndPageAreasScrollByTheirStep)
{
    struct Case {
        TScrollBarKind Kind;
        int32_t Start;
        int32_t Along; // where the click lands, along the bar
        TScrollCode Code;
        int32_t End;
    };
    // At position 50 the thumb starts at 16 + 50 * 152 / 100 = 92, so 40 hits the page area before
    // it and 150 the one after it. At 95 it covers roughly 160 to 176, which leaves 180 as page
    // area, and 95 + 10 is cut to 100.
    const Case cases[] = {
        {sbHorizontal, 50, 5, scLineUp, 49},     {sbHorizontal, 50, 195, scLineDown, 51},
        {sbHorizontal, 50, 40, scPageUp, 40},    {sbHorizontal, 50, 150, scPageDown, 60},
        {sbHorizontal, 0, 5, scLineUp, 0},       {sbHorizontal, 95, 180, scPageDown, 100},
        {sbVertical, 50, 5, scLineUp, 49},       {sbVertical, 50, 150, scPageDown, 60},
        {sbVertical, 100, 199, scLineDown, 100},
    };
    for (const Case& c : cases) {
        TBar b(c.Kind, c.Start);
        pt::Click(*b.Bar, b.At(c.Along));
        EXPECT_EQ(b.Steps, (std::vector<TStep>{{c.Code, c.End}, {scEndScroll, c.End}}))
            << "kind " << int(c.Kind) << " from " << c.Start << " at " << c.Along;
        EXPECT_EQ(b.Bar->GetPosition(), c.End);
        // At a limit the click is still reported through OnScroll, but OnChange stays silent
        // because the position does not move.
        EXPECT_EQ(b.Changes, c.Start == c.End ? 0 : 1);
    }
}

TEST(TScrollBar, DraggingTheThumbTracksThenSetsThePosition)
{
    TBar b(sbHorizontal, 0);
    // Declared after b, so it is destroyed while the form it refers to still exists.
    pt::TSnapshotOnFailure snapshot(*b.Form);
    EXPECT_EQ(b.Bar->GetThumbRect(), Rect(16, 0, 32, 16));
    pt::Drag(*b.Bar, {20, 8}, {96, 8}, 4); // the thumb start goes 35, 54, 73, 92
    // The grab point stays 4 pixels inside the thumb, and each of the 4 moves adds 19 pixels. 19 *
    // 100 / 152 = 12.5 is rounded to 13, and 57 * 100 / 152 = 37.5 to 38.
    EXPECT_EQ(b.Steps,
              (std::vector<TStep>{
                  {scTrack, 13}, {scTrack, 25}, {scTrack, 38}, {scTrack, 50}, {scPosition, 50}, {scEndScroll, 50}}));
    EXPECT_EQ(b.Bar->GetPosition(), 50);
    EXPECT_EQ(b.Bar->GetThumbRect(), Rect(92, 0, 108, 16));
    EXPECT_EQ(GetCaptureControl(), nullptr);

    // Dragged past the end, and far outside the window, the thumb stops at Max.
    b.Steps.clear();
    pt::Drag(*b.Bar, {100, 8}, {900, 300}, 2);
    EXPECT_EQ(b.Steps.back(), (TStep{scEndScroll, 100}));
    EXPECT_EQ(b.Bar->GetThumbRect(), Rect(168, 0, 184, 16));
}

TEST(TScrollBar, OnScrollMayReplaceThePositionWhichIsThenClamped)
{
    TBar b(sbHorizontal, 50);
    // Takes the place of the recording handler. The closing scEndScroll matches neither test, so
    // it leaves the replaced position alone.
    b.Bar->OnScroll = [](TObject*, TScrollCode code, int32_t& pos) {
        if (code == scLineDown)
            pos = 7;
        if (code == scLineUp)
            pos = -1;
    };
    pt::Click(*b.Bar, b.At(195));
    EXPECT_EQ(b.Bar->GetPosition(), 7);
    pt::Click(*b.Bar, b.At(5));
    EXPECT_EQ(b.Bar->GetPosition(), 0);
}

TEST(TScrollBar, PositionAndRangeWrites)
{
    TBar b(sbHorizontal, 50);
    b.Bar->SetPosition(500);
    EXPECT_EQ(b.Bar->GetPosition(), 100);
    // Writing the value the bar already has must not raise a second OnChange.
    b.Bar->SetPosition(100);
    EXPECT_EQ(b.Changes, 1);
    b.Bar->SetMax(20);
    EXPECT_EQ(b.Bar->GetPosition(), 20);
    EXPECT_EQ(b.Changes, 2);
    // Max is 20 by now, so a Min of 30 would turn the range upside down. The write throws and
    // leaves Min at 0.
    EXPECT_THROW(b.Bar->SetMin(30), EInvalidOperation);
    EXPECT_EQ(b.Bar->GetMin(), 0);
    EXPECT_TRUE(b.Steps.empty()); // programmatic changes are no scrolling
}

TEST(TScrollBar, KeysScrollTheFocusedBar)
{
    struct Case {
        uint16_t Key;
        TScrollCode Code;
        int32_t End;
    };
    const Case cases[] = {{VK_RIGHT, scLineDown, 51}, {VK_UP, scLineUp, 49}, {VK_NEXT, scPageDown, 60},
                          {VK_PRIOR, scPageUp, 40},   {VK_HOME, scTop, 0},   {VK_END, scBottom, 100}};
    for (const Case& c : cases) {
        TBar b(sbHorizontal, 50);
        b.Bar->SetFocus();
        // The key is sent to the form, so it reaches the bar only by way of the focus.
        pt::Key(*b.Form, c.Key);
        EXPECT_EQ(b.Steps, (std::vector<TStep>{{c.Code, c.End}, {scEndScroll, c.End}})) << "key " << c.Key;
        EXPECT_TRUE(b.Bar->Focused()); // arrows stay with the bar
    }
}

TEST(TScrollBar, DrawsTheThumbWhereThePositionIs)
{
    TBar b(sbHorizontal, 50);
    pt::TSnapshotOnFailure snapshot(*b.Form);
    const TColor face = ColorToRGB(clBtnFace);
    const TColor light = ColorToRGB(clBtnHighlight);
    // 100 + 8 is even, where bare track would be light, so finding the face colour proves that the
    // thumb is there.
    EXPECT_EQ(pt::PixelAt(*b.Bar, 100, 8), face); // inside the thumb [92, 108)
    EXPECT_EQ(pt::PixelAt(*b.Bar, 50, 8), light); // track, x + y even
    EXPECT_EQ(pt::PixelAt(*b.Bar, 51, 8), face);
    EXPECT_EQ(pt::PixelAt(*b.Bar, 0, 0), ColorToRGB(cl3DLight)); // the arrow's raised edge
    EXPECT_EQ(pt::PixelAt(*b.Bar, 15, 15), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(pt::PixelAt(*b.Bar, 8, 8), ColorToRGB(clBtnText)); // the arrow's tip
    b.Bar->SetPosition(0);
    pt::PumpUntilIdle();
    EXPECT_EQ(pt::PixelAt(*b.Bar, 100, 8), light);
    // The thumb now covers [16, 32). 24 + 8 is even as well, so this cannot be mistaken for track.
    EXPECT_EQ(pt::PixelAt(*b.Bar, 24, 8), face);
    EXPECT_EQ(pt::ShownPixelAt(*b.Form, 100, 8), light);

    b.Bar->SetCtl3D(false); // flat: the arrows and thumb are framed in the shadow colour
    pt::PumpUntilIdle();
    EXPECT_EQ(pt::PixelAt(*b.Bar, 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(pt::PixelAt(*b.Bar, 15, 15), ColorToRGB(clBtnShadow));
    EXPECT_EQ(pt::PixelAt(*b.Bar, 1, 1), face);
}
