/*
 * Checks the panel's defaults, the pixels of its frame, its caption, its layout of children and
 * its mouse events. Most tests put a panel on a test form, let PumpUntilIdle do the pending
 * painting, and then read pixels or bounds back. The frame is the link between them: its thickness
 * sets GetInsideRect, which bounds the caption and gives a child aligned with alClient its place.
 * Pixels have to be read after a pump, because a changed setting only queues the repaint, while
 * children are realigned at once.
 */
#include <platform/testing/Testing.h>
#include <platform/ui/Panel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// The form is both owner and parent of the panel, so the tests keep a plain pointer and do not
// delete it. The pointer is good for as long as the form lives.
TPanel* AddPanel(TForm& form, TRect bounds)
{
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBoundsRect(bounds);
    return panel;
}

// One ring of a frame, outermost first: the colour of its top and left sides and of its bottom
// and right sides (which own the top-right and bottom-left corners).
struct TRing {
    TColor Top, Bottom;
};

} // namespace

TEST(Panel, StartsWithTheClassicDefaults)
{
    // Built without an owner or a form, so the values read are the constructor's and nothing is
    // taken from a parent.
    TPanel panel(nullptr);
    EXPECT_EQ(panel.GetBevelInner(), bvNone);
    EXPECT_EQ(panel.GetBevelOuter(), bvRaised);
    EXPECT_EQ(panel.GetBevelWidth(), 1);
    EXPECT_EQ(panel.GetBorderWidth(), 0);
    EXPECT_EQ(panel.GetBorderStyle(), bsNone);
    EXPECT_EQ(panel.GetAlignment(), taCenter);
    EXPECT_EQ(panel.GetColor(), clBtnFace);
    EXPECT_FALSE(panel.GetParentColor());
    EXPECT_TRUE(panel.GetParentFont());
    EXPECT_TRUE(panel.GetParentShowHint());
    EXPECT_TRUE(panel.GetEnabled());
    EXPECT_TRUE(panel.GetVisible());
    EXPECT_FALSE(panel.TabStop);
    EXPECT_EQ(panel.GetBoundsRect(), Rect(0, 0, 185, 41));
    EXPECT_TRUE(panel.ControlStyle & csAcceptsControls);
}

