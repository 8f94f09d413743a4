/*
 * Checks TLabel and IsAccel by comparing label bounds with text measured in the label's own font,
 * by reading painted pixels, and by sending keys and clicks. AddLabel builds labels on a form or
 * panel, and since the form owns them they go with it unless a test deletes them first. Tests that
 * look at pixels call PumpUntilIdle after the last change, so that painting is done before PixelAt
 * or InkBounds reads the result. Expected text sizes come from TextSize rather than fixed numbers,
 * so they follow whatever font is in use.
 */
#include <platform/graphics/Text.h>
#include <platform/testing/Testing.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Label.h>
#include <platform/ui/Panel.h>

#include <gtest/gtest.h>

#include <string>

using namespace platform;
namespace pt = platform::testing;

namespace {

// The parent's form becomes the owner, while the parent itself may be a panel further down. With
// auto-size on, the default, the caption set last replaces the 65 x 17 size by that of the text,
// and the top left stays at 10,10.
TLabel* AddLabel(TWinControl& parent, const std::string& caption)
{
    auto* label = new TLabel(parent.GetParentForm());
    label->SetParent(&parent);
    label->SetBounds(10, 10, 65, 17);
    label->SetCaption(caption);
    return label;
}

// Whether every pixel of row Y from X0 to X1 (exclusive) is in Color.
bool RowIs(TControl& control, int32_t y, int32_t x0, int32_t x1, TColor color)
{
    // Stops at the first pixel of another colour; an empty range, where x0 is not below x1, gives
    // true.
    for (int32_t x = x0; x < x1; ++x)
        if (pt::PixelAt(control, x, y) != color)
            return false;
    return true;
}

} // namespace

TEST(Label, StartsWithTheClassicDefaults)
{
    // No owner, parent or form is needed to read the defaults.
    TLabel label(nullptr);
    EXPECT_TRUE(label.GetAutoSize());
    EXPECT_EQ(label.GetAlignment(), taLeftJustify);
    EXPECT_EQ(label.GetLayout(), tlTop);
    EXPECT_TRUE(label.GetShowAccelChar());
    EXPECT_FALSE(label.GetTransparent());
    EXPECT_FALSE(label.GetWordWrap());
    EXPECT_TRUE(label.GetParentColor());
    EXPECT_EQ(label.GetFocusControl(), nullptr);
    EXPECT_EQ(label.GetBoundsRect(), Rect(0, 0, 65, 17));
}

TEST(IsAccel, FindsTheCharacterAfterTheFirstSingleAmpersand)
{
    struct Case {
        uint32_t Key;
        const char* Caption;
        bool Expected;
    };
    // Case is ignored, so 'r' finds "&Red". A doubled ampersand is a literal one and is skipped as
    // a pair: in "&&&x" the first two make the pair and the third marks x. An ampersand at the end
    // marks nothing. The key 'R' + 0x100 is there because cutting it to one byte would give 'R'
    // and a false match.
    const Case cases[] = {
        {'R', "&Red", true},   {'r', "&Red", true},          {'E', "&Red", false},   {'E', "R&ed", true},
        {'R', "&&Red", false}, {'X', "&&&x", true},          {'R', "Red&", false},   {'R', "", false},
        {0, "&Red", false},    {'R' + 0x100, "&Red", false}, {'1', "Item &1", true}, {'&', "&&", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAccel(c.Key, c.Caption), c.Expected) << c.Caption << " with key " << c.Key;
}

TEST(Label, AutoSizeTakesTheSizeOfTheTextAsShown)
{
    struct Case {
        const char* Caption;
        const char* Shown; // the text whose extent the label takes
        bool ShowAccelChar;
    };
    // A doubled ampersand is measured as one and a single one as none, except with ShowAccelChar
    // off, when "A&B" is measured with its ampersand.
    const Case cases[] = {
        {"&Red", "Red", true},
        {"Save && exit", "Save & exit", true},
        {"A&B", "A&B", false},
        {"Tab\there", "Tab\there", true},
    };
    auto form = pt::CreateForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        TLabel* label = AddLabel(*form, "");
        label->SetShowAccelChar(c.ShowAccelChar);
        label->SetCaption(c.Caption);
        const TSize shown = pt::TextSize(*label, c.Shown);
        EXPECT_EQ(label->GetHeight(), shown.cy);
        if (std::string(c.Shown).find('\t') == std::string::npos)
            EXPECT_EQ(label->GetWidth(), shown.cx);
        else
            EXPECT_GT(label->GetWidth(), shown.cx); // the tab reaches the next stop
    }
}

