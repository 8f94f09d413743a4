/*
 * Checks when hints appear, where, with what text and what takes them away, on a fake clock that
 * moves only when a test advances it. The hint tests share a scene: a pointer move over a button
 * starts a pause in the application's hint tracker, advancing the clock lets the pause run out,
 * and the tracker's window is then read back. That tracker belongs to the application and not to
 * the scene, so each scene cancels what it finds and leaves the pointer over nothing at its end.
 * The last two tests use a hint window and the application's timed wake-ups directly, without the
 * scene.
 */
#include <platform/graphics/Text.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Application.h>
#include <platform/ui/HintTracker.h>
#include <platform/ui/HintWindow.h>
#include <platform/ui/Panel.h>
#include <platform/ui/Screen.h>
#include <platform/ui/SpeedButton.h>
#include <platform/ui/System.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// A form at the screen's corner with two buttons that have hints and a panel that has none.
struct THintScene {
    // The order of the members matters. The clock comes first, so it is there before the form and
    // goes after it, and Open and Save are made by AddButton, which needs Form to be set already.
    pt::TFakeClock Clock;
    std::unique_ptr<TForm> Form = pt::CreateForm(300, 200);
    TSpeedButton* Open = AddButton(Bounds(10, 10, 25, 25), "Open|Opens a tile set");
    TSpeedButton* Save = AddButton(Bounds(40, 10, 25, 25), "Save");
    TPanel* Plain = new TPanel(Form.get());
    THintScene()
    {
        Plain->SetParent(Form.get());
        Plain->SetBounds(100, 100, 50, 50);
        // The tracker outlives a scene, so a hint still due or showing from before would otherwise
        // count as this scene's own.
        Application->GetHintTracker().CancelHint();
        pt::PumpUntilIdle();
    }
    ~THintScene()
    {
        pt::MouseMove(*Form, {299, 199}); // over nothing: no hint is left due
        pt::PumpUntilIdle();
    }
    // Runs while the members are still being initialised, before the constructor's body, so it may
    // use nothing declared after Form.
    TSpeedButton* AddButton(TRect bounds, const std::string& hint)
    {
        auto* b = new TSpeedButton(Form.get());
        b->SetParent(Form.get());
        b->SetBoundsRect(bounds);
        b->Hint = hint;
        b->SetShowHint(true);
        return b;
    }
    THintWindow* Hint() { return Application->GetHintTracker().GetHintWindow(); }
    // An empty result means no window, a hidden one or an empty caption alike. The null check
    // comes first because the tracker has no window once a hint has gone.
    std::string Shown() { return Hint() && Hint()->GetVisible() ? Hint()->GetCaption() : std::string(); }
};

} // namespace

// Only the first bar counts, so "a|b|c" gives "a", and a bar at the very start leaves an empty
// short hint.
TEST(GetShortHint, IsThePartBeforeTheFirstBar)
{
    EXPECT_EQ(GetShortHint("Open|Opens a file"), "Open");
    EXPECT_EQ(GetShortHint("Open"), "Open");
    EXPECT_EQ(GetShortHint("|long only"), "");
    EXPECT_EQ(GetShortHint("a|b|c"), "a");
    EXPECT_EQ(GetShortHint(""), "");
}

TEST(Hints, ShowAfterThePointerRestsBelowItAndGoAfterTheHidePause)
{
    THintScene s;
    pt::MouseMove(*s.Open, {5, 5});
    // One millisecond short of the pause: 499 shows nothing, and the next step makes it 500.
    s.Clock.Advance(499);
    EXPECT_EQ(s.Shown(), "");
    s.Clock.Advance(1);
    ASSERT_EQ(s.Shown(), "Open");
    EXPECT_EQ(Application->GetHintTracker().GetHintControl(), s.Open);
    const TPoint pointer = s.Open->ClientToScreen({5, 5});
    const TRect size = s.Hint()->CalcHintRect(Screen->GetWidth(), "Open");
    // The size is worked out at the origin and then moved, so the hint's left edge is at the
    // pointer and its top 20 pixels below it.
    EXPECT_EQ(s.Hint()->GetBoundsRect(), Offset(size, pointer.X, pointer.Y + 20));
    EXPECT_EQ(Screen->GetActiveForm(), s.Form.get()); // the hint takes no activation

    // The hide pause counts from the moment the hint showed: it is still there after 2499 and gone
    // at 2500.
    s.Clock.Advance(2499);
    EXPECT_EQ(s.Shown(), "Open");
    s.Clock.Advance(1);
    EXPECT_EQ(s.Shown(), "");
    EXPECT_EQ(s.Hint(), nullptr);
    s.Clock.Advance(5000); // resting on: it does not come back
    EXPECT_EQ(s.Shown(), "");
}

