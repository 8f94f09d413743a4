#include <platform/sdl/SdlDisplayTest.h>
#include <platform/ui/Application.h>
#include <platform/ui/Control.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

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

} // namespace

// Under the leak checker: SDL loads Xlib and its extensions by hand and unloads them at exit, so
// what they keep for the life of the process shows up as leaks from unknown code, which no
// suppression can name. What is allocated while the backend runs is therefore not checked here;
// the platform's own leaks are checked by the headless tests.
struct TSdlDisplayTest::TLeakCheckPause {
#if defined(__SANITIZE_ADDRESS__)
    TLeakCheckPause() { __lsan_disable(); }
    ~TLeakCheckPause() { __lsan_enable(); }
#endif
};

bool PumpUntil(const std::function<bool()>& Done)
{
    for (int round = 0; round < 500; ++round) {
        Application->ProcessMessages();
        if (Done())
            return true;
        usleep(10000);
    }
    return false;
}

TSdlDisplayTest::TSdlDisplayTest() = default;

TSdlDisplayTest::~TSdlDisplayTest() = default;

void TSdlDisplayTest::SetUp()
{
    std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it); the SDL backend is not tested";
    Server = std::make_unique<TXvfb>(xvfb);
    ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", Server->Display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A virtual display has no graphics card: by default SDL would present each window through
    // Mesa's software OpenGL, which starts a worker thread per processor for every window. The
    // pixels are the same through SDL's own software renderer and plain X images, without the
    // threads (which could still be ending while the leak check stops the process at exit).
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    Probe = std::make_unique<TXProbe>(Server->Display);
    ASSERT_TRUE(Probe->Connected());
    Pause = std::make_unique<TLeakCheckPause>();
    Application->SetBackendName("sdl");
    ASSERT_EQ(Application->GetBackend().GetName(), "sdl");
}

void TSdlDisplayTest::TearDown()
{
    if (Application->HasBackend())
        Application->StopBackend(); // while the display still exists
    Pause.reset();
    Probe.reset();
    Server.reset();
}

uint32_t TSdlDisplayTest::ScreenPixel(TControl& Control, TPoint P)
{
    TPoint s = Control.ClientToScreen(P);
    return Probe->ReadPixel(s.X, s.Y);
}

void TSdlDisplayTest::ClickOn(TControl& Control, TPoint P)
{
    TPoint s = Control.ClientToScreen(P);
    Probe->Click(s.X, s.Y);
}

} // namespace platform
