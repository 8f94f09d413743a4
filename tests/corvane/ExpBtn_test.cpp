/*
 * Moves a simulated pointer over expanding buttons on a form and checks which of two pictures they
 * show: the host's bitmap or the silhouette made from it. TScene owns the form and the bitmap, and
 * its buttons point at that one bitmap, so a test can repaint it and see when a button reads it
 * again. Shows() turns a button's glyph into a word by comparing pixels, and most checks compare
 * that word after a step. The later tests compare painted pixels with a plain speed button's and
 * cover loading, design mode, a missing picture and the published properties.
 */
#include <corvane/ExpBtn.h>

#include <platform/testing/Testing.h>
#include <platform/ui/SpeedButton.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace platform;
namespace pt = platform::testing;

namespace {

constexpr TColor Background = clTeal;
constexpr TColor Magenta = clFuchsia; // $FF00FF

// 16 x 16 on magenta: a black outline around a red fill from (2, 2) to (13, 13).
void DrawPicture(TBitmap& picture)
{
    picture.SetSize(16, 16);
    TCanvas& c = picture.GetCanvas();
    c.Brush.Color = Magenta;
    c.FillRect({0, 0, 16, 16});
    c.Pen.Color = clBlack;
    c.Brush.Color = clRed;
    // Right and bottom edges are exclusive, so 14 puts the last outline column and row at 13, the
    // bound that SilhouettePixel uses.
    c.Rectangle(2, 2, 14, 14);
}

// What the silhouette of that picture must be, pixel by pixel.
TColor SilhouettePixel(int32_t x, int32_t y)
{
    const bool inside = x >= 2 && x <= 13 && y >= 2 && y <= 13;
    const bool edge = x == 2 || x == 13 || y == 2 || y == 13;
    // The order matters: edge is also true outside the square, as at (2, 0), so inside is asked
    // first. (2, 7) gives black, (5, 5) white and (0, 0) magenta.
    return !inside ? Magenta : edge ? clBlack : clWhite;
}

bool SamePixels(const TBitmap& a, const TBitmap& b)
{
    // Comparing sizes first keeps the pixel reads within both bitmaps. Two empty bitmaps count as
    // the same.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        for (int32_t x = 0; x < a.GetWidth(); ++x)
            if (a.GetCanvas().GetPixels(x, y) != b.GetCanvas().GetPixels(x, y))
                return false;
    return true;
}

// Every client pixel of a control as its form shows it, row by row.
std::vector<TColor> Picture(TControl& control)
{
    std::vector<TColor> pixels;
    for (int32_t y = 0; y < control.GetHeight(); ++y)
        for (int32_t x = 0; x < control.GetWidth(); ++x)
            pixels.push_back(pt::PixelAt(control, x, y));
    return pixels;
}

// A form with an expanding button at (10, 10), 30 x 30, showing the picture, and a place far
// from it for the pointer.
struct TScene {
    std::unique_ptr<TForm> Form = pt::CreateForm(200, 120);
    TBitmap Main;
    TExpButton* Button = nullptr;
    // The buttons placed by the tests end at x = 130 and y = 40 at the furthest, so this point is
    // always on the bare form.
    const TPoint Away{190, 110};

    // A speed button stays down only in a group other than 0, so tests that set Down pass one.
    TScene(bool flat = true, int32_t group = 0)
    {
        Form->SetColor(Background);
        DrawPicture(Main);
        Button = AddButton(Bounds(10, 10, 30, 30), flat, group);
    }
    TExpButton* AddButton(TRect bounds, bool flat, int32_t group)
    {
        auto* b = new TExpButton(Form.get());
        b->SetParent(Form.get());
        b->SetBoundsRect(bounds);
        b->SetFlat(flat);
        b->SetGroupIndex(group);
        // The button keeps the pointer, not a copy of the pixels. Later changes to Main reach the
        // silhouette only when it is built again, so Main must be drawn before this call.
        b->SetMainGlyph(&Main);
        pt::PumpUntilIdle();
        return b;
    }
    // "main", "silhouette" or "other": what the button's glyph shows.
    std::string Shows(const TExpButton& b) const
    {
        // The two pictures must differ for this answer to mean anything: the red fill, white in
        // the silhouette, sees to that.
        if (SamePixels(b.GetGlyph(), Main))
            return "main";
        return SamePixels(b.GetGlyph(), b.GetSilhouette()) ? "silhouette" : "other";
    }
    std::string Shows() const { return Shows(*Button); }
    void Leave() { pt::MouseMove(*Form, Away); }
};

} // namespace