TEST(Label, AutoSizeFollowsFontAndSettingsAndKeepsARightEdge)
{
    auto form = pt::CreateForm();
    TLabel* label = AddLabel(*form, "Colour");
    const TSize small = pt::TextSize(*label, "Colour");
    EXPECT_EQ(label->GetBoundsRect(), Bounds(10, 10, small.cx, small.cy));
    // The font is changed in place, with no call on the label itself, and the label must still
    // resize.
    label->GetFont().SetSize(14);
    const TSize large = pt::TextSize(*label, "Colour");
    EXPECT_EQ(label->GetBoundsRect(), Bounds(10, 10, large.cx, large.cy));

    label->SetAlignment(taRightJustify);
    // With right alignment the edge that stays put is the right one: for the narrower "C", Left
    // moves to the right by as much as the width shrinks.
    const int32_t right = label->GetLeft() + label->GetWidth();
    label->SetCaption("C");
    EXPECT_EQ(label->GetLeft() + label->GetWidth(), right);

    // With auto-size off the label keeps the bounds it was given, however long the caption.
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 50, 30);
    label->SetCaption("Much longer than fifty pixels");
    EXPECT_EQ(label->GetBoundsRect(), Bounds(10, 10, 50, 30));

    TLabel* empty = AddLabel(*form, "x");
    // An empty caption takes no width but keeps the height that empty text measures, so the label
    // does not collapse to nothing in both directions.
    empty->SetCaption("");
    EXPECT_EQ(empty->GetWidth(), 0);
    EXPECT_EQ(empty->GetHeight(), pt::TextSize(*empty, "").cy);
}

TEST(Label, WordWrapKeepsTheWidthAndGrowsDownwards)
{
    auto form = pt::CreateForm();
    TLabel* label = AddLabel(*form, "");
    const int32_t line = pt::TextSize(*label, "one").cy;
    label->SetWordWrap(true);
    // The width fits exactly "one two", so "three" has to go to a second line. Word wrap is
    // already on when the caption is set; without it auto-size would widen the label instead.
    label->SetWidth(pt::TextSize(*label, "one two").cx);
    label->SetCaption("one two three");
    EXPECT_EQ(label->GetWidth(), pt::TextSize(*label, "one two").cx);
    EXPECT_EQ(label->GetHeight(), 2 * line);
    // Turning wrapping off measures again at once: one line, as wide as the whole caption.
    label->SetWordWrap(false);
    EXPECT_EQ(label->GetBoundsRect().Width(), pt::TextSize(*label, "one two three").cx);
    EXPECT_EQ(label->GetHeight(), line);
}

TEST(Label, UnderlinesOnlyTheAcceleratorCharacter)
{
    auto form = pt::CreateForm();
    pt::TSnapshotOnFailure snapshot(*form);
    form->SetColor(clWhite);
    TLabel* marked = AddLabel(*form, "&Text");
    TLabel* literal = AddLabel(*form, "Text && exit");
    literal->SetTop(40);
    TLabel* plain = AddLabel(*form, "&Text");
    plain->SetTop(70);
    plain->SetShowAccelChar(false);
    pt::PumpUntilIdle();
    // Row Ascent + 1 lies just under the baseline. None of the letters used here reaches below it,
    // so a black pixel in this row has to come from an underline.
    const int32_t row = GetFontMetrics(marked->GetFont().GetHandle()).Ascent + 1;
    // The accelerator is the first letter, so the underline must run from 0 to the width of "T"
    // and stop there.
    const int32_t t = pt::TextSize(*marked, "T").cx;
    EXPECT_TRUE(RowIs(*marked, row, 0, t, clBlack));
    EXPECT_TRUE(RowIs(*marked, row, t, marked->GetWidth(), clWhite));
    EXPECT_TRUE(RowIs(*literal, row, 0, literal->GetWidth(), clWhite));
    EXPECT_TRUE(RowIs(*plain, row, 0, plain->GetWidth(), clWhite));
    EXPECT_EQ(plain->GetWidth(), pt::TextSize(*plain, "&Text").cx);
}

