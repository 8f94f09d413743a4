/*
 * Drives speed buttons with simulated mouse input and checks their state, their clicks and single
 * pixels of what they draw. TButtonScene supplies a form with a teal bar, and buttons made by its
 * Add write their clicks to a shared log. The earlier tests follow the state through pressing,
 * cancelling and grouping; the later ones compare pixels with system colours at positions worked
 * out from the button's size. Tests with a table of cases build a new scene for each case, so no
 * state passes from one to the next.
 */
#include <platform/testing/Testing.h>
#include <platform/ui/MessagePointer.h>
#include <platform/ui/Panel.h>
#include <platform/ui/SpeedButton.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// Must differ from the colours of a button's face and edges, because the tests recognise a
// transparent button by this colour showing through.
constexpr TColor Background = clTeal;

// A glyph of Count images side by side, Size pixels square, each filled with its own colour but
// for a one-pixel fuchsia border (the transparent colour, as the bottom-left pixel).
TBitmap& MakeGlyph(TBitmap& glyph, int32_t Count, int32_t Size, const std::vector<TColor>& colors)
{
    glyph.SetSize(Count * Size, Size);
    TCanvas& c = glyph.GetCanvas();
    c.Brush.Color = clFuchsia;
    c.FillRect({0, 0, Count * Size, Size});
    for (int32_t i = 0; i < Count; ++i) {
        // colors needs at least Count entries; further ones are ignored, as when the list of four
        // is used with fewer images.
        c.Brush.Color = colors[static_cast<size_t>(i)];
        // The right and bottom edges of a rectangle are not filled, so with Size 10 the second
        // image covers x from 11 to 18 and y from 1 to 8, leaving the border fuchsia.
        c.FillRect({i * Size + 1, 1, i * Size + Size - 1, Size - 1});
    }
    // Returns its argument, so the call can stand inside SetGlyph while the caller still owns the
    // bitmap.
    return glyph;
}

// Form is declared before Bar because Bar's initializer uses it. The click handlers capture the
// scene's address, so a scene must not be copied or moved once it has buttons.
struct TButtonScene {
    std::unique_ptr<TForm> Form = pt::CreateForm(300, 200);
    TPanel* Bar = new TPanel(Form.get());
    std::vector<std::string> Log;
    TButtonScene()
    {
        Form->SetColor(Background);
        Bar->SetParent(Form.get());
        Bar->SetBounds(0, 0, 300, 100);
        // Without a bevel the bar is plain background right up to its edge.
        Bar->SetBevelOuter(bvNone);
        Bar->SetColor(Background);
    }
    TSpeedButton* Add(const std::string& name, TRect bounds, int32_t group = 0, TWinControl* parent = nullptr)
    {
        auto* b = new TSpeedButton(Form.get());
        b->SetName(name);
        // The parent matters beyond placement: buttons form a group only with others on the same
        // parent.
        b->SetParent(parent ? parent : Bar);
        b->SetBoundsRect(bounds);
        b->SetGroupIndex(group);
        b->OnClick = [this, name](TObject*) { Log.push_back(name + " click"); };
        // Handles pending messages now, so that a test starts from a settled and painted button.
        pt::PumpUntilIdle();
        return b;
    }
};

} // namespace

TEST(SpeedButton, StartsUpAloneWithTheClassicSizeAndLayout)
{
    // No owner and no parent, so the defaults must hold without any form or window.
    TSpeedButton b(nullptr);
    EXPECT_EQ(b.GetBoundsRect(), Rect(0, 0, 23, 22));
    EXPECT_EQ(b.GetState(), bsUp);
    EXPECT_FALSE(b.GetDown());
    EXPECT_FALSE(b.GetFlat());
    EXPECT_EQ(b.GetGroupIndex(), 0);
    EXPECT_FALSE(b.GetAllowAllUp());
    EXPECT_EQ(b.GetNumGlyphs(), 1);
    EXPECT_EQ(b.GetLayout(), blGlyphLeft);
    // -1 asks for centring; the layout test below works out the margin that results.
    EXPECT_EQ(b.GetMargin(), -1);
    EXPECT_EQ(b.GetSpacing(), 4);
    EXPECT_TRUE(b.GetTransparent());
    EXPECT_FALSE(b.GetDragging());
    EXPECT_TRUE(b.GetGlyph().GetEmpty());
}

