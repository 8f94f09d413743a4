/*
 * Drives a TEdit through simulated keys, mouse actions, property calls and messages, then checks
 * its text, selection, scroll position, notifications and painted pixels. Most tests work on a
 * TEditScene, which builds a form, focuses the edit under test and records its changes; Press
 * sends strokes through the form. Expected positions are computed from text measured in the edit's
 * own font, so few tests depend on its exact metrics. Table-driven tests mostly build a new scene
 * for each case, but the clipboard outlives a scene and is therefore filled before the keys that
 * use it. Pixels are read only after the message queue has been pumped, because painting has to
 * happen first.
 */
#include <platform/graphics/Bitmap.h>
#include <platform/graphics/Text.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Clipboard.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Edit.h>
#include <platform/ui/MessagePointer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// One key as the keyboard sends it: its code, the modifiers held and the character it types.
struct TStroke {
    uint16_t Key;
    TShiftState Shift = 0;
    char Char = 0;
};

// Clearing bit 0x20 turns a letter into its virtual-key code, which is the capital: 'b' (0x62)
// gives 0x42. Other characters get key code 0 and arrive by their character alone. A capital is
// sent without ssShift.
TStroke Ch(char c)
{
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return {static_cast<uint16_t>(letter ? (c & ~0x20) : 0), 0, c};
}
// Backspace acts both as a key and as a character, so it raises a key-down and a key-press event,
// while Del types nothing.
const TStroke Backspace{VK_BACK, 0, '\b'};
const TStroke Del{VK_DELETE};
// Char stays 0, so a shortcut built here has to be recognised by its key code and modifier.
TStroke Ctrl(uint16_t key) { return {key, ssCtrl}; }
TStroke ShiftKey(uint16_t key) { return {key, ssShift}; }

// An edit with a second edit below it (so that keys the edit should keep would otherwise move
// the focus), the text of every OnChange, and the WM_COMMAND notifications its parent receives.
struct TEditScene {
    class TParent : public TCustomControl {
    public:
        using TCustomControl::TCustomControl;
        // Holds copies taken before the inherited Dispatch runs, so they show each message as it
        // arrived.
        std::vector<TMessage> Commands;
        void Dispatch(TMessage& m) override
        {
            if (m.Msg == WM_COMMAND)
                Commands.push_back(m);
            TCustomControl::Dispatch(m);
        }
    };

    // The form must be declared before the controls, because their initialisers pass Form.get()
    // and members are initialised in order of declaration.
    std::unique_ptr<TForm> Form = pt::CreateForm(260, 120);
    TParent* Parent = new TParent(Form.get());
    TEdit* Edit = new TEdit(Form.get());
    TEdit* Next = new TEdit(Form.get());
    std::vector<std::string> Changes;

    // The text is set before OnChange is assigned, so Changes starts empty. The parent may already
    // have been notified by then, which is why Commands is cleared at the end, after pumping.
    // Focusing by code selects the whole text, so a test that needs another selection must set it.
    explicit TEditScene(const std::string& text = "", int32_t width = 121)
    {
        Parent->SetParent(Form.get());
        Parent->SetBounds(0, 0, 260, 80);
        Edit->SetParent(Parent);
        Edit->SetBounds(10, 10, width, 21);
        Next->SetParent(Parent);
        Next->SetBounds(10, 45, 121, 21);
        Edit->SetText(text);
        Edit->SetFocus();
        // The handler captures this, so a scene must stay at the address where it was built.
        Edit->OnChange = [this](TObject*) { Changes.push_back(Edit->GetText()); };
        pt::PumpUntilIdle();
        Parent->Commands.clear();
    }
    // The cast keeps a character above 0x7F from turning negative where char is signed.
    void Press(const TStroke& s) { pt::Key(*Form, s.Key, s.Shift, static_cast<uint8_t>(s.Char)); }
    void Press(const std::vector<TStroke>& strokes)
    {
        for (const TStroke& s : strokes)
            Press(s);
    }
    // Width of text in the edit's font.
    int32_t Width(const std::string& text) const
    {
        // Measures on a separate bitmap with a copy of the edit's font, so the edit's own drawing
        // state is not touched. The font is read on each call, so a later font change is followed.
        TBitmap b;
        b.GetCanvas().Font.Assign(Edit->GetFont());
        return b.GetCanvas().TextWidth(text);
    }
    int32_t LineHeight() const
    {
        TBitmap b;
        b.GetCanvas().Font.Assign(Edit->GetFont());
        return b.GetCanvas().TextHeight("Ag");
    }
    // The client x of the boundary before character i, as the text is scrolled now.
    int32_t X(int32_t i) const
    {
        // Measures the whole prefix rather than adding up single characters. With the default left
        // edge of 3 and no scrolling, X(0) is 3 and X(2) is 3 plus the width of the first two
        // characters. After scrolling the result can lie outside the visible area.
        return Edit->GetFormatRect().Left - Edit->GetScrollPos() + Width(Edit->GetText().substr(0, i));
    }
    // Row 10 lies inside the 21 pixel high edit. A dx of 1 or -1 puts the point clearly on one
    // side of the boundary.
    TPoint At(int32_t i, int32_t dx = 0) const { return {X(i) + dx, 10}; }
    TColor Pixel(int32_t x, int32_t y) const { return pt::PixelAt(*Edit, x, y); }
};

