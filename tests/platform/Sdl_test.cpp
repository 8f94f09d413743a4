// The SDL backend on a real X display (TSdlDisplayTest).
#include <platform/sdl/SdlDisplayTest.h>
#include <platform/sdl/XProbe.h>
#include <platform/ui/Application.h>
#include <platform/ui/Clipboard.h>
#include <platform/ui/ComboBox.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Edit.h>
#include <platform/ui/Form.h>
#include <platform/ui/MenuTracker.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <string>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// Paints itself in one colour and turns to another when clicked.
class TSwatch : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // The colour Paint fills with. Changing it draws nothing by itself, so whoever writes it must
    // also call Invalidate.
    TColor Shade = clRed;
    std::string Pressed;
    std::string Typed; // key codes and characters, as "down 65 char a"

protected:
    // Adds the separating space only when something is already there. KeyPress adds one
    // regardless, since its character follows the key code that produced it.
    void KeyDown(uint16_t& key, TShiftState shift) override
    {
        Typed += (Typed.empty() ? "" : " ") + std::string("down ") + std::to_string(key);
        TCustomControl::KeyDown(key, shift);
    }
    void KeyPress(char& key) override
    {
        Typed += std::string(" char ") + key;
        TCustomControl::KeyPress(key);
    }
    // Records the point in the swatch's own coordinates, then queues the repaint. Without
    // Invalidate the screen would stay red and the test's wait for blue would run out.
    void MouseDown(TMouseButton b, TShiftState s, int32_t x, int32_t y) override
    {
        Pressed = std::to_string(x) + "," + std::to_string(y);
        Shade = clBlue;
        Invalidate();
        TCustomControl::MouseDown(b, s, x, y);
    }
    void Paint() override
    {
        GetCanvas().Brush.Color = Shade;
        GetCanvas().FillRect(GetClientRect());
    }
};

using SdlBackend = TSdlDisplayTest;

// Turns a TColor into the form in which the probe reports pixels, so that the two can be compared
// directly.
uint32_t Rgb(TColor c) { return ColorToPixel(c); }

} // namespace

TEST_F(SdlBackend, ShowsAWindowThatTakesAClickAndShowsItsNewPixels)
{
    TXProbe& probe = *Probe;
    EXPECT_EQ(Application->GetBackend().GetScreenRect(), Rect(0, 0, 640, 480));
    {
        TForm form(nullptr);
        form.SetBounds(0, 0, 200, 120);
        form.SetColor(clLime);
        form.SetCaption("swatch");
        auto* swatch = new TSwatch(&form);
        swatch->SetParent(&form);
        swatch->SetBounds(50, 20, 100, 60);
        form.Show();

        // Screen points are built from this origin, so the checks do not depend on where the
        // client area ends up on the display.
        TPoint origin = form.ClientToScreen({0, 0});
        // The window reaches the display only while messages are pumped, hence a wait and not a
        // single read. It is an ASSERT because the click below would mean nothing without a
        // visible swatch.
        ASSERT_TRUE(PumpUntil([&] { return probe.ReadPixel(origin.X + 60, origin.Y + 30) == 0xFF0000; }))
            << "the window never showed its red swatch";
        EXPECT_EQ(probe.ReadPixel(origin.X + 10, origin.Y + 10), 0x00FF00u);

        // The swatch starts at (50, 20) in the form, so this click must arrive as 57 - 50 = 7 and
        // 25 - 20 = 5.
        probe.Click(origin.X + 57, origin.Y + 25);
        ASSERT_TRUE(PumpUntil([&] { return probe.ReadPixel(origin.X + 60, origin.Y + 30) == 0x0000FF; }))
            << "the click did not repaint the swatch";
        EXPECT_EQ(swatch->Pressed, "7,5");
        EXPECT_EQ(probe.ReadPixel(origin.X + 10, origin.Y + 10), 0x00FF00u);

        // Keys reach the focused control as key codes, and the text they type as characters.
        swatch->SetFocus();
        probe.TypeKey("a");
        probe.TypeKey("Return");
        // Return is sent last, so its key code shows that the letter has been handled too. The
        // letter gives key code 65, the code of the key, but the character is a lower-case a;
        // Return gives 13 both times.
        EXPECT_TRUE(PumpUntil([&] { return swatch->Typed.find("down 13") != std::string::npos; })) << swatch->Typed;
        EXPECT_EQ(swatch->Typed, "down 65 char a down 13 char \r");
    }
}

