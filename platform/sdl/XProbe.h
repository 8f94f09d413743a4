// A real X display for tests of the SDL backend: a virtual X server, a probe that moves and clicks
// the pointer and types as a user would (through the XTEST extension), reads back the pixels on
// the screen and the clipboard, and another program that owns the clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// A virtual X server (Xvfb at Program) on the first free display, stopped when this object goes.
class TXvfb {
public:
    explicit TXvfb(const std::string& Program);
    ~TXvfb();
    TXvfb(const TXvfb&) = delete;
    TXvfb& operator=(const TXvfb&) = delete;

    std::string Display; // ":N"; empty when the server did not start

private:
    pid_t Pid = -1;
};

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
    // Keys held together: pressed in order, released in the reverse order ({"Control_L", "c"}).
    void TypeChord(const std::vector<std::string>& KeyNames);
    // The text on the display's clipboard (UTF-8), asked for as another program would ask;
    // Pump runs between the looks for the answer, so that an owner in this process can give it.
    // Empty when no answer came within a few seconds.
    std::string ReadClipboard(const std::function<void()>& Pump);

private:
    void* Handle = nullptr; // the X display connection
};

// Another program on the display that owns its clipboard with Text (UTF-8) and hands it to
// whoever asks, until this object goes: a child process with a connection of its own.
class TClipboardOwner {
public:
    TClipboardOwner(const std::string& Display, const std::string& Text);
    ~TClipboardOwner();
    TClipboardOwner(const TClipboardOwner&) = delete;
    TClipboardOwner& operator=(const TClipboardOwner&) = delete;

    // Whether the child owns the clipboard.
    bool Owns() const { return Ready; }

private:
    pid_t Pid = -1;
    bool Ready = false;
};

} // namespace platform