struct TSelection {
    int32_t Start;
    int32_t Length;
    friend bool operator==(const TSelection&, const TSelection&) = default;
};

// Lets a failed EXPECT_EQ print the selection as (start, length).
std::ostream& operator<<(std::ostream& os, const TSelection& s)
{
    return os << "(" << s.Start << ", " << s.Length << ")";
}

// Start is the lower end whichever way the selection was made: two shift and left strokes from 3
// give (1, 2).
TSelection SelectionOf(const TEdit& e) { return {e.GetSelStart(), e.GetSelLength()}; }

} // namespace

TEST(TEdit, KeysEditMoveAndSelect)
{
    // Each case gives the state before the keys and the state wanted after them.
    struct Case {
        const char* Name;
        std::string Text;
        TSelection Before;
        std::vector<TStroke> Keys;
        std::string Want;
        TSelection After;
        // Number of OnChange calls. A 0 demands that a key without effect also stays silent, which
        // comparing the text alone would not show.
        size_t Changes;
        bool ReadOnly = false;
        // 0 means no limit. With 3 and the text "ab", the stroke 'c' still fits and 'd' is
        // dropped, so there is one change, not two.
        int32_t MaxLength = 0;
    };
    const Case cases[] = {
        {"a character goes in at the caret", "ac", {1, 0}, {Ch('b')}, "abc", {2, 0}, 1},
        {"a character replaces the selection", "abcd", {1, 2}, {Ch('X')}, "aXd", {2, 0}, 1},
        {"backspace deletes before the caret", "abc", {3, 0}, {Backspace}, "ab", {2, 0}, 1},
        {"backspace deletes the selection", "abcd", {1, 2}, {Backspace}, "ad", {1, 0}, 1},
        {"backspace at the start changes nothing", "abc", {0, 0}, {Backspace}, "abc", {0, 0}, 0},
        {"delete removes after the caret", "abc", {0, 0}, {Del}, "bc", {0, 0}, 1},
        {"delete at the end changes nothing", "abc", {3, 0}, {Del}, "abc", {3, 0}, 0},
        {"shift and arrows extend the selection",
         "abcd",
         {1, 0},
         {ShiftKey(VK_RIGHT), ShiftKey(VK_RIGHT)},
         "abcd",
         {1, 2},
         0},
        {"shift and left extends backwards", "abcd", {3, 0}, {ShiftKey(VK_LEFT), ShiftKey(VK_LEFT)}, "abcd", {1, 2}, 0},
        {"left ends a selection at its start", "abcd", {1, 2}, {{VK_LEFT}}, "abcd", {1, 0}, 0},
        {"right ends a selection at its end", "abcd", {1, 2}, {{VK_RIGHT}}, "abcd", {3, 0}, 0},
        {"home, then shift and end select all", "abc", {1, 0}, {{VK_HOME}, ShiftKey(VK_END)}, "abc", {0, 3}, 0},
        {"ctrl and A select all", "abc", {1, 0}, {Ctrl('A')}, "abc", {0, 3}, 0},
        {"ctrl and right go to the next word", "one two", {0, 0}, {Ctrl(VK_RIGHT)}, "one two", {4, 0}, 0},
        {"ctrl and right stop at the end", "one two", {4, 0}, {Ctrl(VK_RIGHT), Ctrl(VK_RIGHT)}, "one two", {7, 0}, 0},
        {"ctrl and left go to the word's start", "one two", {7, 0}, {Ctrl(VK_LEFT)}, "one two", {4, 0}, 0},
        {"ctrl, shift and left select a word", "one two", {7, 0}, {{VK_LEFT, ssCtrl | ssShift}}, "one two", {4, 3}, 0},
        {"down and up move as right and left", "abc", {1, 0}, {{VK_DOWN}, {VK_DOWN}, {VK_UP}}, "abc", {2, 0}, 0},
        {"arrows stop at the ends", "ab", {0, 0}, {{VK_LEFT}, {VK_END}, {VK_RIGHT}}, "ab", {2, 0}, 0},
        {"control characters type nothing", "ab", {1, 0}, {{VK_RETURN, 0, '\r'}, {VK_ESCAPE, 0, 27}}, "ab", {1, 0}, 0},
        {"a read-only text refuses typing, deleting, cutting and pasting",
         "abc",
         {1, 1},
         {Ch('x'), Backspace, Del, Ctrl('X'), Ctrl('V'), ShiftKey(VK_DELETE), ShiftKey(VK_INSERT)},
         "abc",
         {1, 1},
         0,
         true},
        {"a read-only text still moves the caret", "abc", {0, 0}, {{VK_RIGHT}}, "abc", {1, 0}, 0, true},
        {"no characters beyond MaxLength", "ab", {2, 0}, {Ch('c'), Ch('d')}, "abc", {3, 0}, 1, false, 3},
        {"at MaxLength a selection can still be typed over", "abc", {0, 1}, {Ch('x')}, "xbc", {1, 0}, 1, false, 3},
    };
    for (const Case& c : cases) {
        TEditScene s(c.Text);
        pt::TSnapshotOnFailure snapshot(*s.Form);
        // Gives the read-only case something to paste: if ctrl and V got through, the text would
        // visibly change.
        Clipboard().SetAsText("pasted");
        s.Edit->SetReadOnly(c.ReadOnly);
        s.Edit->SetMaxLength(c.MaxLength);
        // The start has to be set before the length: setting it drops the current selection, and
        // the length is then cut to what remains after that start.
        s.Edit->SetSelStart(c.Before.Start);
        s.Edit->SetSelLength(c.Before.Length);
        s.Press(c.Keys);
        EXPECT_EQ(s.Edit->GetText(), c.Want) << c.Name;
        EXPECT_EQ(SelectionOf(*s.Edit), c.After) << c.Name;
        EXPECT_EQ(s.Changes.size(), c.Changes) << c.Name;
        EXPECT_TRUE(s.Edit->Focused()) << c.Name;
    }
}

