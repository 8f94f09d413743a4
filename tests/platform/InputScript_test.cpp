/*
 * Plays a fixed run of clicks, drags, wheel turns and keys into a control through TInputScript and
 * compares what the control logged with a list written out by hand. TRecorder turns its mouse
 * overrides and its event handlers into lines of one log, so the order across mouse and keyboard
 * is checked too. The run is repeated on a form with a menu bar, where the expected client
 * coordinates stay the same.
 */
#include <platform/testing/Testing.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/InputScript.h>
#include <platform/ui/Menus.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Writes down the mouse and key handling it gets, in client pixels.
class TRecorder : public TCustomControl {
public:
    explicit TRecorder(TComponent* AOwner) : TCustomControl(AOwner)
    {
        OnMouseWheel = [this](TObject*, TShiftState, int32_t Delta, TPoint, bool& Handled) {
            Log.push_back("wheel " + std::to_string(Delta));
            Handled = true;
        };
        OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) { Log.push_back("key down " + std::to_string(Key)); };
        OnKeyUp = [this](TObject*, uint16_t& Key, TShiftState) { Log.push_back("key up " + std::to_string(Key)); };
        OnKeyPress = [this](TObject*, char& Key) { Log.push_back(std::string("char ") + Key); };
    }
    std::vector<std::string> Log;

protected:
    void MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y) override { Note("down", Button, X, Y); }
    void MouseUp(TMouseButton Button, TShiftState, int32_t X, int32_t Y) override { Note("up", Button, X, Y); }
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override
    {
        // Moves with neither the left nor the right button held are left out, so plain pointer
        // movement adds no lines to the log.
        if (Shift & (ssLeft | ssRight))
            Log.push_back("drag " + std::to_string(X) + "," + std::to_string(Y));
    }

private:
    void Note(const char* what, TMouseButton Button, int32_t X, int32_t Y)
    {
        Log.push_back(std::string(what) + " " + std::to_string(Button) + " " + std::to_string(X) + "," +
                      std::to_string(Y));
    }
};

// Also on a form with a menu bar, whose client area (and every control's place) starts below it.
TEST(InputScript, ReachesControlsAsABackendsInputWould)
{
    for (const bool withMenu : {false, true}) {
        SCOPED_TRACE(withMenu ? "with a menu bar" : "without a menu bar");
        auto form = platform::testing::CreateForm(200, 150);
        if (withMenu) {
            auto* menu = new TMainMenu(form.get());
            auto* item = new TMenuItem(menu);
            item->SetCaption("&File");
            menu->GetItems()->Add(item);
            form->SetMenu(menu);
        }
        auto* recorder = new TRecorder(form.get());
        recorder->SetParent(form.get());
        recorder->SetBounds(30, 20, 100, 80);
        // Keys go to the focused control, so without the focus the key lines would be missing from
        // the log.
        recorder->SetFocus();
        TInputScript script(*form);

        script.Click(*recorder, {5, 7}, mbRight);
        // Two steps split the way from 10,10 to 30,50 evenly: moves at 20,30 and 30,50, then the
        // release at 30,50.
        script.Drag(*recorder, {10, 10}, {30, 50}, 2);
        script.Wheel(*recorder, {1, 1}, -240);
        script.Key('A');
        script.MouseMove(*recorder, {-4, 90}, ssRight); // outside the control: it has no capture
        script.MouseMove(*recorder, {8, 9}, ssRight);
        // Type gives just a character, with no key down or up, whereas Key above gives the down
        // and the up with no character.
        script.Type('+');
        const std::vector<std::string> expected{
            "down 1 5,7", "up 1 5,7",    "down 0 10,10", "drag 20,30", "drag 30,50", "up 0 30,50",
            "wheel -240", "key down 65", "key up 65",    "drag 8,9",   "char +",
        };
        EXPECT_EQ(recorder->Log, expected);
    }
}

} // namespace