TEST(SpeedButton, PressingShowsPressedWhileThePointerIsOverItAndClicksOnReleaseThere)
{
    enum TStep : uint8_t { Down, Move, Up };
    struct Action {
        TStep Step;
        TPoint At; // button pixels
        TButtonState State; // after the action
        bool Dragging;
    };
    struct Case {
        const char* Name;
        int32_t Group;
        bool AllowAllUp;
        std::vector<Action> Actions;
        int32_t Clicks;
        bool DownAtEnd;
    };
    // Both points are relative to the button, which is 25 pixels wide, so x = 40 is outside.
    // Events there are still sent to the button, as happens while it holds the mouse.
    const TPoint in{5, 5}, out{40, 5};
    // While held, a button that was up shows bsDown, and on release over it a grouped one turns to
    // bsExclusive, a plain one back to bsUp. One that is already down stays bsExclusive throughout
    // the next press, even when dragged off, and only the release decides whether it rises. A
    // click is counted even if the button stays down, hence the 2 for two presses.
    const Case cases[] = {
        {"click", 0, false, {{Down, in, bsDown, true}, {Up, in, bsUp, false}}, 1, false},
        {"drag off, back on, release",
         0,
         false,
         {{Down, in, bsDown, true}, {Move, out, bsUp, true}, {Move, in, bsDown, true}, {Up, in, bsUp, false}},
         1,
         false},
        {"released off the button",
         0,
         false,
         {{Down, in, bsDown, true}, {Move, out, bsUp, true}, {Up, out, bsUp, false}},
         0,
         false},
        {"a group button stays down", 1, false, {{Down, in, bsDown, true}, {Up, in, bsExclusive, false}}, 1, true},
        {"dragged off, a group button stays up",
         1,
         false,
         {{Down, in, bsDown, true}, {Move, out, bsUp, true}, {Up, out, bsUp, false}},
         0,
         false},
        {"a down button of a group without AllowAllUp stays down",
         1,
         false,
         {{Down, in, bsDown, true},
          {Up, in, bsExclusive, false},
          {Down, in, bsExclusive, true},
          {Up, in, bsExclusive, false}},
         2,
         true},
        {"with AllowAllUp the second click raises it",
         1,
         true,
         {{Down, in, bsDown, true},
          {Up, in, bsExclusive, false},
          {Down, in, bsExclusive, true},
          {Move, out, bsExclusive, true},
          {Move, in, bsExclusive, true},
          {Up, in, bsUp, false}},
         2,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TButtonScene s;
        TSpeedButton* b = s.Add("B", Bounds(10, 10, 25, 25), c.Group);
        b->SetAllowAllUp(c.AllowAllUp);
        for (const Action& a : c.Actions) {
            if (a.Step == Down) {
                // The pointer arrives before the press, as with a real mouse.
                pt::MouseMove(*b, a.At);
                pt::MouseDown(*b, a.At);
            } else if (a.Step == Move) {
                // ssLeft marks the left button as held, which makes this move part of a drag.
                pt::MouseMove(*b, a.At, ssLeft);
            } else {
                pt::MouseUp(*b, a.At);
            }
            // Checked after every step, since a wrong state in the middle of a drag may look right
            // again at the end.
            EXPECT_EQ(b->GetState(), a.State);
            EXPECT_EQ(b->GetDragging(), a.Dragging);
        }
        EXPECT_EQ(static_cast<int32_t>(s.Log.size()), c.Clicks);
        EXPECT_EQ(b->GetDown(), c.DownAtEnd);
    }
}

TEST(SpeedButton, OtherButtonsAndDisabledOnesDoNotPress)
{
    TButtonScene s;
    TSpeedButton* b = s.Add("B", Bounds(10, 10, 25, 25));
    std::vector<std::string> events;
    // Shows that the right press does reach the button and raises its event; only the pressed
    // state and the click are left out.
    b->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState, int32_t, int32_t) {
        events.push_back(button == mbRight ? "right down" : "left down");
    };
    pt::Click(*b, {5, 5}, mbRight);
    EXPECT_EQ(b->GetState(), bsUp);
    EXPECT_TRUE(s.Log.empty());
    EXPECT_EQ(events, std::vector<std::string>{"right down"});

    b->SetEnabled(false);
    EXPECT_EQ(b->GetState(), bsDisabled);
    pt::Click(*b, {5, 5});
    EXPECT_TRUE(s.Log.empty());
    b->SetEnabled(true);
    EXPECT_EQ(b->GetState(), bsUp);
}