TEST(TEdit, ClipboardKeysCopyCutAndPaste)
{
    struct Case {
        const char* Name;
        std::string Text;
        TSelection Before;
        TStroke Key;
        std::string Pasted; // on the clipboard before the key
        std::string Want;
        std::string Clipboard; // after the key
        // With a limit of 4 and two characters present there is room for two more, so "XYZ" goes
        // in as "XY" and "ab" becomes "aXYb". The clipboard keeps its full text.
        int32_t MaxLength = 0;
    };
    const Case cases[] = {
        {"ctrl and C copy", "hello", {1, 3}, Ctrl('C'), "old", "hello", "ell"},
        {"ctrl and insert copy", "hello", {1, 3}, Ctrl(VK_INSERT), "old", "hello", "ell"},
        {"copying nothing keeps the clipboard", "hello", {2, 0}, Ctrl('C'), "old", "hello", "old"},
        {"ctrl and X cut", "hello", {1, 3}, Ctrl('X'), "old", "ho", "ell"},
        {"shift and delete cut", "hello", {1, 3}, ShiftKey(VK_DELETE), "old", "ho", "ell"},
        {"ctrl and V paste at the caret", "ab", {1, 0}, Ctrl('V'), "XY", "aXYb", "XY"},
        {"shift and insert paste over the selection", "abcd", {1, 2}, ShiftKey(VK_INSERT), "XY", "aXYd", "XY"},
        {"pasting stops at the first line break", "ab", {2, 0}, Ctrl('V'), "one\r\ntwo", "abone", "one\r\ntwo"},
        {"pasting keeps to MaxLength", "ab", {1, 0}, Ctrl('V'), "XYZ", "aXYb", "XYZ", 4},
    };
    for (const Case& c : cases) {
        TEditScene s(c.Text);
        s.Edit->SetMaxLength(c.MaxLength);
        s.Edit->SetSelStart(c.Before.Start);
        s.Edit->SetSelLength(c.Before.Length);
        // Set for every case, since the previous one may have left its own copy there.
        Clipboard().SetAsText(c.Pasted);
        s.Press(c.Key);
        EXPECT_EQ(s.Edit->GetText(), c.Want) << c.Name;
        EXPECT_EQ(Clipboard().GetAsText(), c.Clipboard) << c.Name;
    }
}

