/*
 * Keeps one process's windows and posted messages in a single shared table and routes messages
 * through it. Sending calls the target's Perform before returning, while posting only appends a
 * record that waits until the loop peeks at it or takes it. Handles are resolved again at each
 * delivery, so a window has to be allocated before it can be reached and released before its
 * target goes. The installed transport is used only by sends that broadcast or name another
 * process; posts stay local.
 */
#include <platform/base/Exception.h>
#include <platform/ui/Messages.h>
#include <platform/ui/System.h>

#include <algorithm>
#include <array>
#include <deque>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// The window table of this process: number N holds the target of handle (pid << 10) | N.
struct TWindowTable {
    // A null slot is a free number; the targets are not owned.
    std::array<IWindowTarget*, MaxWindowNumber + 1> Targets{};
    std::deque<TMsg> Posted;
    IPeerTransport* Transport = nullptr;
};

// Never destroyed: windows still release their handles while the program's objects go at exit.
TWindowTable& Table()
{
    static TWindowTable* table = new TWindowTable;
    return *table;
}

uint32_t OwnProcess() { return static_cast<uint32_t>(getpid()); }

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> result;
    const auto& targets = Table().Targets;
    for (uint32_t n = 0; n < targets.size(); ++n)
        if (targets[n] && targets[n]->IsTopLevelWindow())
            result.push_back(MakeWindowHandle(OwnProcess(), n));
    return result;
}

// Sends to each window that is still alive when its turn comes: a receiver may close others.
void SendToLocalTopLevels(uint32_t Msg, uint32_t WParam, uint32_t LParam)
{
    // The handles are a snapshot, so the loop survives changes to the table. A window opened
    // meanwhile is reached only if it took over a released number that is still to come.
    for (HWND h : TopLevelWindows())
        if (IWindowTarget* target = FindWindowTarget(h))
            target->Perform(Msg, WParam, LParam);
}

bool InMessageRange(uint32_t msg, uint32_t min, uint32_t max)
{
    // Only 0 and 0 together mean no filter: 0x200 with 0 matches nothing, as no number is both at
    // least 0x200 and at most 0.
    return (min == 0 && max == 0) || (msg >= min && msg <= max);
}

void Enqueue(HWND hWnd, uint32_t Msg, uint32_t WParam, uint32_t LParam)
{
    Table().Posted.push_back({hWnd, Msg, WParam, LParam, GetTickCount()});
}

} // namespace

void InstallPeerTransport(IPeerTransport* transport) { Table().Transport = transport; }

IPeerTransport* GetPeerTransport() { return Table().Transport; }

HWND AllocateWindowHandle(IWindowTarget& target)
{
    auto& targets = Table().Targets;
    auto free = std::find(targets.begin(), targets.end(), nullptr);
    if (free == targets.end())
        throw EInvalidOperation("Out of window handles: " + std::to_string(targets.size()) + " windows exist");
    *free = &target;
    return MakeWindowHandle(OwnProcess(), static_cast<uint32_t>(free - targets.begin()));
}

void ReleaseWindowHandle(HWND handle)
{
    // Without this check another process's handle would clear the local slot with the same number.
    if (!FindWindowTarget(handle))
        return;
    Table().Targets[NumberOfHandle(handle)] = nullptr;
    // The number can be given out again at once, and its next owner would otherwise receive
    // messages meant for the old window.
    auto& posted = Table().Posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(), [handle](const TMsg& m) { return m.hwnd == handle; }),
                 posted.end());
}

IWindowTarget* FindWindowTarget(HWND handle)
{
    if (handle == 0 || handle == HWND_BROADCAST || ProcessOfHandle(handle) != OwnProcess())
        return nullptr;
    uint32_t number = NumberOfHandle(handle);
    return number <= MaxWindowNumber ? Table().Targets[number] : nullptr;
}

bool IsWindow(HWND handle) { return FindWindowTarget(handle) != nullptr; }

intptr_t SendMessage(HWND hWnd, uint32_t Msg, uint32_t WParam, uint32_t LParam)
{
    if (hWnd == HWND_BROADCAST) {
        SendToLocalTopLevels(Msg, WParam, LParam);
        if (IPeerTransport* transport = GetPeerTransport())
            transport->Broadcast(Msg, WParam, LParam);
        return 0;
    }
    if (IWindowTarget* target = FindWindowTarget(hWnd))
        return target->Perform(Msg, WParam, LParam);
    // A dead handle of this process must not reach the transport, so it falls through to 0.
    if (hWnd != 0 && ProcessOfHandle(hWnd) != OwnProcess())
        if (IPeerTransport* transport = GetPeerTransport())
            return transport->Send(hWnd, Msg, WParam, LParam);
    return 0;
}

intptr_t DeliverPeerMessage(HWND target, uint32_t Msg, uint32_t WParam, uint32_t LParam)
{
    // Answering a broadcast locally keeps processes from echoing it back and forth.
    if (target == HWND_BROADCAST) {
        SendToLocalTopLevels(Msg, WParam, LParam);
        return 0;
    }
    IWindowTarget* window = FindWindowTarget(target);
    return window ? window->Perform(Msg, WParam, LParam) : 0;
}

bool PostMessage(HWND hWnd, uint32_t Msg, uint32_t WParam, uint32_t LParam)
{
    if (hWnd == HWND_BROADCAST) {
        for (HWND h : TopLevelWindows())
            Enqueue(h, Msg, WParam, LParam);
        // True even when there was no top-level window to queue for.
        return true;
    }
    if (hWnd != 0 && !IsWindow(hWnd))
        return false;
    Enqueue(hWnd, Msg, WParam, LParam);
    return true;
}

// Quit joins the back of the queue, so TakePostedMessage hands out earlier posts first. An exit
// code of -1 travels as 0xFFFFFFFF.
void PostQuitMessage(int32_t ExitCode) { Enqueue(0, WM_QUIT, static_cast<uint32_t>(ExitCode), 0); }

bool PeekMessage(TMsg& Msg, HWND hWnd, uint32_t Min, uint32_t Max, uint32_t RemoveFlag)
{
    auto& posted = Table().Posted;
    auto it = std::find_if(posted.begin(), posted.end(), [&](const TMsg& m) {
        // With a specific hWnd, messages posted to handle 0 are passed over, except WM_QUIT, which
        // must still fit the number range.
        bool window = hWnd == 0 || m.hwnd == hWnd || m.message == WM_QUIT;
        return window && InMessageRange(m.message, Min, Max);
    });
    if (it == posted.end())
        return false;
    Msg = *it;
    if (RemoveFlag & PM_REMOVE)
        posted.erase(it);
    return true;
}

bool TakePostedMessage(TMsg& Msg)
{
    auto& posted = Table().Posted;
    if (posted.empty())
        return false;
    Msg = posted.front();
    posted.pop_front();
    return true;
}

bool HasPostedMessages() { return !Table().Posted.empty(); }

} // namespace platform