TEST(SpeedButton, CancellingAPressLeavesTheButtonUpWithoutAClick)
{
    TButtonScene s;
    // A group button, because if the press were completed by mistake it would stay down and
    // GetDown would show it.
    TSpeedButton* b = s.Add("B", Bounds(10, 10, 25, 25), 1);
    pt::MouseDown(*b, {5, 5});
    ASSERT_EQ(b->GetState(), bsDown);
    b->SetEnabled(false); // takes the mouse away: WM_CANCELMODE
    EXPECT_FALSE(b->GetDragging());
    EXPECT_EQ(b->GetState(), bsDisabled);
    b->SetEnabled(true);
    // This release belongs to a press that has already been cancelled, so it must neither click
    // nor put the button down.
    pt::MouseUp(*b, {5, 5});
    EXPECT_EQ(b->GetState(), bsUp);
    EXPECT_FALSE(b->GetDown());
    EXPECT_TRUE(s.Log.empty());
}

TEST(SpeedButton, AButtonGoingDownPopsUpTheOthersOfItsGroupOnTheSameParent)
{
    TButtonScene s;
    // A second panel, for a button that has the same group index but another parent.
    auto* otherBar = new TPanel(s.Form.get());
    otherBar->SetParent(s.Form.get());
    otherBar->SetBounds(0, 120, 300, 40);
    TSpeedButton* a = s.Add("A", Bounds(10, 10, 25, 25), 1);
    TSpeedButton* b = s.Add("B", Bounds(40, 10, 25, 25), 1);
    TSpeedButton* c = s.Add("C", Bounds(70, 10, 25, 25), 2);
    TSpeedButton* elsewhere = s.Add("E", Bounds(10, 5, 25, 25), 1, otherBar);
    // All three can be down at once, because no two of them share both group and parent.
    a->SetDown(true);
    c->SetDown(true);
    elsewhere->SetDown(true);
    pt::Click(*b, {5, 5});
    EXPECT_FALSE(a->GetDown());
    EXPECT_EQ(a->GetState(), bsUp);
    EXPECT_TRUE(b->GetDown());
    EXPECT_TRUE(c->GetDown()); // another group
    EXPECT_TRUE(elsewhere->GetDown()); // another parent
    a->SetDown(true); // from code too
    EXPECT_FALSE(b->GetDown());
    a->SetDown(false); // without AllowAllUp the last one down stays down
    EXPECT_TRUE(a->GetDown());

    b->SetAllowAllUp(true); // the whole group takes it
    EXPECT_TRUE(a->GetAllowAllUp());
    // The same call that had no effect above now raises the button, because b's setting has
    // reached a as well.
    a->SetDown(false);
    EXPECT_FALSE(a->GetDown());

    // Index 0 means no group, and such a button cannot be held down from code.
    TSpeedButton* plain = s.Add("P", Bounds(100, 10, 25, 25));
    plain->SetDown(true);
    EXPECT_FALSE(plain->GetDown());
    b->SetDown(true);
    b->SetGroupIndex(0); // a button leaving its groups goes up
    EXPECT_FALSE(b->GetDown());
}