// The log pins the order down, press, up for each stroke. Left types no character and so has no
// press entry, and a key zeroed in OnKeyDown still raises OnKeyUp with its code.
TEST(TEdit, KeyEventsComeFirstAndCanTakeTheKey)
{
    TEditScene s("ab");
    s.Edit->SetSelStart(2);
    std::vector<std::string> log;
    s.Edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        log.push_back("down " + std::to_string(key));
        // Zeroing the key takes it from the edit, so the caret stays at 2. If Left got through,
        // the caret would be at 1 and the final text would be "aDb" instead of "abD".
        if (key == VK_LEFT)
            key = 0;
    };
    s.Edit->OnKeyUp = [&](TObject*, uint16_t& key, TShiftState) { log.push_back("up " + std::to_string(key)); };
    s.Edit->OnKeyPress = [&](TObject*, char& key) {
        log.push_back(std::string("press ") + key);
        // A zeroed character is not inserted. It also falls outside the range tested next, so it
        // stays zero.
        if (key == 'x')
            key = 0;
        // The edit inserts the character as the handler leaves it: 'c' goes in as 'C', which
        // Backspace then removes, and 'd' goes in as 'D'.
        if (key >= 'a' && key <= 'z')
            key = static_cast<char>(key - 'a' + 'A');
    };
    s.Press({{VK_LEFT}, Ch('x'), Ch('c'), Backspace, Ch('d')});
    EXPECT_EQ(s.Edit->GetText(), "abD");
    EXPECT_EQ(log, (std::vector<std::string>{"down 37", "up 37", "down 88", "press x", "up 88", "down 67", "press c",
                                             "up 67", "down 8", "press \b", "up 8", "down 68", "press d", "up 68"}));
}

TEST(TEdit, TextInputArrivesAsCharacters)
{
    TEditScene s;
    // Two of the seven characters are single bytes above 0x7F, which must not be lost or altered
    // on the way. The second hex escape ends before the t, because t is not a hex digit.
    pt::TypeText(*s.Form, "Gr\xFC\xDFt 1");
    EXPECT_EQ(s.Edit->GetText(), "Gr\xFC\xDFt 1");
    EXPECT_EQ(s.Edit->GetSelStart(), 7);
    // One change for each character typed, not one for the whole string.
    EXPECT_EQ(s.Changes.size(), 7u);
}

TEST(TEdit, MouseClicksDragsAndDoubleClicksSelect)
{
    struct Case {
        const char* Name;
        // The actions receive the scene because their coordinates depend on its font and scroll
        // position, which are known only once it exists.
        std::function<void(TEditScene&)> Do;
        TSelection Want;
    };
    const Case cases[] = {
        {"a click just right of a boundary puts the caret there",
         [](TEditScene& s) { pt::Click(*s.Edit, s.At(2, 1)); },
         {2, 0}},
        {"a click just left of a boundary puts the caret there",
         [](TEditScene& s) { pt::Click(*s.Edit, s.At(2, -1)); },
         {2, 0}},
        {"a click beyond the text goes to its end",
         [](TEditScene& s) {
             pt::Click(*s.Edit, {110, 10});
         },
         {11, 0}},
        {"a click on the frame goes to the start",
         [](TEditScene& s) {
             // Column 1 is left of the formatting rectangle, which starts at 3, so the nearest
             // boundary is that before the first character.
             pt::Click(*s.Edit, {1, 10});
         },
         {0, 0}},
        {"dragging right selects", [](TEditScene& s) { pt::Drag(*s.Edit, s.At(1, 1), s.At(4, -1)); }, {1, 3}},
        {"dragging left selects", [](TEditScene& s) { pt::Drag(*s.Edit, s.At(4, -1), s.At(1, 1)); }, {1, 3}},
        {"shift and a click extend from the caret",
         [](TEditScene& s) {
             pt::Click(*s.Edit, s.At(2, 1));
             // The first click leaves the anchor at 2. The shifted click moves only the caret, to
             // 5, which selects three characters.
             pt::Click(*s.Edit, s.At(5, 1), mbLeft, ssShift);
         },
         {2, 3}},
        {"a double click selects a word", [](TEditScene& s) { pt::DoubleClick(*s.Edit, s.At(7, 1)); }, {5, 6}},
        {"a double click on the first word", [](TEditScene& s) { pt::DoubleClick(*s.Edit, s.At(0, 1)); }, {0, 4}},
        {"a double click on a blank selects the blanks",
         [](TEditScene& s) { pt::DoubleClick(*s.Edit, s.At(4, 1)); },
         {4, 1}},
    };
    for (const Case& c : cases) {
        TEditScene s("momo wombat"); // wide letters: a pixel beside a boundary is nearest to it
        s.Next->SetFocus(); // the click must bring the focus, and without selecting everything
        c.Do(s);
        EXPECT_EQ(SelectionOf(*s.Edit), c.Want) << c.Name;
        EXPECT_TRUE(s.Edit->Focused()) << c.Name;
        EXPECT_TRUE(s.Changes.empty()) << c.Name;
    }
}

