// The SDL backend on a real X display: Xvfb is started on a free display number for this test.
#include <platform/sdl/XProbe.h>
#include <platform/ui/Application.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Form.h>

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <csignal>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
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

// A virtual X server on the first free display; Xvfb picks the number and reports it.
class TXvfb {
public:
    explicit TXvfb(const std::string& program)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        Pid = fork();
        if (Pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execl(program.c_str(), program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        // Startup takes well under a second; the limit only keeps a broken server from hanging us.
        while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            Display = ":" + number;
    }
    ~TXvfb()
    {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    std::string Display; // empty when the server did not start
    pid_t Pid = -1;
};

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

} // namespace

TEST(SdlBackend, ShowsAWindowThatTakesAClickAndShowsItsNewPixels)
{
    std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it); the SDL backend is not tested";
    TXvfb server(xvfb);
    ASSERT_FALSE(server.Display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.Display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    TXProbe probe(server.Display);
    ASSERT_TRUE(probe.Connected());

    [[maybe_unused]] TLeakCheckPause pause;
    Application->SetBackendName("sdl");
    ASSERT_EQ(Application->GetBackend().GetName(), "sdl");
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
    Application->StopBackend(); // while the display still exists
}