TEST(Hints, TheHintWindowDrawsItsTextInAFrameOnTheInfoColour)
{
    THintScene s;
    pt::MouseMove(*s.Open, {5, 5});
    s.Clock.Advance(500);
    THintWindow* hint = s.Hint();
    ASSERT_NE(hint, nullptr);
    const TRect r = hint->GetClientRect();
    EXPECT_EQ(pt::PixelAt(*hint, 0, 0), ColorToRGB(clWindowFrame));
    EXPECT_EQ(pt::PixelAt(*hint, r.Right - 1, r.Bottom - 1), ColorToRGB(clWindowFrame));
    EXPECT_EQ(pt::PixelAt(*hint, 1, 1), ColorToRGB(clInfoBk));
    const TSize text = pt::TextSize(*hint, "Open");
    // One pixel of frame and three of margin on each side: a text 30 wide gives a window 38 wide.
    // The height has margins of two, so it adds 6.
    EXPECT_EQ(r.Width(), text.cx + 2 * (1 + 3));
    EXPECT_EQ(r.Height(), text.cy + 2 * (1 + 2));
    const TRect ink = pt::InkBounds(*hint, Rect(1, 1, r.Right - 1, r.Bottom - 1), clInfoBk);
    // The text box starts at 4, 3, which is the frame plus the margin. If cutting the ink to that
    // box changes nothing, no ink lies outside it. Empty ink could pass this as well, hence the
    // next check.
    EXPECT_EQ(Intersect(ink, Bounds(4, 3, text.cx, text.cy)), ink);
    EXPECT_FALSE(ink.IsEmpty());
    EXPECT_EQ(pt::ShownPixelAt(*hint, 1, 1), ColorToRGB(clInfoBk)); // on its own window
}

TEST(Hints, EveryMoveOverTheControlStartsThePauseAgain)
{
    THintScene s;
    pt::MouseMove(*s.Open, {5, 5});
    s.Clock.Advance(300);
    pt::MouseMove(*s.Open, {6, 5});
    // By now 600 have passed since the first move but only 300 since the second, so the hint is
    // not due. The 200 that follow complete the second pause.
    s.Clock.Advance(300);
    EXPECT_EQ(s.Shown(), "");
    s.Clock.Advance(200);
    EXPECT_EQ(s.Shown(), "Open");
}