TEST(TEdit, TheTextScrollsToKeepTheCaretInView)
{
    const std::string text = "the quick brown fox jumps";
    TEditScene s(text, 60);
    const TRect area = s.Edit->GetFormatRect();
    // If the text fitted, nothing would have to scroll and the checks below would prove little.
    ASSERT_LT(area.Width(), s.Width(text));

    s.Press(TStroke{VK_END});
    // The caret takes one column, right after the text. The area is 60 - 6 = 54 pixels wide and
    // its last column is 53, so the text must move left by its width less 53.
    EXPECT_EQ(s.Edit->GetScrollPos(), s.Width(text) - (area.Width() - 1));
    EXPECT_EQ(s.X(25), area.Right - 1); // the caret's column is the last visible one
    s.Press(TStroke{VK_HOME});
    EXPECT_EQ(s.Edit->GetScrollPos(), 0);

    // Dragging past the right edge selects on and scrolls.
    const int32_t visible = s.Edit->PositionAt(area.Right - 1);
    pt::Drag(*s.Edit, s.At(0, 1), {area.Right + 40, 10}, 8);
    EXPECT_GT(s.Edit->GetScrollPos(), 0);
    // The drag starts at character 0, so the selected length is the caret's index. It must pass
    // the index that was at the right edge before scrolling.
    EXPECT_GT(s.Edit->GetSelLength(), visible);

    // Text that gets shorter comes back into view.
    s.Press({Ctrl('A'), Backspace});
    EXPECT_EQ(s.Edit->GetScrollPos(), 0);
    pt::TypeText(*s.Form, text);
    EXPECT_EQ(s.X(25), area.Right - 1);
    s.Edit->SetText("short");
    EXPECT_EQ(s.Edit->GetScrollPos(), 0);
}

// Follows one edit through a chain of calls, each depending on the text and caret left by the one
// before, so the order matters.
TEST(TEdit, ProgrammaticChangesRaiseOnChangeAndKeepToMaxLength)
{
    TEditScene s("start");
    s.Edit->SetSelStart(3);
    s.Edit->SetText("start");
    EXPECT_TRUE(s.Changes.empty()) << "the same text is no change";
    EXPECT_EQ(s.Edit->GetSelStart(), 3);

    s.Edit->SetText("other");
    // A real change of the text puts the caret back at the start, unlike the call above with the
    // same text.
    EXPECT_EQ(s.Edit->GetSelStart(), 0);
    s.Edit->SetMaxLength(4); // cuts the text at once
    s.Edit->SetText("much too long");
    s.Edit->SetSelStart(1);
    // "much" already fills the limit of 4 and nothing is selected, so nothing goes in and no
    // change is raised.
    s.Edit->SetSelText("XYZ"); // room for nothing
    s.Edit->SetSelLength(2);
    // Replaces the selected "uc", giving "mQh" with the caret at 2, which is where the "R" then
    // goes in.
    s.Edit->SetSelText("Q");
    s.Edit->SetReadOnly(true);
    s.Edit->SetSelText("R"); // code may change a read-only text
    s.Edit->Clear();
    EXPECT_EQ(s.Changes, (std::vector<std::string>{"other", "othe", "much", "mQh", "mQRh", ""}));

    // Each change is also told to the parent as WM_COMMAND with EN_CHANGE and the edit's handle.
    ASSERT_EQ(s.Parent->Commands.size(), s.Changes.size());
    for (const TMessage& m : s.Parent->Commands) {
        // The high word carries the notification code 0x0300 and the low word the control's
        // identifier, here 0.
        EXPECT_EQ(m.WParam, 0x03000000u);
        EXPECT_EQ(m.LParam, s.Edit->GetHandle());
    }
}