TEST(SpeedButton, TheGroupHearsCMButtonPressedWithTheGroupIndexAndTheButton)
{
    // Records what each group message carries, after the inherited handler has acted on it.
    // TCMButtonPressed unpacks the raw message into the group index and the sending button.
    struct TListener : public TSpeedButton {
        using TSpeedButton::TSpeedButton;
        std::vector<std::pair<int32_t, const TSpeedButton*>> Heard;
        void CMButtonPressed(TMessage& m) override
        {
            TSpeedButton::CMButtonPressed(m);
            const TCMButtonPressed pressed(m);
            Heard.emplace_back(pressed.GroupIndex, pressed.Button);
        }
    };
    TButtonScene s;
    auto* listener = new TListener(s.Form.get());
    listener->SetParent(s.Bar);
    listener->SetGroupIndex(3);
    TSpeedButton* b = s.Add("B", Bounds(40, 10, 25, 25), 3);
    // Joining the group or adding b may already have sent messages; only those of the click are
    // wanted.
    listener->Heard.clear();
    pt::Click(*b, {5, 5});
    // One click sends exactly one message, and it names b as the button.
    EXPECT_EQ(listener->Heard, (std::vector<std::pair<int32_t, const TSpeedButton*>>{{3, b}}));

    // Made-up messages (a number that names no button, another kind of pointer) change nothing.
    listener->SetDown(true);
    listener->Heard.clear();
    listener->Perform(CM_BUTTONPRESSED, 3, 12345);
    const std::string other = "not a button";
    // Stays alive during the call, so the token itself is good and only the type behind it is
    // wrong. The button must then read as null instead of a string being treated as a button.
    const TMessagePointer wrong(&other);
    listener->Perform(CM_BUTTONPRESSED, 3, wrong.GetToken());
    // Had either message been taken for another button of group 3 going down, the listener would
    // have popped up.
    EXPECT_TRUE(listener->GetDown());
    EXPECT_EQ(listener->Heard, (std::vector<std::pair<int32_t, const TSpeedButton*>>{{3, nullptr}, {3, nullptr}}));
}

TEST(SpeedButton, AFlatButtonLightsUnderThePointerUnlessAnotherControlHoldsTheMouse)
{
    TButtonScene s;
    pt::TSnapshotOnFailure snapshot(*s.Form);
    TSpeedButton* flat = s.Add("F", Bounds(10, 10, 25, 25));
    flat->SetFlat(true);
    TSpeedButton* other = s.Add("O", Bounds(100, 10, 25, 25));
    pt::PumpUntilIdle();
    const TColor highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
    EXPECT_EQ(pt::PixelAt(*flat, 0, 0), Background); // no frame, no face: transparent
    pt::MouseMove(*flat, {5, 5});
    EXPECT_TRUE(flat->GetMouseInControl());
    EXPECT_EQ(pt::PixelAt(*flat, 0, 0), highlight);
    // The button is 25 pixels each way, so 24 is its last row and column.
    EXPECT_EQ(pt::PixelAt(*flat, 24, 24), shadow);
    // Being lit adds only the thin frame; the inside stays transparent.
    EXPECT_EQ(pt::PixelAt(*flat, 5, 5), Background);
    pt::MouseMove(*s.Bar, {200, 50});
    EXPECT_FALSE(flat->GetMouseInControl());
    EXPECT_EQ(pt::PixelAt(*flat, 0, 0), Background);

    // Dragging from another button across it lights nothing.
    pt::MouseDown(*other, {5, 5});
    // The press on the other button gave it the mouse, so a move over this one must not light it.
    pt::MouseMove(*flat, {5, 5}, ssLeft);
    EXPECT_FALSE(flat->GetMouseInControl());
    pt::MouseUp(*flat, {5, 5});
    pt::MouseMove(*flat, {6, 5}); // once the mouse is free again, the pointer lights it
    EXPECT_TRUE(flat->GetMouseInControl());

    // A drag that starts on it keeps it lit off it; a release off it puts it out.
    pt::MouseMove(*flat, {6, 6});
    pt::MouseDown(*flat, {6, 6});
    EXPECT_EQ(pt::PixelAt(*flat, 0, 0), shadow); // pressed: thin sunken
    pt::MouseMove(*s.Bar, {200, 50}, ssLeft);
    EXPECT_TRUE(flat->GetMouseInControl());
    pt::MouseUp(*s.Bar, {200, 50});
    EXPECT_FALSE(flat->GetMouseInControl());
    EXPECT_EQ(pt::PixelAt(*flat, 0, 0), Background);
}

