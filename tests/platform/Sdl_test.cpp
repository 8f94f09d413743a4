// The SDL backend on a real X display: Xvfb is started on a free display number for each test.
#include <platform/sdl/XProbe.h>
#include <platform/ui/Application.h>
#include <platform/ui/Clipboard.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Edit.h>
#include <platform/ui/Form.h>

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

using namespace platform;

namespace {

// Under the leak checker: SDL loads Xlib and its extensions by hand and unloads them at exit, so
// what they keep for the life of the process shows up as leaks from unknown code, which no
// suppression can name. What is allocated while the backend runs is therefore not checked here;
// the platform's own leaks are checked by the headless tests.
struct TLeakCheckPause {
#if defined(__SANITIZE_ADDRESS__)
    TLeakCheckPause() { __lsan_disable(); }
    ~TLeakCheckPause() { __lsan_enable(); }
#endif
};

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        std::string candidate =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return "";
}

// Paints itself in one colour and turns to another when clicked.
class TSwatch : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    TColor Shade = clRed;
    std::string Pressed;
    std::string Typed; // key codes and characters, as "down 65 char a"

protected:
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

// Runs the loop until done() holds; false if it never did within a generous number of rounds.
bool PumpUntil(const std::function<bool()>& done)
{
    for (int round = 0; round < 500; ++round) {
        Application->ProcessMessages();
        if (done())
            return true;
        usleep(10000);
    }
    return false;
}

// Each test gets a virtual X server of its own and the SDL backend on it, stopped again (while
// the display still exists) when the test ends.
class SdlBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty())
            GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it); the SDL backend is not tested";
        Server = std::make_unique<TXvfb>(xvfb);
        ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
        setenv("DISPLAY", Server->Display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        Probe = std::make_unique<TXProbe>(Server->Display);
        ASSERT_TRUE(Probe->Connected());
        Application->SetBackendName("sdl");
        ASSERT_EQ(Application->GetBackend().GetName(), "sdl");
    }
    void TearDown() override
    {
        if (Application->HasBackend())
            Application->StopBackend();
    }

    TLeakCheckPause Pause;
    std::unique_ptr<TXvfb> Server;
    std::unique_ptr<TXProbe> Probe;
};

} // namespace

TEST_F(SdlBackend, ShowsAWindowThatTakesAClickAndShowsItsNewPixels)
{
    TXProbe& probe = *Probe;
    EXPECT_EQ(Application->GetBackend().GetScreenRect(), Rect(0, 0, 640, 480));
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 120);
    form.SetColor(clLime);
    form.SetCaption("swatch");
    auto* swatch = new TSwatch(&form);
    swatch->SetParent(&form);
    swatch->SetBounds(50, 20, 100, 60);
    form.Show();

    TPoint origin = form.ClientToScreen({0, 0});
    ASSERT_TRUE(PumpUntil([&] { return probe.ReadPixel(origin.X + 60, origin.Y + 30) == 0xFF0000; }))
        << "the window never showed its red swatch";
    EXPECT_EQ(probe.ReadPixel(origin.X + 10, origin.Y + 10), 0x00FF00u);

    probe.Click(origin.X + 57, origin.Y + 25);
    ASSERT_TRUE(PumpUntil([&] { return probe.ReadPixel(origin.X + 60, origin.Y + 30) == 0x0000FF; }))
        << "the click did not repaint the swatch";
    EXPECT_EQ(swatch->Pressed, "7,5");
    EXPECT_EQ(probe.ReadPixel(origin.X + 10, origin.Y + 10), 0x00FF00u);

    // Keys reach the focused control as key codes, and the text they type as characters.
    swatch->SetFocus();
    probe.TypeKey("a");
    probe.TypeKey("Return");
    EXPECT_TRUE(PumpUntil([&] { return swatch->Typed.find("down 13") != std::string::npos; })) << swatch->Typed;
    EXPECT_EQ(swatch->Typed, "down 65 char a down 13 char \r");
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
    ASSERT_TRUE(PumpUntil([&] { return edit->Focused(); }));
    for (const char* key : {"h", "e", "y"})
        Probe->TypeKey(key);
    Probe->TypeChord({"Shift_L", "a"});
    ASSERT_TRUE(PumpUntil([&] { return edit->GetText() == "heyA"; })) << edit->GetText();

    // Copied onto the desktop's clipboard, where another program reads it.
    Probe->TypeChord({"Control_L", "a"});
    Probe->TypeChord({"Control_L", "c"});
    ASSERT_TRUE(PumpUntil([&] { return Clipboard().GetAsText() == "heyA"; }));
    EXPECT_EQ(Probe->ReadClipboard([] { Application->ProcessMessages(); }), "heyA");

    // Pasted from another program's clipboard, its UTF-8 turned into 8-bit text.
    TClipboardOwner owner(Server->Display, "+ \xC3\xBC");
    ASSERT_TRUE(owner.Owns());
    Probe->TypeKey("End");
    Probe->TypeChord({"Control_L", "v"});
    EXPECT_TRUE(PumpUntil([&] { return edit->GetText() == "heyA+ \xFC"; })) << edit->GetText();
}
