/*
 * Turns the bytes a descriptor delivers into lines: Pending gathers what each read brings until a
 * '\n' completes a line, and the end of input flushes the rest before OnEnd.
 */
#include <platform/ui/LineInput.h>

#include <platform/ui/Application.h>

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace platform {

TLineInput::TLineInput(int AFd, std::function<void(const std::string&)> AOnLine, std::function<void()> AOnEnd)
    : Fd(AFd), OnLine(std::move(AOnLine)), OnEnd(std::move(AOnEnd))
{
    Application->AddEventSource(Fd, [this] { ReadAvailable(); });
}

TLineInput::~TLineInput() { Stop(); }

void TLineInput::Stop()
{
    // Once the input has ended, the destructor's second call removes nothing.
    if (Watching)
        Application->RemoveEventSource(Fd);
    Watching = false;
}

void TLineInput::ReadAvailable()
{
    char chunk[1024];
    ssize_t n = 0;
    do
        n = read(Fd, chunk, sizeof chunk);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        Stop();
        if (!Pending.empty())
            OnLine(std::exchange(Pending, {}));
        OnEnd();
        return;
    }
    Pending.append(chunk, static_cast<size_t>(n));
    for (size_t end; (end = Pending.find('\n')) != std::string::npos;) {
        // The line leaves Pending before OnLine runs: "ab\ncd" hands over "ab" and keeps "cd".
        std::string line = Pending.substr(0, end);
        Pending.erase(0, end + 1);
        OnLine(line);
    }
}

} // namespace platform