TEST(SpeedButton, DrawsRaisedUpSunkenPressedAndDitheredDown)
{
    TButtonScene s;
    pt::TSnapshotOnFailure snapshot(*s.Form);
    TSpeedButton* up = s.Add("U", Bounds(10, 10, 25, 25));
    TSpeedButton* pressed = s.Add("P", Bounds(40, 10, 25, 25));
    // The two down buttons are in separate groups, since in a shared one setting the second would
    // pop up the first.
    TSpeedButton* down = s.Add("D", Bounds(70, 10, 25, 25), 1);
    TSpeedButton* flatDown = s.Add("F", Bounds(100, 10, 25, 25), 2);
    flatDown->SetFlat(true);
    down->SetDown(true);
    flatDown->SetDown(true);
    // Held through all the checks below, because the sunken look exists only during the press; the
    // release comes at the end.
    pt::MouseDown(*pressed, {5, 5});
    const auto rgb = ColorToRGB;
    // The raised edge is two pixels thick. At the top left cl3DLight lies outside clBtnHighlight,
    // at the bottom right cl3DDkShadow lies outside clBtnShadow.
    EXPECT_EQ(pt::PixelAt(*up, 0, 0), rgb(cl3DLight));
    EXPECT_EQ(pt::PixelAt(*up, 1, 1), rgb(clBtnHighlight));
    EXPECT_EQ(pt::PixelAt(*up, 24, 24), rgb(cl3DDkShadow));
    EXPECT_EQ(pt::PixelAt(*up, 23, 23), rgb(clBtnShadow));
    EXPECT_EQ(pt::PixelAt(*up, 12, 12), rgb(clBtnFace));
    EXPECT_EQ(pt::PixelAt(*pressed, 0, 0), rgb(clBtnShadow));
    EXPECT_EQ(pt::PixelAt(*pressed, 1, 1), rgb(cl3DDkShadow));
    EXPECT_EQ(pt::PixelAt(*pressed, 24, 24), rgb(clBtnHighlight));
    // Also rules out the pattern of a down button, which would have the highlight colour here: 12
    // and 12 add up to an even number, like the corner where the pattern starts.
    EXPECT_EQ(pt::PixelAt(*pressed, 12, 12), rgb(clBtnFace));
    for (TSpeedButton* b : {down, flatDown}) {
        // The pattern begins inside the frame, which is two pixels thick on a normal button and
        // one on a flat one. For down, (2, 2) and (3, 3) are highlight and (3, 2) between them is
        // face, which makes a chequerboard.
        const int32_t inner = b == down ? 2 : 1;
        EXPECT_EQ(pt::PixelAt(*b, inner, inner), rgb(clBtnHighlight)) << b->GetName();
        EXPECT_EQ(pt::PixelAt(*b, inner + 1, inner), rgb(clBtnFace)) << b->GetName();
        EXPECT_EQ(pt::PixelAt(*b, inner + 1, inner + 1), rgb(clBtnHighlight)) << b->GetName();
    }
    EXPECT_EQ(pt::PixelAt(*flatDown, 0, 0), rgb(clBtnShadow));
    pt::MouseUp(*pressed, {5, 5});
}