TEST(Label, PlacesItsTextByAlignmentAndLayout)
{
    auto form = pt::CreateForm();
    for (TAlignment alignment : {taLeftJustify, taCenter, taRightJustify})
        for (TTextLayout layout : {tlTop, tlCenter, tlBottom}) {
            SCOPED_TRACE(std::to_string(alignment) + " " + std::to_string(layout));
            TLabel* label = AddLabel(*form, "");
            // Auto-size must be off, or the label would shrink to its text and leave no room to
            // align it in.
            label->SetAutoSize(false);
            label->SetBounds(10, 10, 100, 40);
            label->SetColor(clWhite);
            label->SetAlignment(alignment);
            label->SetLayout(layout);
            label->SetCaption("Mid");
            pt::PumpUntilIdle();
            const TSize text = pt::TextSize(*label, "Mid");
            // The spare room goes to the far side, or is halved for the centre: a text 20 wide in
            // 100 starts at 0, 40 or 80. The height works the same way with 40.
            const int32_t x = alignment == taLeftJustify ? 0
                              : alignment == taCenter    ? (100 - text.cx) / 2
                                                         : 100 - text.cx;
            const int32_t y = layout == tlTop ? 0 : layout == tlCenter ? (40 - text.cy) / 2 : 40 - text.cy;
            const TRect ink = pt::InkBounds(*label, label->GetClientRect(), clWhite);
            ASSERT_FALSE(ink.IsEmpty());
            // The intersection equals the ink just when the ink lies wholly inside the expected
            // text box. Glyphs may be smaller than that box, so asking for equality with the box
            // would be too strict. The assertion before is needed because an empty ink rectangle
            // would prove nothing.
            EXPECT_EQ(Intersect(ink, Bounds(x, y, text.cx, text.cy)), ink);
            // Freed in each round, so that the next label does not share its place on the form
            // with an old one.
            delete label;
        }
}

TEST(Label, OpaqueFillsItsColourTransparentLeavesTheParentAndDisabledEmbosses)
{
    auto form = pt::CreateForm();
    pt::TSnapshotOnFailure snapshot(*form);
    auto* back = new TPanel(form.get());
    back->SetParent(form.get());
    back->SetBounds(0, 0, 200, 100);
    back->SetBevelOuter(bvNone);
    back->SetColor(clTeal);
    TLabel* follows = AddLabel(*back, "Follows");
    TLabel* own = AddLabel(*back, "Own");
    own->SetTop(30);
    own->SetColor(clYellow);
    TLabel* clear = AddLabel(*back, "Clear");
    clear->SetTop(50);
    // This yellow must not show: with the label transparent, the panel's teal is expected at its
    // corner.
    clear->SetColor(clYellow);
    clear->SetTransparent(true);
    TLabel* off = AddLabel(*back, "Off");
    off->SetTop(70);
    off->SetEnabled(false);
    pt::PumpUntilIdle();
    // The last pixel of the top row stands for the background, since the letters are not expected
    // to reach into that corner.
    const auto corner = [](TLabel* l) { return pt::PixelAt(*l, l->GetWidth() - 1, 0); };
    EXPECT_EQ(corner(follows), clTeal);
    EXPECT_EQ(corner(own), clYellow);
    EXPECT_EQ(corner(clear), clTeal);
    // First some ink must be there, then every pixel must be one of three colours: the panel's
    // teal, or the shadow and highlight that make up the embossed text. ColorToRGB turns the
    // system colours into plain values that can be compared with a pixel.
    EXPECT_FALSE(pt::InkBounds(*off, off->GetClientRect(), clTeal).IsEmpty());
    for (int32_t y = 0; y < off->GetHeight(); ++y)
        for (int32_t x = 0; x < off->GetWidth(); ++x) {
            const TColor p = pt::PixelAt(*off, x, y);
            EXPECT_TRUE(p == clTeal || p == ColorToRGB(clBtnShadow) || p == ColorToRGB(clBtnHighlight))
                << x << "," << y;
        }
}