TEST(Panel, DrawsItsFrameRingByRingAndAlignedChildrenFillWhatIsInside)
{
    const TColor hi = clBtnHighlight, sh = clBtnShadow, face = clBtnFace;
    struct Case {
        const char* Name;
        TBevelCut Outer, Inner;
        int32_t BevelWidth, BorderWidth;
        TBorderStyle Border;
        std::vector<TRing> Rings;
    };
    // From the outside in, the rings are the window border, the outer bevel, the plain border and
    // the inner bevel. A bevel adds BevelWidth rings unless it is bvNone; bvSpace adds them in the
    // face colour. Bevels of width 2 around a border of 3 give 2 + 3 + 2 = 7 rings, and bsSingle
    // adds 2 of its own.
    const Case cases[] = {
        {"default", bvRaised, bvNone, 1, 0, bsNone, {{hi, sh}}},
        {"lowered", bvLowered, bvNone, 1, 0, bsNone, {{sh, hi}}},
        {"gamma panel", bvLowered, bvRaised, 1, 0, bsNone, {{sh, hi}, {hi, sh}}},
        {"frame only inside", bvNone, bvLowered, 1, 0, bsNone, {{sh, hi}}},
        {"no bevels", bvNone, bvNone, 1, 0, bsNone, {}},
        {"wide bevels and a border",
         bvRaised,
         bvLowered,
         2,
         3,
         bsNone,
         {{hi, sh}, {hi, sh}, {face, face}, {face, face}, {face, face}, {sh, hi}, {sh, hi}}},
        {"space", bvSpace, bvRaised, 2, 0, bsNone, {{face, face}, {face, face}, {hi, sh}, {hi, sh}}},
        {"window frame", bvRaised, bvNone, 1, 0, bsSingle, {{sh, hi}, {cl3DDkShadow, cl3DLight}, {hi, sh}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = pt::CreateForm(200, 100);
        pt::TSnapshotOnFailure snapshot(*form);
        form->SetColor(clWhite);
        TPanel* panel = AddPanel(*form, Bounds(10, 10, 60, 40));
        panel->SetBevelOuter(c.Outer);
        panel->SetBevelInner(c.Inner);
        panel->SetBevelWidth(c.BevelWidth);
        panel->SetBorderWidth(c.BorderWidth);
        panel->SetBorderStyle(c.Border);
        panel->SetColor(clSilver); // resolves like clBtnFace
        // The red child fills what the frame leaves, so a red pixel shows where the frame ends.
        auto* child = new TPanel(form.get());
        child->SetParent(panel);
        child->SetBevelOuter(bvNone);
        child->SetAlign(alClient);
        child->SetColor(clRed);
        pt::PumpUntilIdle();

        // The size given to AddPanel above; the two must change together, as the sample points are
        // worked out from it.
        const int32_t w = 60, h = 40;
        const auto n = static_cast<int32_t>(c.Rings.size());
        for (int32_t i = 0; i < n; ++i) {
            SCOPED_TRACE("ring " + std::to_string(i));
            const TRing ring = c.Rings[static_cast<size_t>(i)];
            const TColor top = ColorToRGB(ring.Top), bottom = ColorToRGB(ring.Bottom);
            EXPECT_EQ(pt::PixelAt(*panel, i, i), top);
            EXPECT_EQ(pt::PixelAt(*panel, w / 2, i), top);
            EXPECT_EQ(pt::PixelAt(*panel, i, h / 2), top);
            EXPECT_EQ(pt::PixelAt(*panel, w - 1 - i, i), bottom); // the corners of the dark sides
            EXPECT_EQ(pt::PixelAt(*panel, i, h - 1 - i), bottom);
            EXPECT_EQ(pt::PixelAt(*panel, w / 2, h - 1 - i), bottom);
            EXPECT_EQ(pt::PixelAt(*panel, w - 1 - i, h / 2), bottom);
        }
        // With 7 rings this is Rect(7, 7, 53, 33). Right and bottom are exclusive, so the last red
        // pixel is at 52, 32.
        const TRect inside = Rect(n, n, w - n, h - n);
        EXPECT_EQ(panel->GetInsideRect(), inside);
        EXPECT_EQ(child->GetBoundsRect(), inside);
        EXPECT_EQ(pt::PixelAt(*panel, n, n), clRed);
        EXPECT_EQ(pt::PixelAt(*panel, w - 1 - n, h - 1 - n), clRed);
    }
}

TEST(Panel, CentresTheCaptionVerticallyAndAlignsItAcross)
{
    struct Case {
        TAlignment Alignment;
        const char* Name;
    };
    for (const Case& c : {Case{taLeftJustify, "left"}, Case{taCenter, "centre"}, Case{taRightJustify, "right"}}) {
        SCOPED_TRACE(c.Name);
        auto form = pt::CreateForm(240, 100);
        pt::TSnapshotOnFailure snapshot(*form);
        TPanel* panel = AddPanel(*form, Bounds(10, 10, 200, 41));
        panel->SetBevelInner(bvLowered);
        panel->SetBorderWidth(2);
        panel->SetAlignment(c.Alignment);
        panel->SetCaption("Tiles");
        pt::PumpUntilIdle();

        // Two bevels of 1 and a border of 2 take 4 from each side: 200 - 4 = 196 and 41 - 4 = 37.
        const TRect inside = Rect(4, 4, 196, 37);
        ASSERT_EQ(panel->GetInsideRect(), inside);
        const TSize text = pt::TextSize(*panel, "Tiles");
        const int32_t x = c.Alignment == taLeftJustify    ? inside.Left
                          : c.Alignment == taRightJustify ? inside.Right - text.cx
                                                          : inside.Left + (inside.Width() - text.cx) / 2;
        const int32_t y = inside.Top + (inside.Height() - text.cy) / 2;
        const TRect ink = pt::InkBounds(*panel, inside, clBtnFace);
        // An empty ink rectangle would pass the containment check below without any caption having
        // been drawn.
        ASSERT_FALSE(ink.IsEmpty());
        // The intersection equals ink exactly when ink lies inside the text cell. Glyphs need not
        // fill their cell, so the check is for containment and not for equal rectangles.
        EXPECT_EQ(Intersect(ink, Bounds(x, y, text.cx, text.cy)), ink);
    }
}

TEST(Panel, ADisabledPanelEmbossesItsCaption)
{
    auto form = pt::CreateForm(240, 100);
    TPanel* panel = AddPanel(*form, Bounds(10, 10, 100, 30));
    panel->SetCaption("Off");
    panel->SetEnabled(false);
    pt::PumpUntilIdle();
    bool shadow = false, highlight = false, black = false;
    // The loops leave out the one-pixel frame. It is itself painted in the highlight and shadow
    // colours and would set both flags without any caption.
    for (int32_t y = 1; y < 29; ++y)
        for (int32_t x = 1; x < 99; ++x) {
            const TColor p = pt::PixelAt(*panel, x, y);
            shadow |= p == ColorToRGB(clBtnShadow);
            highlight |= p == ColorToRGB(clBtnHighlight);
            black |= p == clBlack;
        }
    EXPECT_TRUE(shadow);
    EXPECT_TRUE(highlight);
    EXPECT_FALSE(black);
}

TEST(Panel, OutOfRangeWidthsAreTakenIntoRangeAndAFrameWiderThanThePanelFillsIt)
{
    TPanel panel(nullptr);
    panel.SetBevelWidth(0);
    EXPECT_EQ(panel.GetBevelWidth(), 1);
    panel.SetBevelWidth(-7);
    EXPECT_EQ(panel.GetBevelWidth(), 1);
    panel.SetBorderWidth(-1);
    EXPECT_EQ(panel.GetBorderWidth(), 0);
    // The upper limit is 32767 for both widths. The lower limits differ: a bevel is at least 1
    // wide, while a border may be 0.
    panel.SetBevelWidth(INT32_MAX);
    panel.SetBorderWidth(INT32_MAX);
    EXPECT_EQ(panel.GetBevelWidth(), 32767);
    EXPECT_EQ(panel.GetBorderWidth(), 32767);

    auto form = pt::CreateForm(100, 100);
    TPanel* thick = AddPanel(*form, Bounds(10, 10, 30, 20));
    thick->SetBevelInner(bvLowered);
    // Two bevels of 20 need 40 from each side, more than the 30 by 20 panel has. The inside is
    // then empty rather than inverted, the child gets width 0, and the outer bevel still colours
    // the opposite corners.
    thick->SetBevelWidth(20);
    thick->SetCaption("Hidden");
    auto* child = new TPanel(form.get());
    child->SetParent(thick);
    child->SetAlign(alClient);
    pt::PumpUntilIdle();
    EXPECT_TRUE(thick->GetInsideRect().IsEmpty());
    EXPECT_EQ(child->GetWidth(), 0);
    EXPECT_EQ(pt::PixelAt(*thick, 0, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(pt::PixelAt(*thick, 29, 19), ColorToRGB(clBtnShadow));
}

TEST(Panel, ChangingAFrameSettingRepaintsAndRealigns)
{
    auto form = pt::CreateForm(100, 100);
    TPanel* panel = AddPanel(*form, Bounds(10, 10, 50, 50));
    auto* child = new TPanel(form.get());
    child->SetParent(panel);
    child->SetAlign(alClient);
    pt::PumpUntilIdle();
    EXPECT_EQ(child->GetBoundsRect(), Rect(1, 1, 49, 49));
    // Raised and lowered bevels are equally thick, so this changes the colours and leaves the
    // child where it is.
    panel->SetBevelOuter(bvLowered);
    EXPECT_EQ(pt::PixelAt(*panel, 0, 0), ColorToRGB(clBtnHighlight)); // queued, not yet painted
    pt::PumpUntilIdle();
    EXPECT_EQ(pt::PixelAt(*panel, 0, 0), ColorToRGB(clBtnShadow));
    panel->SetBorderWidth(4);
    // The bevel of 1 and the border of 4 put the child at 5, and 50 - 5 = 45. No pump comes first,
    // so the layout cannot be waiting for the repaint.
    EXPECT_EQ(child->GetBoundsRect(), Rect(5, 5, 45, 45));
    panel->SetBevelOuter(bvNone);
    EXPECT_EQ(child->GetBoundsRect(), Rect(4, 4, 46, 46));
}

TEST(Panel, PassesItsFontAndColourToTheChildrenThatFollowIt)
{
    auto form = pt::CreateForm(200, 100);
    TPanel* panel = AddPanel(*form, Bounds(0, 0, 150, 80));
    auto* follower = new TPanel(form.get());
    follower->SetParent(panel);
    // A panel starts with its parent colour off and its parent font on, so following the colour
    // has to be asked for.
    follower->SetParentColor(true);
    auto* own = new TPanel(form.get());
    own->SetParent(panel);
    // Changing any part of its own font detaches the panel from its parent's, so the later size 12
    // does not reach it and it stays at 8.
    own->GetFont().SetName("Arial");

    panel->SetColor(clTeal);
    panel->GetFont().SetSize(12);
    EXPECT_EQ(follower->GetColor(), clTeal);
    EXPECT_EQ(own->GetColor(), clBtnFace);
    EXPECT_EQ(follower->GetFont().GetSize(), 12);
    EXPECT_EQ(own->GetFont().GetSize(), 8);
}

TEST(Panel, RaisesItsMouseEventsOnlyWhereNoChildCoversIt)
{
    auto form = pt::CreateForm(200, 100);
    TPanel* panel = AddPanel(*form, Bounds(10, 10, 100, 60));
    auto* child = new TPanel(form.get());
    child->SetParent(panel);
    child->SetBounds(20, 10, 40, 30);
    std::vector<std::string> log;
    // The returned handler outlives this call. It holds who by value and refers to the test's log,
    // which lives until the test ends.
    auto record = [&log](const char* who) {
        return [&log, who](TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) {
            log.push_back(std::string(who) + " down " + std::to_string(x) + "," + std::to_string(y));
        };
    };
    panel->OnMouseDown = record("panel");
    child->OnMouseDown = record("child");
    panel->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { log.push_back("panel up"); };
    panel->OnMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t y) {
        log.push_back("panel move " + std::to_string(x) + "," + std::to_string(y));
    };
    panel->OnClick = [&](TObject*) { log.push_back("panel click"); };
    pt::Click(*panel, {2, 3});
    // The child starts at 20, 10 in the panel, so this point is 5, 5 in the child's own
    // coordinates. The child has just a mouse-down handler, so the click adds one entry, and the
    // panel's handlers stay silent.
    pt::Click(*panel, {25, 15});
    // The click comes before the release's own event, as the classic order has it.
    EXPECT_EQ(log, (std::vector<std::string>{"panel move 2,3", "panel down 2,3", "panel click", "panel up",
                                             "child down 5,5"}));
}