TEST(SpeedButton, ShowsTheGlyphImageOfItsStateCentredAndMovedWhenPressed)
{
    struct Case {
        const char* Name;
        int32_t Count;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        void (*Arrange)(TSpeedButton&);
        TPoint Centre; // button pixel at the glyph's centre
        TColor Expected;
    };
    // In the order of the images in a glyph: up, disabled, pressed, down.
    const std::vector<TColor> colors{clRed, clGray, clBlue, clYellow};
    auto none = [](TSpeedButton&) {};
    auto press = [](TSpeedButton& b) { pt::MouseDown(b, {3, 3}); };
    auto disable = [](TSpeedButton& b) { b.SetEnabled(false); };
    auto setDown = [](TSpeedButton& b) { b.SetDown(true); };
    // If the image for a state is absent, the nearest earlier one stands in: with three images a
    // down button shows the pressed one, blue, and with two a pressed button shows the up one,
    // red, never the disabled one.
    const Case cases[] = {
        {"up", 4, none, {12, 12}, clRed},
        {"disabled image", 4, disable, {12, 12}, clGray},
        {"pressed image, one pixel down and right", 4, press, {13, 13}, clBlue},
        {"down image", 4, setDown, {13, 13}, clYellow},
        {"down falls back to pressed", 3, setDown, {13, 13}, clBlue},
        {"pressed falls back to up", 2, press, {13, 13}, clRed},
        {"down falls back to up", 1, setDown, {13, 13}, clRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TButtonScene s;
        // Belongs to a group, as SetDown has no effect on a plain button.
        TSpeedButton* b = s.Add("B", Bounds(10, 10, 25, 25), 1);
        TBitmap glyph;
        b->SetGlyph(MakeGlyph(glyph, c.Count, 10, colors));
        // Nobody set the number; SetGlyph works it out from the shape of the bitmap, so 40 by 10
        // gives 4 images.
        EXPECT_EQ(b->GetNumGlyphs(), c.Count);
        c.Arrange(*b);
        pt::PumpUntilIdle();
        EXPECT_EQ(pt::PixelAt(*b, c.Centre.X, c.Centre.Y), c.Expected);
        // The glyph's 10 x 10 sits at (8, 8) (up) or (9, 9) (pressed, down); its fuchsia rim is left out.
        const int32_t at = c.Centre.X == 12 ? 8 : 9;
        EXPECT_NE(pt::PixelAt(*b, at, at), clFuchsia);
        EXPECT_EQ(pt::PixelAt(*b, at + 1, at + 1), c.Expected);
        // Only the pressing cases still hold the mouse; it is released before their scene goes
        // away.
        if (b->GetDragging())
            pt::MouseUp(*b, {3, 3});
    }
}

TEST(SpeedButton, ADisabledButtonWithoutADisabledImageEmbossesTheDarkPixelsOfItsGlyph)
{
    TButtonScene s;
    TSpeedButton* b = s.Add("B", Bounds(10, 10, 25, 25));
    TBitmap glyph;
    MakeGlyph(glyph, 1, 10, {clNavy});
    // Glyph pixel (5, 5) appears at (13, 13) on the button, since the glyph starts at (8, 8).
    glyph.GetCanvas().SetPixels(5, 5, clWhite); // light pixels get no shadow
    b->SetGlyph(glyph);
    b->SetEnabled(false);
    pt::PumpUntilIdle();
    // The glyph's 10 x 10 lies at (8, 8), its navy at (9, 9) to (16, 16).
    EXPECT_EQ(pt::PixelAt(*b, 9, 9), ColorToRGB(clBtnShadow));
    EXPECT_EQ(pt::PixelAt(*b, 16, 16), ColorToRGB(clBtnShadow));
    // The highlight copy covers 10 to 17 and the shadow, drawn over it, 9 to 16, so only this last
    // row and column of it stays visible here.
    EXPECT_EQ(pt::PixelAt(*b, 17, 17), ColorToRGB(clBtnHighlight)); // the highlight, a pixel down and right
    // The shadow has a hole here, through which the highlight of the navy pixel at (12, 12) shows.
    EXPECT_EQ(pt::PixelAt(*b, 13, 13), ColorToRGB(clBtnHighlight)); // the white pixel: only the highlight
    EXPECT_EQ(pt::PixelAt(*b, 8, 8), ColorToRGB(clBtnFace)); // the transparent rim
}

TEST(SpeedButton, LaysOutGlyphAndCaptionByLayoutMarginAndSpacing)
{
    struct Case {
        const char* Name;
        TButtonLayout Layout;
        // In both fields -1 means that the value is worked out from the free room.
        int32_t Margin, Spacing;
    };
    const Case cases[] = {
        {"left, centred together", blGlyphLeft, -1, 4},
        {"right, centred together", blGlyphRight, -1, 4},
        {"top, centred together", blGlyphTop, -1, 2},
        {"bottom, centred together", blGlyphBottom, -1, 2},
        {"left, margin 3, caption centred in the rest", blGlyphLeft, 3, -1},
        {"right, margin 5", blGlyphRight, 5, 4},
        {"left, spread evenly", blGlyphLeft, -1, -1},
    };
    const int32_t w = 90, h = 50, g = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TButtonScene s;
        pt::TSnapshotOnFailure snapshot(*s.Form);
        TSpeedButton* b = s.Add("B", Bounds(10, 10, w, h));
        TBitmap glyph;
        b->SetGlyph(MakeGlyph(glyph, 1, g, {clRed}));
        b->SetCaption("Open");
        b->SetLayout(c.Layout);
        b->SetMargin(c.Margin);
        b->SetSpacing(c.Spacing);
        pt::PumpUntilIdle();
        // Measured instead of assumed, because the size of the caption depends on the font.
        const TSize text = pt::TextSize(*b, "Open");
        const bool across = c.Layout == blGlyphLeft || c.Layout == blGlyphRight;
        // The room along the line on which glyph and caption follow each other: the width if they
        // stand side by side, the height if one is above the other.
        const int32_t room = across ? w : h, textLength = across ? text.cx : text.cy;
        int32_t margin = c.Margin, spacing = c.Spacing;
        // Works out the expected positions independently of the button. For a caption 31 wide with
        // spacing 4, the free room is 90 - 10 - 4 - 31 = 45, so the margin is 46 / 2 = 23, leaving
        // 22 at the far end. With both at -1 the room is shared by three gaps: (90 - 10 - 31) / 3
        // = 16.
        if (margin == -1 && spacing == -1)
            margin = spacing = (room - g - textLength) / 3;
        else if (margin == -1)
            margin = (room - g - spacing - textLength + 1) / 2; // an odd spare pixel goes first
        else if (spacing == -1)
            spacing = (room - margin - g - textLength) / 2;
        const bool glyphFirst = c.Layout == blGlyphLeft || c.Layout == blGlyphTop;
        // For right and bottom the margin counts from the far edge: with margin 5 the glyph starts
        // at 90 - 5 - 10 = 75.
        const int32_t glyphAt = glyphFirst ? margin : room - margin - g;
        const int32_t textAt = glyphFirst ? glyphAt + g + spacing : glyphAt - spacing - textLength;
        // In the other direction both are centred on their own, again with the odd pixel first:
        // (50 - 10 + 1) / 2 = 20.
        const TRect glyphRect =
            across ? Bounds(glyphAt, (h - g + 1) / 2, g, g) : Bounds((w - g + 1) / 2, glyphAt, g, g);
        const TRect textBox = across ? Bounds(textAt, (h - text.cy + 1) / 2, text.cx, text.cy)
                                     : Bounds((w - text.cx + 1) / 2, textAt, text.cx, text.cy);
        EXPECT_EQ(pt::PixelAt(*b, glyphRect.Left + 1, glyphRect.Top + 1), clRed);
        // Right and Bottom lie just past the rectangle and the border takes one more pixel, so
        // minus 2 is the last red one.
        EXPECT_EQ(pt::PixelAt(*b, glyphRect.Right - 2, glyphRect.Bottom - 2), clRed);
        EXPECT_EQ(pt::PixelAt(*b, glyphRect.Left, glyphRect.Top), ColorToRGB(clBtnFace));
        // The area leaves out the two-pixel frame. The bounds found still include the glyph, so
        // they are cut down to the caption's box before checking that any text was drawn there.
        const TRect ink = pt::InkBounds(*b, Rect(2, 2, w - 2, h - 2), clBtnFace);
        const TRect textInk = Intersect(ink, textBox);
        EXPECT_FALSE(textInk.IsEmpty());
        // Beyond the glyph, everything drawn lies in the caption's box.
        for (int32_t y = 2; y < h - 2; ++y)
            for (int32_t x = 2; x < w - 2; ++x) {
                if (!glyphRect.Contains({x, y}) && !textBox.Contains({x, y})) {
                    ASSERT_EQ(pt::PixelAt(*b, x, y), ColorToRGB(clBtnFace)) << x << "," << y;
                }
            }
    }
}