TEST_F(SdlBackend, AComboBoxDropsItsListInAPopupWindowBelowIt)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 240, 200);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    // The height passed is 0, so the lines below ask the combo box for its height and assume no
    // number.
    combo->SetBounds(20, 20, 150, 0);
    for (const char* name : {"Pocket", "Game Boy", "Super Game Boy", "Color", "Filtered"})
        combo->GetItems().Add(name);
    combo->SetItemIndex(0);
    form.Show();
    const TPoint field{10, combo->GetHeight() / 2};
    // The frame's corner pixel shows that the combo box is painted on the real screen, so a click
    // will find it.
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(*combo, {0, 0}) == Rgb(clBtnShadow); }));

    ClickOn(*combo, field);
    // The order of the two conditions matters: the list is asked for only once the combo box
    // reports that it is dropped down.
    ASSERT_TRUE(PumpUntil([&] { return combo->GetDroppedDown() && combo->GetDropDownList()->GetVisible(); }));
    TPopupWindow& list = *combo->GetDropDownList();
    // The pop-up has a one-pixel frame outside its client area, so its outer corner is client
    // point (-1, -1). That corner must meet the combo box's lower left corner without a gap.
    EXPECT_EQ(list.ClientToScreen({-1, -1}), combo->ClientToScreen({0, combo->GetHeight()}));
    const int32_t h = combo->GetItemHeight();
    // The chosen entry is highlighted in the pop-up, on the real screen, near its right end.
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(list, {140, h / 2}) == Rgb(clHighlight); }));
    // Rows are h pixels high, so 2 * h + h / 2 is the middle of row 2. With h = 16 that is y = 40,
    // inside [32, 48).
    EXPECT_EQ(ScreenPixel(list, {140, 2 * h + h / 2}), Rgb(clWindow));

    ClickOn(list, {140, 2 * h + h / 2});
    ASSERT_TRUE(PumpUntil([&] { return !combo->GetDroppedDown(); }));
    EXPECT_EQ(combo->GetItemIndex(), 2);
    // Gone from the screen: the form shows where the list was.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(form, {100, 100}) == Rgb(clBtnFace); }));

    // A key typed with the pointer over the form reaches the focused combo box.
    Probe->MoveTo(form.ClientToScreen({200, 150}).X, form.ClientToScreen({200, 150}).Y);
    // The list is closed now, and the key moves the selection directly from item 2 to item 3.
    Probe->TypeKey("Down");
    EXPECT_TRUE(PumpUntil([&] { return combo->GetItemIndex() == 3; }));
}

TEST_F(SdlBackend, AMenuBarOpensItsMenuAndRunsAnItem)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* menu = new TMainMenu(&form);
    auto* file = new TMenuItem(menu);
    file->SetCaption("&File");
    menu->GetItems()->Add(file);
    std::string ran;
    for (const char* caption : {"&New", "&Open", "E&xit"}) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(caption);
        // item is captured by value because the loop variable is gone by the time the menu is
        // used. ran outlives the menu's use and is captured by reference. The stored caption keeps
        // its & mark.
        item->OnClick = [&ran, item](TObject*) { ran = item->GetCaption(); };
        file->Add(item);
    }
    form.SetMenu(menu);
    form.Show();
    // The layout is computed from the same items and the form's width. Its coordinates serve as
    // screen coordinates below only because the form was placed at (0, 0).
    const TRect bar = MenuBarLayout(*menu->GetItems(), form.GetWidth()).front().Rect;
    ASSERT_TRUE(PumpUntil([&] { return Probe->ReadPixel(bar.Right + 5, 5) == Rgb(clMenu); }));

    Probe->Click(bar.Left + bar.Width() / 2, bar.Top + bar.Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return GetOpenMenuWindows().size() == 1; }));
    // The reference is used once more after the menu has closed, so the last check depends on the
    // window being hidden by then and not destroyed.
    TMenuWindow& w = *GetOpenMenuWindows()[0];
    EXPECT_EQ(w.GetBoundsRect().TopLeft(), (TPoint{bar.Left, bar.Bottom}));
    const TRect open = w.GetItemRect(1);
    Probe->MoveTo(w.GetLeft() + open.Left + 5, w.GetTop() + open.Top + open.Height() / 2);
    // Seeing the highlight on the screen proves that the pointer move was handled before the click
    // is sent.
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(w, {open.Left + 2, open.Top + 1}) == Rgb(clHighlight); }));
    Probe->Click(w.GetLeft() + open.Left + 5, w.GetTop() + open.Top + open.Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return ran == "&Open"; }));
    EXPECT_EQ(GetOpenMenu(), nullptr);
    EXPECT_FALSE(w.GetVisible());
}