// Building the silhouette also sets the transparent mode and colour of the host's bitmap, but must
// leave its pixels alone; both bitmaps are checked for that reason.
TEST(ExpButton, TheSilhouetteWhitensAllButBlackAndTheBackground)
{
    TScene s;
    const TBitmap& silhouette = s.Button->GetSilhouette();
    ASSERT_EQ(silhouette.GetWidth(), 16);
    ASSERT_EQ(silhouette.GetHeight(), 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            EXPECT_EQ(silhouette.GetCanvas().GetPixels(x, y), SilhouettePixel(x, y)) << x << "," << y;
    EXPECT_EQ(silhouette.GetTransparentMode(), tmFixed);
    EXPECT_EQ(silhouette.GetTransparentColor(), Magenta);
    EXPECT_EQ(s.Main.GetTransparentMode(), tmFixed) << "the picture's pixel (0, 0) is made transparent";
    EXPECT_EQ(s.Main.GetTransparentColor(), Magenta);
    EXPECT_EQ(s.Main.GetCanvas().GetPixels(5, 5), clRed) << "the host's picture keeps its colours";
    EXPECT_EQ(s.Shows(), "silhouette");
}

TEST(ExpButton, APictureWhoseCornerIsBlackKeepsItsBlackAsTheBackground)
{
    TScene s;
    TCanvas& c = s.Main.GetCanvas();
    c.Brush.Color = clBlack;
    c.FillRect({0, 0, 16, 16});
    c.Brush.Color = clBlue;
    c.FillRect({4, 4, 8, 8});
    c.SetPixels(10, 10, Magenta);
    // Setting the same pointer again must still rebuild. The corner is now black, so black is the
    // background and magenta is a colour like others: the single magenta pixel at (10, 10) has to
    // turn white.
    s.Button->SetMainGlyph(&s.Main);
    const TBitmap& silhouette = s.Button->GetSilhouette();
    EXPECT_EQ(silhouette.GetTransparentColor(), clBlack);
    EXPECT_EQ(silhouette.GetCanvas().GetPixels(0, 0), clBlack);
    EXPECT_EQ(silhouette.GetCanvas().GetPixels(5, 5), clWhite);
    EXPECT_EQ(silhouette.GetCanvas().GetPixels(10, 10), clWhite);
    EXPECT_EQ(silhouette.GetCanvas().GetPixels(15, 15), clBlack);
}

// Hovering brings the main picture only to a button that is flat and enabled. After the pointer
// has left, the main picture stays only if the button is both down and keeping its colour; either
// one alone falls back to the silhouette.
TEST(ExpButton, WhichPictureShowsAsThePointerComesAndGoes)
{
    struct TCase {
        const char* Name;
        bool Flat, Enabled, KeepColor, Down;
        const char* Inside; // what shows while the pointer is over it
        const char* Outside; // and after it left
    };
    const TCase cases[] = {
        {"flat", true, true, false, false, "main", "silhouette"},
        {"not flat: never changes", false, true, false, false, "silhouette", "silhouette"},
        {"disabled: never changes", true, false, false, false, "silhouette", "silhouette"},
        {"down, keeping its colour", true, true, true, true, "main", "main"},
        {"down, not keeping it", true, true, false, true, "main", "silhouette"},
        {"keeping its colour while up", true, true, true, false, "main", "silhouette"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScene s(c.Flat, c.Down ? 1 : 0);
        s.Button->SetEnabled(c.Enabled);
        s.Button->KeepColor = c.KeepColor;
        s.Button->SetDown(c.Down);
        // Writing KeepColor has no effect by itself, so the resting picture is chosen anew here,
        // before the pointer arrives.
        s.Button->KludgeKeepColor();
        pt::MouseMove(*s.Button, {15, 15});
        EXPECT_EQ(s.Shows(), c.Inside);
        // A second move inside the button must not swap the picture again.
        pt::MouseMove(*s.Button, {16, 15});
        EXPECT_EQ(s.Shows(), c.Inside);
        s.Leave();
        EXPECT_EQ(s.Shows(), c.Outside);
    }
}

TEST(ExpButton, ADragOffTheButtonKeepsTheColourUntilItEnds)
{
    TScene s;
    pt::MouseMove(*s.Button, {15, 15});
    pt::MouseDown(*s.Button, {15, 15});
    pt::MouseMove(*s.Form, s.Away, ssLeft); // dragged off, still held
    EXPECT_TRUE(s.Button->GetDragging());
    EXPECT_EQ(s.Shows(), "main");
    pt::MouseUp(*s.Form, s.Away);
    // What shows right after the release is not checked. The pointer enters and leaves once more,
    // and after that leave the silhouette is expected.
    pt::MouseMove(*s.Button, {15, 15});
    s.Leave();
    EXPECT_EQ(s.Shows(), "silhouette");
}

TEST(ExpButton, KludgeKeepColorShowsTheRestingPicture)
{
    TScene s(true, 1);
    s.Button->SetDown(true);
    EXPECT_EQ(s.Shows(), "silhouette");
    s.Button->KeepColor = true;
    EXPECT_EQ(s.Shows(), "silhouette") << "a plain field: nothing happens until the host asks";
    s.Button->KludgeKeepColor();
    EXPECT_EQ(s.Shows(), "main");
    s.Button->KeepColor = false;
    s.Button->KludgeKeepColor();
    EXPECT_EQ(s.Shows(), "silhouette");
}

// When a button goes down, its group is told, and each member picks its resting picture. The first
// button therefore loses its colour when the second is clicked, though no pointer event reaches
// it.
TEST(ExpButton, AButtonOfTheGroupGoingDownGivesEachItsRestingPicture)
{
    TScene s(true, 1);
    TExpButton* other = s.AddButton(Bounds(50, 10, 30, 30), true, 1);
    s.Button->KeepColor = true;
    other->KeepColor = true;
    pt::Click(*s.Button, {15, 15});
    s.Leave();
    EXPECT_TRUE(s.Button->GetDown());
    EXPECT_EQ(s.Shows(*s.Button), "main");

    pt::Click(*other, {15, 15});
    EXPECT_FALSE(s.Button->GetDown());
    EXPECT_EQ(s.Shows(*s.Button), "silhouette") << "popped up without the pointer over it";
    s.Leave();
    EXPECT_EQ(s.Shows(*other), "main");

    TExpButton* elsewhere = s.AddButton(Bounds(90, 10, 30, 30), true, 2);
    elsewhere->KeepColor = true;
    // KeepColor is set before Down, so the group's message already finds it and no call of
    // KludgeKeepColor is needed.
    elsewhere->SetDown(true);
    EXPECT_EQ(s.Shows(*elsewhere), "main") << "its own group's message";
    EXPECT_EQ(s.Shows(*other), "main") << "another group's message changes nothing";
}

TEST(ExpButton, ThePaintedButtonIsASpeedButtonWithThatGlyph)
{
    // Each state of the expanding button next to a plain speed button given the expected glyph
    // and put into the same state: every pixel agrees.
    struct TCase {
        const char* Name;
        bool Hovered, Down;
        const char* Glyph;
    };
    const TCase cases[] = {
        {"at rest", false, false, "silhouette"},
        {"hovered", true, false, "main"},
        {"down, keeping its colour", false, true, "main"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScene s(true, 1);
        s.Button->KeepColor = true;
        auto* plain = new TSpeedButton(s.Form.get());
        plain->SetParent(s.Form.get());
        plain->SetBounds(100, 10, 30, 30);
        plain->SetFlat(true);
        // A group of its own, because in a shared one setting the second button down would release
        // the first.
        plain->SetGroupIndex(2);
        TBitmap expected;
        expected.Assign(std::string(c.Glyph) == "main" ? s.Main : s.Button->GetSilhouette());
        plain->SetGlyph(expected);
        for (TSpeedButton* b : {static_cast<TSpeedButton*>(s.Button), plain})
            b->SetDown(c.Down);
        std::vector<std::vector<TColor>> pictures;
        for (TSpeedButton* b : {static_cast<TSpeedButton*>(s.Button), plain}) {
            // There is one pointer, so the buttons are hovered and captured in turn, and Leave()
            // puts each back to rest before the next. Picture() reads relative to the control, so
            // their different places do not matter.
            if (c.Hovered)
                pt::MouseMove(*b, {15, 15});
            pt::PumpUntilIdle();
            pictures.push_back(Picture(*b));
            s.Leave();
        }
        EXPECT_EQ(pictures[0], pictures[1]);
        // Guards against two blank pictures agreeing: at least one pixel must differ from the
        // first.
        EXPECT_NE(pictures[0], std::vector<TColor>(pictures[0].size(), pictures[0][0])) << "something is drawn";
    }
}

TEST(ExpButton, LoadedBuildsTheSilhouetteOfThePictureAsItIsThen)
{
    TScene s;
    s.Main.GetCanvas().SetPixels(0, 1, clBlue); // changed by the host behind the button's back
    EXPECT_EQ(s.Button->GetSilhouette().GetCanvas().GetPixels(0, 1), Magenta);
    s.Button->Loading();
    s.Button->Loaded();
    // The corner at (0, 0) is still magenta, so the blue pixel below it is neither background nor
    // black and turns white once Loaded() reads the bitmap again.
    EXPECT_EQ(s.Button->GetSilhouette().GetCanvas().GetPixels(0, 1), clWhite);
    EXPECT_EQ(s.Button->GetComponentState() & csLoading, 0);
    EXPECT_EQ(s.Shows(), "silhouette");
}

TEST(ExpButton, InADesignEnvironmentNothingIsBuiltOrSwapped)
{
    TScene s;
    auto* designed = new TExpButton(nullptr);
    // Without an owner the button needs this pointer to free it. Being declared after the scene,
    // it is destroyed before the form it sits on.
    std::unique_ptr<TExpButton> owned(designed);
    designed->SetDesigning(true);
    designed->SetParent(s.Form.get());
    designed->SetBounds(60, 10, 30, 30);
    designed->SetFlat(true);
    TBitmap own;
    // 8 pixels wide against the picture's 16, so the width alone tells which glyph is showing.
    own.SetSize(8, 8);
    designed->SetGlyph(own);
    designed->SetMainGlyph(&s.Main);
    EXPECT_TRUE(designed->GetSilhouette().GetEmpty());
    pt::MouseMove(*designed, {15, 15});
    EXPECT_EQ(designed->GetGlyph().GetWidth(), 8) << "the glyph given stays";
    s.Leave();
    designed->Loaded();
    EXPECT_TRUE(designed->GetSilhouette().GetEmpty());
    EXPECT_EQ(designed->GetGlyph().GetWidth(), 8);
}

TEST(ExpButton, WithoutAPictureThereIsNothingToBuild)
{
    TExpButton b(nullptr);
    // With no main glyph the build returns without an error and leaves both bitmaps empty.
    b.BuildBitmaps();
    EXPECT_TRUE(b.GetSilhouette().GetEmpty());
    EXPECT_TRUE(b.GetGlyph().GetEmpty());
    EXPECT_EQ(b.GetMainGlyph(), nullptr);
    EXPECT_FALSE(b.KeepColor);
}

TEST(ExpButton, PublishesKeepColorAfterTheSpeedButtonsProperties)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : TExpButton::ClassInfo.AllProperties())
        names.push_back(p->Name);
    ASSERT_FALSE(names.empty());
    // Inherited properties are listed first, so the class's own one comes last.
    EXPECT_EQ(names.back(), "KeepColor");
    const TPropInfo* keep = TExpButton::ClassInfo.FindProperty("KeepColor");
    ASSERT_NE(keep, nullptr);
    TExpButton b(nullptr);
    EXPECT_TRUE(IsStoredProp(*keep, b)) << "no stored default: always stored";
    EXPECT_NE(TExpButton::ClassInfo.FindProperty("Flat"), nullptr);
    EXPECT_NE(TExpButton::ClassInfo.FindProperty("GroupIndex"), nullptr);
    // The class must be registered under its name for a stream to be able to create it.
    EXPECT_EQ(GetClass("TExpButton"), &TExpButton::ClassInfo);
}