TEST(TEdit, SelectionPositionsAreClampedIntoTheText)
{
    struct Case {
        int32_t Start, Length;
        TSelection Want;
    };
    // The start is clamped first, then the length against what is left: start 3 with length 9
    // gives 5 - 3 = 2. A negative start becomes 0 without shortening the length, and a negative
    // length becomes 0.
    const Case cases[] = {
        {2, 2, {2, 2}}, {-3, 2, {0, 2}}, {9, 1, {5, 0}}, {3, 9, {3, 2}}, {1, -4, {1, 0}},
    };
    // One scene serves all cases, so each also shows that setting the start discards the selection
    // left by the case before.
    TEditScene s("abcde");
    for (const Case& c : cases) {
        s.Edit->SetSelStart(c.Start);
        s.Edit->SetSelLength(c.Length);
        EXPECT_EQ(SelectionOf(*s.Edit), c.Want) << c.Start << ", " << c.Length;
    }
    EXPECT_EQ(s.Edit->GetSelText(), "");
    s.Edit->SetSelStart(1);
    s.Edit->SetSelLength(3);
    EXPECT_EQ(s.Edit->GetSelText(), "bcd");
}

// A change handler that writes the text again, guarded by Tag, as a digits-only filter does.
TEST(TEdit, AnOnChangeHandlerMaySetTheTextAgain)
{
    TEditScene s("123");
    int32_t calls = 0;
    // Replaces the scene's own handler, so Changes records nothing in this test.
    s.Edit->OnChange = [&](TObject*) {
        ++calls;
        // This branch is reached when SetText below raises OnChange from inside the handler.
        // Returning here ends the recursion.
        if (s.Edit->Tag != 0) {
            s.Edit->Tag = 0;
            return;
        }
        s.Edit->Tag = 1;
        std::string digits;
        for (char c : s.Edit->GetText())
            if (c >= '0' && c <= '9')
                digits += c;
        const bool removed = digits != s.Edit->GetText();
        // Must be read before SetText, which moves the caret to 0. Typing 'a' at 2 gives "12a3"
        // with the caret at 3, and one less is where it belongs once the letter is gone.
        const int32_t caret = s.Edit->GetSelStart() - 1;
        s.Edit->SetText(digits);
        if (removed)
            s.Edit->SetSelStart(caret);
        // Needed when the text was already all digits: SetText then raises no nested call that
        // would reset Tag, and the next real change would be skipped as nested.
        s.Edit->Tag = 0;
    };
    s.Edit->SetSelStart(2);
    s.Press(Ch('a'));
    EXPECT_EQ(s.Edit->GetText(), "123");
    EXPECT_EQ(s.Edit->GetSelStart(), 2);
    // One call for the typed letter and one nested call for writing the digits back. The '4' later
    // adds just one.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s.Edit->Tag, 0);
    s.Press(Ch('4'));
    EXPECT_EQ(s.Edit->GetText(), "1243");
    EXPECT_EQ(s.Edit->GetSelStart(), 3) << "writing back the same text is no change and keeps the caret";
    EXPECT_EQ(calls, 3);
}

TEST(TEdit, FocusByTheKeyboardSelectsAll)
{
    TEditScene s("abc");
    s.Next->SetText("next");
    s.Press(TStroke{VK_TAB});
    EXPECT_TRUE(s.Next->Focused());
    EXPECT_EQ(SelectionOf(*s.Next), (TSelection{0, 4}));
    // Without AutoSelect, coming back by keyboard must leave the selection as it was set while the
    // edit had no focus.
    s.Edit->AutoSelect = false;
    s.Edit->SetSelStart(1);
    s.Press({ShiftKey(VK_TAB)});
    EXPECT_TRUE(s.Edit->Focused());
    EXPECT_EQ(SelectionOf(*s.Edit), (TSelection{1, 0}));
}

TEST(TEdit, AutoSizeFollowsTheFont)
{
    TEditScene s;
    // The 6 pixels are three above and three below the line, matching the inset of the formatting
    // rectangle. Without a border, one above and one below remain.
    EXPECT_EQ(TEdit(nullptr).GetHeight(), s.LineHeight() + 6);
    s.Edit->GetFont().SetSize(10);
    EXPECT_EQ(s.Edit->GetHeight(), s.LineHeight() + 6);
    s.Edit->GetFont().SetSize(14);
    EXPECT_EQ(s.Edit->GetHeight(), s.LineHeight() + 6);
    s.Edit->SetBorderStyle(bsNone);
    EXPECT_EQ(s.Edit->GetHeight(), s.LineHeight() + 2);
    s.Edit->SetAutoSize(false);
    // With automatic sizing off, a set height must survive the font change that follows.
    s.Edit->SetHeight(40);
    s.Edit->GetFont().SetSize(8);
    EXPECT_EQ(s.Edit->GetHeight(), 40);
}

