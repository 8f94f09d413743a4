// A probe of a real X display for tests of the SDL backend: moves and clicks the pointer as a
// user would (through the XTEST extension) and reads back the pixels on the screen.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class TXProbe {
public:
    // Connects to Display (":N"); Connected() tells whether that worked and XTEST is there.
    explicit TXProbe(const std::string& Display);
    ~TXProbe();
    TXProbe(const TXProbe&) = delete;
    TXProbe& operator=(const TXProbe&) = delete;

    bool Connected() const { return Handle != nullptr; }
    // The screen pixel at (X, Y) as $00RRGGBB.
    uint32_t ReadPixel(int32_t X, int32_t Y);
    void MoveTo(int32_t X, int32_t Y);
    // Button 1 pressed and released at (X, Y).
    void Click(int32_t X, int32_t Y);
    // The key of an X key name ("a", "Return") pressed and released, going to the window under
    // the pointer.
    void TypeKey(const std::string& KeyName);

private:
    void* Handle = nullptr; // the X display connection
};

} // namespace platform
