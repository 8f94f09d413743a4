// TLineInput: a program driven line by line through a descriptor (its standard input from a
// test or a script): the application loop watches the descriptor, and each complete line goes
// to OnLine as it arrives. For programs that run without a display.
#pragma once

#include <functional>
#include <string>

namespace platform {

class TLineInput {
public:
    // Lines come without their '\n'. OnEnd runs once when the input ends or fails to read
    // (a last line without '\n' is handed to OnLine first); watching stops then. The object
    // must outlive the callbacks it runs.
    TLineInput(int Fd, std::function<void(const std::string& Line)> OnLine, std::function<void()> OnEnd);
    ~TLineInput(); // stops watching
    TLineInput(const TLineInput&) = delete;
    TLineInput& operator=(const TLineInput&) = delete;

private:
    void ReadAvailable();
    void Stop();

    int Fd;
    bool Watching = true;
    std::string Pending;
    std::function<void(const std::string&)> OnLine;
    std::function<void()> OnEnd;
};

} // namespace platform
