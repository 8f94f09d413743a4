/*
 * Keeps the table of display backends and waits on the message loop's file descriptors. A
 * backend's name is chosen from the request or the environment, then looked up in the table, whose
 * factory builds it. Waiting polls the sources together with one extra descriptor of the caller's,
 * which is only reported, not called back.
 */
#include <platform/base/Exception.h>
#include <platform/ui/Backend.h>
#include <platform/ui/HeadlessBackend.h>

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <vector>

namespace platform {

namespace {

std::map<std::string, TBackendFactory>& Factories()
{
    // Being local, the table is built on first use, so a library may register its backend during
    // static initialization, whatever the order.
    static std::map<std::string, TBackendFactory> factories{
        {"headless", [] { return std::unique_ptr<TBackend>(new THeadlessBackend()); }}};
    return factories;
}

bool EnvSet(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

bool TEventSources::Wait(int32_t timeoutMs, int extraFd, bool& ExtraReady)
{
    ExtraReady = false;
    std::vector<pollfd> fds;
    for (const auto& [fd, callback] : Sources)
        fds.push_back({fd, POLLIN, 0});
    if (extraFd >= 0)
        fds.push_back({extraFd, POLLIN, 0});
    int ready = poll(fds.data(), fds.size(), timeoutMs);
    if (ready <= 0)
        return false; // timeout, or a signal interrupted the wait: the caller loops again
    bool ran = false;
    for (const pollfd& p : fds) {
        // poll reports hang-ups and errors unasked; counting them as readable lets the callback
        // find out that its descriptor has ended.
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        if (p.fd == extraFd) {
            ExtraReady = true;
            continue;
        }
        // A callback may remove sources (its own included): look it up again.
        auto it = Sources.find(p.fd);
        if (it == Sources.end())
            continue;
        // Runs a copy, because a callback that removes its own source would otherwise destroy the
        // function while it is executing.
        std::function<void()> callback = it->second;
        callback();
        ran = true;
    }
    return ran;
}

void RegisterBackend(const std::string& Name, TBackendFactory Factory) { Factories()[Name] = std::move(Factory); }

bool IsBackendRegistered(const std::string& Name) { return Factories().count(Name) != 0; }

std::string ChooseBackendName(const std::string& Requested)
{
    // A requested name is not checked here; CreateBackend raises the error if it is unknown.
    if (!Requested.empty())
        return Requested;
    if (EnvSet("PLATFORM_BACKEND"))
        return std::getenv("PLATFORM_BACKEND");
    if (IsBackendRegistered("sdl") && (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")))
        return "sdl";
    return "headless";
}

std::unique_ptr<TBackend> CreateBackend(const std::string& Name)
{
    auto it = Factories().find(Name);
    if (it == Factories().end())
        throw EInvalidOperation("Unknown display backend '" + Name + "'" +
                                (Name == "sdl" ? " (link Pixlark::platform_sdl to use it)" : ""));
    return it->second();
}

} // namespace platform