TEST(TEdit, PaintsTheSunkenFrameTheTextTheSelectionAndTheCaret)
{
    TEditScene s("ab");
    pt::TSnapshotOnFailure snapshot(*s.Form);
    const int32_t w = s.Edit->GetWidth(), h = s.Edit->GetHeight();
    const TRect area = s.Edit->GetFormatRect();
    EXPECT_EQ(area, Rect(3, 3, w - 3, h - 3));
    struct Spot {
        int32_t X, Y;
        TColor Want;
    };
    // The points check the outer and inner line at the top left, the outer and inner line at the
    // bottom right, and the last pixel inside the formatting rectangle, which shows the plain
    // background.
    for (const Spot& p : {Spot{0, 0, clBtnShadow}, Spot{5, 1, cl3DDkShadow}, Spot{w - 1, h - 1, clBtnHighlight},
                          Spot{w - 2, 5, cl3DLight}, Spot{w - 4, h - 4, clWindow}})
        EXPECT_EQ(s.Pixel(p.X, p.Y), ColorToRGB(p.Want)) << p.X << "," << p.Y;

    // Focused, all of "ab" is selected (the focus came by code) and the caret is at its end.
    auto count = [&](int32_t x0, int32_t x1, TColor c) {
        int32_t n = 0;
        for (int32_t y = area.Top; y < area.Top + s.LineHeight(); ++y)
            for (int32_t x = x0; x < x1; ++x)
                n += s.Pixel(x, y) == ColorToRGB(c);
        return n;
    };
    const int32_t end = s.X(2);
    EXPECT_GT(count(area.Left, end, clHighlight), 0);
    EXPECT_GT(count(area.Left, end, clHighlightText), 0);
    // Exactly one line height of matching pixels means an unbroken caret one column wide. The
    // selected text left of it is drawn in another colour.
    EXPECT_EQ(count(end, end + 1, clWindowText), s.LineHeight()) << "the caret";

    s.Next->SetFocus(); // the selection hides and the caret goes
    pt::PumpUntilIdle();
    EXPECT_EQ(count(area.Left, end + 1, clHighlight), 0);
    EXPECT_EQ(count(end, end + 1, clWindowText), 0);
    EXPECT_GT(count(area.Left, end, clWindowText), 0);

    s.Edit->HideSelection = false;
    // The test asks for the repaint itself here, so it relies on no automatic redraw when
    // HideSelection changes.
    s.Edit->Invalidate();
    pt::PumpUntilIdle();
    EXPECT_GT(count(area.Left, end, clHighlight), 0);

    s.Edit->SetEnabled(false); // grey text on the button face, no selection
    pt::PumpUntilIdle();
    EXPECT_EQ(s.Pixel(w - 4, h - 4), ColorToRGB(clBtnFace));
    EXPECT_GT(count(area.Left, end, clGrayText), 0);
    EXPECT_EQ(count(area.Left, end, clWindowText), 0);
}