TEST(Hints, APressAKeyOrLeavingTheWindowHidesTheHintUntilThePointerGoesElsewhere)
{
    struct Case {
        const char* Name;
        // A plain function pointer, so the lambdas can capture nothing and get the scene as their
        // argument.
        void (*Act)(THintScene&);
    };
    const Case cases[] = {
        {"press",
         [](THintScene& s) {
             pt::Click(*s.Open, {5, 5});
         }},
        {"right press",
         [](THintScene& s) {
             pt::Click(*s.Open, {5, 5}, mbRight);
         }},
        {"wheel",
         [](THintScene& s) {
             pt::Wheel(*s.Open, {5, 5}, 120);
         }},
        {"key", [](THintScene& s) { pt::Key(*s.Form, VK_SPACE); }},
        {"leaving the window",
         [](THintScene& s) {
             TInputEvent leave;
             leave.Kind = ikMouseLeave;
             leave.Window = s.Form->GetHandle();
             pt::Headless().Inject(leave);
             pt::PumpUntilIdle();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh scene for each case, so that one act's suppression of the hint can't carry over
        // to the next.
        THintScene s;
        pt::MouseMove(*s.Open, {5, 5});
        s.Clock.Advance(500);
        ASSERT_EQ(s.Shown(), "Open");
        c.Act(s);
        EXPECT_EQ(s.Shown(), "");
        // Twice the full pause with the pointer still over the same button: a hint that was merely
        // put off would be back by now.
        s.Clock.Advance(1000);
        EXPECT_EQ(s.Shown(), "");
    }
    THintScene s;
    pt::MouseMove(*s.Open, {5, 5});
    pt::Click(*s.Open, {5, 5}); // a press before the hint shows cancels it too
    pt::MouseMove(*s.Open, {6, 6});
    s.Clock.Advance(1000);
    EXPECT_EQ(s.Shown(), "");
    pt::MouseMove(*s.Save, {5, 5}); // another control: a hint of its own
    s.Clock.Advance(500);
    EXPECT_EQ(s.Shown(), "Save");
}

TEST(Hints, MovingOnFromAShownHintShowsTheNextAfterTheShortPause)
{
    THintScene s;
    pt::MouseMove(*s.Open, {5, 5});
    s.Clock.Advance(500);
    ASSERT_EQ(s.Shown(), "Open");
    pt::MouseMove(*s.Save, {5, 5});
    EXPECT_EQ(s.Shown(), "");
    // Moving straight from a shown hint needs only 50 instead of 500.
    s.Clock.Advance(50);
    EXPECT_EQ(s.Shown(), "Save");
    pt::MouseMove(*s.Plain, {5, 5}); // no hint there
    EXPECT_EQ(s.Shown(), "");
    pt::MouseMove(*s.Open, {5, 5}); // nothing was showing: the full pause
    s.Clock.Advance(50);
    EXPECT_EQ(s.Shown(), "");
    s.Clock.Advance(450);
    EXPECT_EQ(s.Shown(), "Open");
}

TEST(Hints, ShowHintComesFromTheParentUnlessSetAndTheTextFromTheNearestThatHasOne)
{
    struct Case {
        const char* Name;
        bool FormShowHint;
        int8_t ButtonShowHint; // -1: ParentShowHint
        const char* ButtonHint;
        const char* PanelHint;
        const char* Expected;
    };
    const Case cases[] = {
        {"own ShowHint", false, 1, "Own", "", "Own"},
        {"own ShowHint off beats the parent's", true, 0, "Own", "", ""},
        {"from the parents", true, -1, "Own", "", "Own"},
        {"the parents show none", false, -1, "Own", "", ""},
        {"the panel's text", false, 1, "", "Panel|long", "Panel"},
        {"no text anywhere", false, 1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        THintScene s;
        auto* panel = new TPanel(s.Form.get());
        panel->SetParent(s.Form.get());
        panel->SetBounds(150, 10, 100, 60);
        panel->Hint = c.PanelHint;
        auto* button = new TSpeedButton(s.Form.get());
        button->SetParent(panel);
        button->SetBounds(10, 10, 25, 25);
        button->Hint = c.ButtonHint;
        s.Form->SetShowHint(c.FormShowHint);
        // Any call of SetShowHint ends the inheritance, even one that sets the parent's value, so
        // the cases with -1 must not call it.
        if (c.ButtonShowHint >= 0)
            button->SetShowHint(c.ButtonShowHint == 1);
        EXPECT_EQ(button->GetParentShowHint(), c.ButtonShowHint < 0);
        pt::MouseMove(*button, {5, 5});
        s.Clock.Advance(500);
        EXPECT_EQ(s.Shown(), c.Expected);
    }
}

TEST(Hints, AControlThatGoesTakesItsHintAlong)
{
    THintScene s;
    pt::MouseMove(*s.Open, {5, 5});
    delete s.Open; // while its hint is due
    s.Clock.Advance(1000);
    EXPECT_EQ(s.Shown(), "");
    pt::MouseMove(*s.Save, {5, 5});
    s.Clock.Advance(500);
    ASSERT_EQ(s.Shown(), "Save");
    delete s.Save; // while it shows
    EXPECT_EQ(s.Shown(), "");
    EXPECT_EQ(Application->GetHintTracker().GetHintControl(), nullptr);
    // Runs beyond the 2500 of the hide pause, so a wake-up still held for the deleted button would
    // come due here.
    s.Clock.Advance(3000);
}

TEST(Hints, ATrackerWithHintsOffShowsNone)
{
    THintScene s;
    Application->GetHintTracker().ShowHint = false;
    pt::MouseMove(*s.Open, {5, 5});
    s.Clock.Advance(1000);
    // Set back because later tests use the same tracker.
    Application->GetHintTracker().ShowHint = true;
    EXPECT_EQ(s.Shown(), "");
}

TEST(HintWindow, WrapsAtTheWidthItIsGivenAndStaysOnTheScreen)
{
    pt::Headless();
    auto* hint = new THintWindow(nullptr);
    const int32_t line = pt::TextSize(*hint, "x").cy;
    const std::string text = "A hint long enough to need a second line at least";
    const TRect one = hint->CalcHintRect(1000, text);
    const TRect wrapped = hint->CalcHintRect(120, text);
    // Without wrapping the height is one line plus 6, the frame and margins above and below; two
    // lines need at least 2 * line + 6.
    EXPECT_EQ(one.Height(), line + 6);
    EXPECT_LE(wrapped.Width(), 120);
    EXPECT_GE(wrapped.Height(), 2 * line + 6);

    const TRect screen = pt::Headless().ScreenRect;
    // Asks for a place where only 10 columns and 5 rows would fit. The window has to move back
    // until its right and bottom edges meet the screen's: on a screen 1000 wide, a hint 200 wide
    // asked for at 990 ends up at 800.
    hint->ActivateHint(Offset(one, screen.Right - 10, screen.Bottom - 5), text);
    pt::PumpUntilIdle();
    EXPECT_EQ(hint->GetBoundsRect(), Offset(one, screen.Right - one.Width(), screen.Bottom - one.Height()));
    EXPECT_EQ(hint->GetCaption(), text);
    delete hint;
}

TEST(ApplicationWakeUps, RunOnceWhenDueAndCanBeReplacedOrCancelled)
{
    pt::Headless();
    pt::TFakeClock clock;
    std::vector<std::string> ran;
    // Only the addresses matter: they are the keys by which a wake-up is replaced or cancelled.
    const int a = 0, b = 0;
    const uint32_t now = GetTickCount();
    Application->WakeAt(&a, now + 100, [&] { ran.push_back("a"); });
    Application->WakeAt(&b, now + 50, [&] { ran.push_back("b"); });
    Application->WakeAt(&b, now + 150, [&] { ran.push_back("b late"); }); // replaces
    // The first wake-up for b would have been due at 50, so an empty list at 99 also shows that it
    // was replaced.
    clock.Advance(99);
    EXPECT_TRUE(ran.empty());
    clock.Advance(1);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    clock.Advance(100);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b late"}));
    clock.Advance(1000);
    EXPECT_EQ(ran.size(), 2u);
    Application->WakeAt(&a, GetTickCount() + 10, [&] { ran.push_back("cancelled"); });
    Application->CancelWake(&a);
    clock.Advance(100);
    EXPECT_EQ(ran.size(), 2u);
    // A wake-up that throws goes to the exception handler and the loop goes on.
    std::vector<std::string> reported;
    Application->OnException = [&](TObject*, const std::exception& e) { reported.push_back(e.what()); };
    Application->WakeAt(&a, GetTickCount(), [] { throw Exception("wake-up failed"); });
    Application->WakeAt(&b, GetTickCount(), [&] { ran.push_back("after"); });
    // No time passes, yet both wake-ups are due already and run.
    clock.Advance(0);
    // The handler refers to the local list, so it must be gone from the application before the
    // test returns.
    Application->OnException = nullptr;
    EXPECT_EQ(reported, std::vector<std::string>{"wake-up failed"});
    EXPECT_EQ(ran.back(), "after");
}