TEST(SpeedButton, OutOfRangeSettingsAreTakenIntoRangeAndOddGlyphsDrawNothingWrong)
{
    TButtonScene s;
    TSpeedButton* b = s.Add("B", Bounds(10, 10, 25, 25));
    // The number of images is held between 1 and 4, while margin and spacing go no lower than -1,
    // their automatic value.
    b->SetNumGlyphs(100);
    EXPECT_EQ(b->GetNumGlyphs(), 4);
    b->SetNumGlyphs(-1);
    EXPECT_EQ(b->GetNumGlyphs(), 1);
    b->SetMargin(INT32_MAX);
    EXPECT_EQ(b->GetMargin(), 32767);
    b->SetSpacing(-100);
    EXPECT_EQ(b->GetSpacing(), -1);
    b->SetMargin(-5);
    EXPECT_EQ(b->GetMargin(), -1);
    TBitmap narrow; // 3 x 10: not a whole number of images
    narrow.SetSize(3, 10);
    b->SetGlyph(narrow);
    // Three pixels divided among four images is less than one pixel each, and the number must
    // still stay at 4 as set.
    b->SetNumGlyphs(4);
    b->SetCaption("A caption far wider than the button");
    // Makes painting choose the disabled image, on top of a glyph too narrow and a caption too
    // wide.
    b->SetEnabled(false);
    pt::PumpUntilIdle();
    EXPECT_EQ(b->GetNumGlyphs(), 4);
    // The frame still being there shows that painting got through these settings.
    EXPECT_EQ(pt::PixelAt(*b, 0, 0), ColorToRGB(cl3DLight));
}