TEST(TEdit, TheFormattingRectangleComesFromEM_SETRECTNP)
{
    TEditScene s("ab");
    pt::TSnapshotOnFailure snapshot(*s.Form);
    // Takes the focus away so that neither the caret nor a selection adds to the pixels searched
    // below.
    s.Next->SetFocus();
    const TRect r = Rect(30, 4, 100, 16);
    {
        // The token stands for the pointer in the message parameter. Its object ends with this
        // block, yet the rectangle must still be in force afterwards, so the edit has to take it
        // over while Perform runs.
        TMessagePointer p(&r);
        s.Edit->Perform(EM_SETRECTNP, 0, p.GetToken());
    }
    EXPECT_EQ(s.Edit->GetFormatRect(), r);
    // EM_SETRECTNP changes the rectangle without repainting, so the repaint is requested here.
    s.Edit->Invalidate();
    pt::PumpUntilIdle();
    auto inkBetween = [&](int32_t x0, int32_t x1) {
        // Leaves out the two frame rows at top and bottom; the first search also starts at column
        // 2, past the frame on the left.
        for (int32_t y = 2; y < s.Edit->GetHeight() - 2; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (s.Pixel(x, y) == ColorToRGB(clWindowText))
                    return true;
        return false;
    };
    EXPECT_FALSE(inkBetween(2, 30));
    EXPECT_TRUE(inkBetween(30, 30 + s.Width("ab")));
    pt::Click(*s.Edit, {30 + s.Width("a") + 1, 8});
    EXPECT_EQ(s.Edit->GetSelStart(), 1);

    // EM_SCROLLCARET brings the caret into view in a narrow rectangle.
    const TRect narrow = Rect(30, 4, 34, 16);
    TMessagePointer p(&narrow);
    s.Edit->Perform(EM_SETRECTNP, 0, p.GetToken());
    s.Edit->SetSelStart(2);
    s.Edit->Perform(EM_SCROLLCARET);
    // The rectangle is 34 - 30 = 4 pixels wide, so the caret must end up in column 3, its last
    // one.
    EXPECT_EQ(s.Edit->GetScrollPos(), s.Width("ab") - 3);

    // A token that stands for no rectangle, and a size change, put back the default.
    s.Edit->Perform(EM_SETRECTNP, 0, p.GetToken() + 1000);
    EXPECT_EQ(s.Edit->GetFormatRect(), Rect(3, 3, s.Edit->GetWidth() - 3, s.Edit->GetHeight() - 3));
    // Sets the narrow rectangle again first, so that the default found after SetWidth can only
    // come from the size change: 90 - 3 = 87.
    s.Edit->Perform(EM_SETRECTNP, 0, p.GetToken());
    s.Edit->SetWidth(90);
    EXPECT_EQ(s.Edit->GetFormatRect(), Rect(3, 3, 87, s.Edit->GetHeight() - 3));
}

TEST(TEdit, APaintWindowOverrideDrawsBesideTheInheritedText)
{
    struct TButtonEdit : public TEdit {
        using TEdit::TEdit;
        TColor Face = clRed;
        void PaintWindow(TCanvas& canvas) override
        {
            const TRect button = Rect(GetWidth() - 10, 0, GetWidth(), GetHeight());
            canvas.Brush.Color = Face;
            canvas.FillRect(button);
            // Has to follow the fill, which would otherwise be clipped as well. From here on the
            // inherited painting cannot draw over the button.
            canvas.ExcludeClipRect(button);
            TEdit::PaintWindow(canvas);
            EXPECT_EQ(canvas.Brush.Color, Face) << "the inherited painting restores the canvas";
        }
    };
    auto form = pt::CreateForm(200, 60);
    auto* edit = new TButtonEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 80, 21);
    edit->SetText("text");
    pt::PumpUntilIdle();
    // Column 75 is within the button, which covers columns 70 to 79 of the 80 pixel wide edit. The
    // next check shows that the inherited frame was drawn too.
    EXPECT_EQ(pt::PixelAt(*edit, 75, 10), clRed);
    EXPECT_EQ(pt::PixelAt(*edit, 0, 0), ColorToRGB(clBtnShadow));
    // The next paint may draw where the last one excluded.
    edit->Face = clBlue;
    edit->Invalidate();
    pt::PumpUntilIdle();
    EXPECT_EQ(pt::PixelAt(*edit, 75, 10), clBlue);
}

TEST(TEdit, ExtremeInputsStayWithinBounds)
{
    TEditScene s;
    s.Edit->SetMaxLength(-5);
    EXPECT_EQ(s.Edit->GetMaxLength(), 0);
    const std::string text(100000, 'w');
    s.Edit->SetText(text);
    s.Press(TStroke{VK_END});
    EXPECT_EQ(s.Edit->GetSelStart(), 100000);
    EXPECT_EQ(s.Edit->GetScrollPos(), s.Width(text) - (s.Edit->GetFormatRect().Width() - 1));
    EXPECT_EQ(s.Edit->PositionAt(-1000000), 0);
    EXPECT_EQ(s.Edit->PositionAt(1000000), 100000);
    // The explicit length is needed, since building the string from the literal alone would stop
    // at the zero byte.
    s.Edit->SetText(std::string("a\0b", 3)); // a zero byte is a character like any other here
    EXPECT_EQ(s.Edit->GetText().size(), 3u);
    // Right is less than left and bottom less than top, so the width and height are negative.
    // Scrolling, typing and clicking must cope with that and still insert exactly the one typed
    // character.
    const TRect inverted = Rect(50, 15, 10, 2);
    TMessagePointer p(&inverted);
    s.Edit->Perform(EM_SETRECTNP, 0, p.GetToken());
    s.Edit->Perform(EM_SCROLLCARET);
    pt::TypeText(*s.Form, "x");
    pt::Click(*s.Edit, {5, 5});
    EXPECT_EQ(s.Edit->GetText().size(), 4u);
}