TEST_F(SdlBackend, AMessageBoxTakesAClickOnItsButton)
{
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(form, {5, 5}) == Rgb(clBtnFace); }));
    // The message loop idles with a ticking source, so the probe can act while the box waits.
    int tick = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK);
    ASSERT_GE(tick, 0);
    // The second pair is the first expiry and the first pair the interval, both 20 milliseconds. A
    // zero first expiry would leave the timer disarmed.
    itimerspec every{{0, 20000000}, {0, 20000000}};
    timerfd_settime(tick, 0, &every, nullptr);
    // Reading the expiry count makes the descriptor unreadable again until the next tick; without
    // it the loop would find the source ready all the time.
    Application->AddEventSource(tick, [tick] {
        uint64_t n;
        (void)!read(tick, &n, sizeof n);
    });
    int rounds = 0;
    bool clicked = false;
    // MessageBox returns only after the box has closed, so the click has to come from inside its
    // message loop. Rounds count only while a form other than this one is active.
    Application->OnIdle = [&](TObject*) {
        TCustomForm* box = Screen->GetActiveForm();
        if (!box || box == &form)
            return;
        auto* no = dynamic_cast<TControl*>(box->FindComponent("No"));
        // Ending the box with IDCANCEL makes the comparison with IDNO fail, so a box that never
        // shows its button gives a failed test. If only the timer wakes the loop, 500 rounds take
        // about 10 seconds.
        if (++rounds > 500) // give up rather than hang
            box->ModalResult = IDCANCEL;
        else if (no && !clicked && ScreenPixel(*no, {2, 2}) == Rgb(clBtnFace)) {
            // The button's face was just seen on the screen, so the click has something to land
            // on. The flag keeps later rounds from clicking again.
            ClickOn(*no, {no->GetWidth() / 2, no->GetHeight() / 2});
            clicked = true;
        }
    };
    EXPECT_EQ(Application->MessageBox("Save the tiles?", "Tile editor", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    // The handler refers to local variables and must be gone before they are. The event source is
    // likewise removed before its descriptor is closed, so the loop never polls a closed number.
    Application->OnIdle = nullptr;
    Application->RemoveEventSource(tick);
    close(tick);
    EXPECT_TRUE(clicked);
    // The form must be usable again once the box is gone.
    EXPECT_TRUE(form.GetEnabled());
}

TEST_F(SdlBackend, AnEditTakesTypedTextAndSharesTheDesktopClipboard)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 220, 60);
    form.SetCaption("edit");
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 180, 21);
    form.Show();
    TPoint origin = form.ClientToScreen({0, 0});
    ASSERT_TRUE(PumpUntil([&] { return Probe->ReadPixel(origin.X + 10, origin.Y + 10) == ColorToPixel(clBtnShadow); }))
        << "the window never showed the edit's frame";

    Probe->Click(origin.X + 30, origin.Y + 20);
    // Keys follow the focus, so typing has to wait until the click has been handled.
    ASSERT_TRUE(PumpUntil([&] { return edit->Focused(); }));
    for (const char* key : {"h", "e", "y"})
        Probe->TypeKey(key);
    Probe->TypeChord({"Shift_L", "a"});
    ASSERT_TRUE(PumpUntil([&] { return edit->GetText() == "heyA"; })) << edit->GetText();

    // Copied onto the desktop's clipboard, where another program reads it.
    Probe->TypeChord({"Control_L", "a"});
    Probe->TypeChord({"Control_L", "c"});
    ASSERT_TRUE(PumpUntil([&] { return Clipboard().GetAsText() == "heyA"; }));
    // On X the owner of the clipboard answers each request itself, and here the owner is this very
    // process. The callback keeps its messages moving while the probe waits for the text.
    EXPECT_EQ(Probe->ReadClipboard([] { Application->ProcessMessages(); }), "heyA");

    // Pasted from another program's clipboard, its UTF-8 turned into 8-bit text.
    TClipboardOwner owner(Server->Display, "+ \xC3\xBC");
    ASSERT_TRUE(owner.Owns());
    // The text is still selected from the copy. End drops the selection and moves the caret behind
    // it, so the paste appends and does not replace heyA.
    Probe->TypeKey("End");
    Probe->TypeChord({"Control_L", "v"});
    EXPECT_TRUE(PumpUntil([&] { return edit->GetText() == "heyA+ \xFC"; })) << edit->GetText();
}