TEST(Label, AltAndTheAcceleratorFocusTheFocusControl)
{
    struct Case {
        const char* Name;
        uint16_t Key;
        TShiftState Shift;
        uint32_t Char;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*Arrange)(TLabel&, TWinControl& target);
        bool Focused;
    };
    auto none = [](TLabel&, TWinControl&) {};
    // The first two cases move the focus; the others take away something that this needs, such as
    // Alt, the right letter, an enabled and visible label or a usable target.
    const Case cases[] = {
        {"Alt+R", 'R', ssAlt, 0, none, true},
        {"Alt+R typing r", 'R', ssAlt, 'r', none, true},
        {"R alone", 'R', 0, 'r', none, false},
        {"another letter", 'E', ssAlt, 0, none, false},
        {"label disabled", 'R', ssAlt, 0, [](TLabel& l, TWinControl&) { l.SetEnabled(false); }, false},
        {"label hidden", 'R', ssAlt, 0, [](TLabel& l, TWinControl&) { l.SetVisible(false); }, false},
        {"no accelerators", 'R', ssAlt, 0, [](TLabel& l, TWinControl&) { l.SetShowAccelChar(false); }, false},
        {"target disabled", 'R', ssAlt, 0, [](TLabel&, TWinControl& t) { t.SetEnabled(false); }, false},
        {"no target", 'R', ssAlt, 0, [](TLabel& l, TWinControl&) { l.SetFocusControl(nullptr); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = pt::CreateForm();
        auto* frame = new TPanel(form.get()); // the label sits one window down
        frame->SetParent(form.get());
        auto* target = new TCustomControl(form.get());
        target->SetParent(form.get());
        target->SetBounds(100, 100, 20, 20);
        auto* other = new TCustomControl(form.get());
        other->SetParent(form.get());
        TLabel* label = AddLabel(*frame, "&Red");
        label->SetFocusControl(target);
        c.Arrange(*label, *target);
        // The focus starts on another control, so target has it at the end just when the key moved
        // it there. This comes after Arrange, which may change the target.
        other->SetFocus();
        pt::Key(*form, c.Key, c.Shift, c.Char);
        EXPECT_EQ(target->Focused(), c.Focused);
    }
}

TEST(Label, ForgetsAFocusControlThatIsFreed)
{
    auto form = pt::CreateForm();
    auto* target = new TCustomControl(form.get());
    target->SetParent(form.get());
    TLabel* label = AddLabel(*form, "&Green");
    label->SetFocusControl(target);
    // Freeing the target must clear the label's link to it, or the Alt+G below would try to focus
    // a freed control.
    delete target;
    EXPECT_EQ(label->GetFocusControl(), nullptr);
    pt::Key(*form, 'G', ssAlt);
    EXPECT_EQ(form->GetActiveControl(), nullptr);

    // The other way round: a label freed first leaves its control fine.
    auto* kept = new TCustomControl(form.get());
    kept->SetParent(form.get());
    label->SetFocusControl(kept);
    delete label;
    // The label is already gone here, so the control must no longer try to tell it anything.
    delete kept;
}

TEST(Label, FollowsItsParentsColourAndFontFromTheStart)
{
    auto form = pt::CreateForm();
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    TLabel* label = AddLabel(*panel, "Tiles");
    TLabel* own = AddLabel(*panel, "Own");
    own->SetColor(clYellow);
    // The panel changes after the labels were added, so the new colour and font have to reach
    // children that already exist. Giving own a colour switched its ParentColor off, which is why
    // it stays yellow.
    panel->SetColor(clTeal);
    panel->GetFont().SetSize(12);
    EXPECT_EQ(label->GetColor(), clTeal);
    EXPECT_EQ(own->GetColor(), clYellow);
    EXPECT_FALSE(own->GetParentColor());
    EXPECT_EQ(label->GetFont().GetSize(), 12);
    EXPECT_EQ(label->GetHeight(), pt::TextSize(*label, "Tiles").cy); // re-measured in the new font
}

TEST(Label, RaisesClicksThroughTheMessagePath)
{
    auto form = pt::CreateForm();
    TLabel* label = AddLabel(*form, "Click me");
    int clicks = 0;
    // The comparison adds 1 only if the sender is the label itself, so a click raised with another
    // sender would leave the count at 0.
    label->OnClick = [&](TObject* sender) { clicks += sender == label; };
    pt::Click(*label, {2, 2});
    EXPECT_EQ(clicks, 1);
}