TEST(SpeedButton, ADescendantThatPaintsItselfKeepsThePressingAndGrouping)
{
    // Paints a filled box in its own colour and a mark while the mouse holds it.
    struct TSwatch : public TSpeedButton {
        using TSpeedButton::TSpeedButton;
        TColor Fill = clRed;
        // Does not call the inherited Paint, so frame, face and glyph are gone and only pressing
        // and grouping come from the base class.
        void Paint() override
        {
            TCanvas& c = GetCanvas();
            c.Pen.Color = clBlack;
            c.Brush = {Fill, bsSolid};
            c.Rectangle(0, 0, GetWidth(), GetHeight());
            // Both conditions count: dragged off, the state is bsUp, and in a press on a button
            // already down it is bsExclusive, so neither shows the mark.
            if (FDragging && FState == bsDown)
                c.SetPixels(2, 2, clWhite);
        }
    };
    TButtonScene s;
    auto* swatch = new TSwatch(s.Form.get());
    swatch->SetParent(s.Bar);
    swatch->SetBounds(10, 10, 20, 20);
    swatch->SetGroupIndex(4);
    TSpeedButton* other = s.Add("O", Bounds(40, 10, 20, 20), 4);
    // Down beforehand, so that the swatch's click has a button of its group to pop up.
    other->SetDown(true);
    int clicks = 0;
    swatch->OnClick = [&](TObject*) { ++clicks; };
    pt::MouseDown(*swatch, {5, 5});
    EXPECT_EQ(pt::PixelAt(*swatch, 2, 2), clWhite);
    EXPECT_EQ(pt::PixelAt(*swatch, 0, 0), clBlack);
    EXPECT_EQ(pt::PixelAt(*swatch, 5, 5), clRed);
    pt::MouseUp(*swatch, {5, 5});
    // The mark is gone because the release ended the drag and the swatch was painted again,
    // although it now stays down.
    EXPECT_EQ(pt::PixelAt(*swatch, 2, 2), clRed);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(swatch->GetDown());
    EXPECT_FALSE(other->GetDown());
}
