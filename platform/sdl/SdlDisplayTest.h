// A test fixture on a real X display: a virtual X server started on a free display number for
// each test, the SDL backend running on it and a probe that clicks, types and reads its screen as
// a user would; the backend stops before the display goes. Without Xvfb installed the tests skip.
#pragma once

#include <platform/base/Types.h>
#include <platform/sdl/XProbe.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class TControl;

// Runs the application's loop until Done holds; false if it never did within a generous number
// of rounds (some seconds).
bool PumpUntil(const std::function<bool()>& Done);

class TSdlDisplayTest : public ::testing::Test {
protected:
    TSdlDisplayTest();
    ~TSdlDisplayTest() override;
    void SetUp() override;
    void TearDown() override;

    // The screen pixel ($00RRGGBB) at a point of Control's client area.
    uint32_t ScreenPixel(TControl& Control, TPoint P);
    // The probe's click at a point of Control's client area.
    void ClickOn(TControl& Control, TPoint P);

    std::unique_ptr<TXvfb> Server;
    std::unique_ptr<TXProbe> Probe;

private:
    struct TLeakCheckPause;
    std::unique_ptr<TLeakCheckPause> Pause;
};

} // namespace platform
