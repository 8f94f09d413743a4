// The peer transport between the processes of one user's session: each participating process
// listens on one sequenced-packet Unix socket in the session directory, named after its process
// id, and reaches the others through theirs. Only processes of the same user are served.
// A process runs one transport: create it with a callback that delivers to the local windows,
// install it for SendMessage, and have the event loop call Service when EventDescriptor is
// readable.
#pragma once

#include <platform/base/UniqueFd.h>
#include <platform/session/PeerFrame.h>
#include <platform/session/PeerTransport.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform {

// Delivers one incoming message in this process: to window Target, or with HWND_BROADCAST to
// every top-level window, and returns the window's result (a broadcast's result is dropped).
using TDeliverMessage = std::function<intptr_t(HWND Target, uint32_t Msg, uint32_t WParam, uint32_t LParam)>;

// Called in this process when another one tells that it skipped messages of number Msg to it,
// because this process did not answer in time (it was stopped or busy): whatever those messages
// announced may have changed meanwhile without this process hearing of it.
using TMessagesMissed = std::function<void(uint32_t Msg)>;

enum TPeerStatus : uint8_t {
    psAnswered, // handled the message; the outcome's Result is its answer
    psGone, // exited, crashed or refused: skipped and forgotten
    psTimedOut, // did not answer within Timeout; counts as hung until that answer comes
    psHung, // still owes an answer to an earlier message, so it was skipped without waiting
};

struct TPeerOutcome {
    uint32_t Pid = 0;
    TPeerStatus Status = psGone;
    intptr_t Result = 0;
};

constexpr std::chrono::milliseconds DefaultPeerTimeout{5000};

class TSocketTransport : public IPeerTransport {
public:
    // Starts listening in directory (empty: SessionDirectory()) and connects to the processes
    // listening there, removing the sockets of those that died. deliver must stay callable for
    // the transport's lifetime. Raises ESessionError when the directory is refused, the socket
    // path exceeds the system's limit or the socket cannot be set up.
    explicit TSocketTransport(TDeliverMessage deliver, const std::string& directory = {});
    ~TSocketTransport() override; // stops listening and removes the socket
    TSocketTransport(const TSocketTransport&) = delete;
    TSocketTransport& operator=(const TSocketTransport&) = delete;

    // Sends the message to every other process of the directory at once, then waits for all of
    // them together, so several hung peers cost one Timeout in total. While waiting it serves
    // what others send, so simultaneous and re-entrant broadcasts complete. A peer that is
    // skipped as hung is sent a notice of the message number once it answers again.
    void Broadcast(uint32_t Msg, uint32_t WParam, uint32_t LParam) override;
    // As Broadcast, and tells what became of each peer.
    std::vector<TPeerOutcome> BroadcastToPeers(uint32_t Msg, uint32_t WParam, uint32_t LParam);
    // The result of window Target of process ProcessOfHandle(Target); delivered directly when
    // that is this process. 0 when the process is gone, hung or does not answer in time.
    intptr_t Send(HWND Target, uint32_t Msg, uint32_t WParam, uint32_t LParam) override;

    // Readable whenever Service has work: the application's loop watches it and calls Service.
    int EventDescriptor() const { return Events.Get(); }
    // Accepts connections and serves what has arrived, without blocking. An exception of the
    // deliver callback passes out after the requester has had its answer (0).
    void Service();

    std::chrono::milliseconds Timeout = DefaultPeerTimeout; // the longest wait for peers' answers
    // Raised from Service (or a wait) for each notice of skipped messages; empty: ignored.
    TMessagesMissed OnMessagesMissed;

    const std::string& SocketPath() const { return Path; }
    std::string PeerSocketPath(uint32_t pid) const; // the socket process pid listens on

private:
    struct TConnection {
        UniqueFd Fd;
        uint32_t Pid = 0;
        uint32_t Overdue = 0; // requests that timed out and are still unanswered
    };
    struct TPending {
        uint64_t Connection = 0;
        TPeerOutcome Outcome;
        bool Done = false;
    };
    using TClock = std::chrono::steady_clock;

    void Listen();
    void MeetPeers();
    void WatchDirectory();
    bool DirectoryChanged();
    const std::vector<uint32_t>& ListPeers();
    uint64_t FindConnection(uint32_t pid) const;
    uint64_t Connect(uint32_t pid, TPeerStatus& failure);
    uint64_t AddConnection(UniqueFd fd, uint32_t pid);
    void DropConnection(uint64_t key);
    std::vector<TPeerOutcome> AskAll(const std::vector<uint32_t>& pids, HWND target, uint32_t msg, uint32_t wParam,
                                     uint32_t lParam);
    TPeerOutcome Ask(uint32_t pid, HWND target, uint32_t msg, uint32_t wParam, uint32_t lParam, uint32_t& id);
    TPeerOutcome Request(uint32_t pid, HWND target, uint32_t msg, uint32_t wParam, uint32_t lParam, uint32_t& id);
    void SendMissedNotices(uint64_t key);
    void WaitFor(const std::vector<uint32_t>& ids);
    bool AllDone(const std::vector<uint32_t>& ids) const;
    void ExpireAll(const std::vector<uint32_t>& ids);
    void Dispatch(int timeoutMs);
    void AcceptAll();
    void ReadFrames(uint64_t key, size_t maxPackets);
    void Serve(uint64_t key, const TPeerFrame& request);
    void Complete(uint64_t key, const TPeerFrame& reply);
    bool SendFrame(uint64_t key, const TPeerFrame& frame);

    TDeliverMessage Deliver;
    std::string Directory;
    std::string Path;
    uint32_t OwnPid;
    UniqueFd Listener;
    uint64_t SocketInode = 0; // of Path once listening, to remove only our own socket
    UniqueFd Events; // epoll set of the listener (key 0) and every connection (its key)
    UniqueFd DirectoryWatch; // inotify on Directory; without it the peers are listed every time
    std::vector<uint32_t> Peers; // the other processes' ids as last listed
    bool PeersListed = false;
    std::map<uint64_t, TConnection> Connections;
    uint64_t NextConnection = 1;
    std::map<uint32_t, TPending> Pending; // by request id, across nested waits
    std::map<uint32_t, std::set<uint32_t>> Missed; // by pid: numbers of messages it was skipped for
    uint32_t NextRequest = 1;
};

} // namespace platform
