// A test fixture on a real X display: a virtual X server for each test, the SDL backend running
// on it and a probe that clicks, types and reads the screen and the clipboard as a user would.
// Tests that use it link platform_sdl and platform_sdl_probe.
#pragma once

#include <platform/sdl/XProbe.h>
#include <platform/ui/Application.h>
#include <platform/ui/Control.h>

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace sdltest {

using platform::Application;
using platform::TControl;
using platform::TPoint;
using platform::TXProbe;
using platform::TXvfb;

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

inline std::string FindProgram(const std::string& name)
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

// Runs the loop until done() holds; false if it never did within a generous number of rounds.
inline bool PumpUntil(const std::function<bool()>& done)
{
    for (int round = 0; round < 500; ++round) {
        Application->ProcessMessages();
        if (done())
            return true;
        usleep(10000);
    }
    return false;
}

// A virtual X display for one test, with the SDL backend running on it and a probe to click,
// type and read its screen; the backend stops before the display goes.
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
        Pause = std::make_unique<TLeakCheckPause>();
        Application->SetBackendName("sdl");
        ASSERT_EQ(Application->GetBackend().GetName(), "sdl");
    }
    void TearDown() override
    {
        if (Application->HasBackend())
            Application->StopBackend(); // while the display still exists
        Pause.reset();
        Probe.reset();
        Server.reset();
    }
    // The screen pixel at a point of Control's client area.
    uint32_t ScreenPixel(TControl& Control, TPoint P)
    {
        TPoint s = Control.ClientToScreen(P);
        return Probe->ReadPixel(s.X, s.Y);
    }
    void ClickOn(TControl& Control, TPoint P)
    {
        TPoint s = Control.ClientToScreen(P);
        Probe->Click(s.X, s.Y);
    }

    std::unique_ptr<TXvfb> Server;
    std::unique_ptr<TXProbe> Probe;
    std::unique_ptr<TLeakCheckPause> Pause;
};

} // namespace sdltest
