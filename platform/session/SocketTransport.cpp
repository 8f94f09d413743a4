#include <platform/session/SocketTransport.h>

#include <platform/base/StrUtils.h>
#include <platform/session/Session.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

// Every request carries an id that its reply echoes, and all waits share one table of pending
// ids. A wait dispatches whatever arrives, replies and requests alike: a request is served at
// once (its handler may broadcast again, which nests another wait), and a reply is filed in the
// table for whichever wait, outer or nested, is looking for it. So two processes waiting on
// each other still serve each other, and nothing waits for a reply it cannot receive.
//
// A peer that misses the timeout owes an answer: until that late answer arrives it is counted
// as hung and skipped without waiting, so a stopped tool costs its peers one timeout, not one
// per message. The numbers of the messages it was skipped for are kept, and once it answers
// again (or is next reached) it gets one notice per number, so that it can fetch again what
// those messages would have told it.

namespace {

constexpr uint64_t ListenerKey = 0;
constexpr int EventBatch = 16;

sockaddr_un SocketAddress(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        throw ESessionError("socket path too long (" + IntToStr(static_cast<int64_t>(path.size())) +
                            " bytes, the system allows " + IntToStr(sizeof address.sun_path - 1) + "): " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

UniqueFd NewSocket()
{
    UniqueFd fd(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid())
        ThrowSystemError("cannot create a socket", "AF_UNIX");
    return fd;
}

// The process at the other end, if it runs as this user.
bool PeerCredentials(int fd, ucred& credentials)
{
    socklen_t length = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == geteuid();
}

std::optional<uint32_t> PidOfSocketName(const char* name)
{
    std::string_view text(name);
    constexpr std::string_view prefix = "peer-", suffix = ".sock";
    if (text.size() <= prefix.size() + suffix.size() || !text.starts_with(prefix) || !text.ends_with(suffix))
        return std::nullopt;
    std::string_view digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    uint32_t pid = 0;
    for (char c : digits)
        pid = pid * 10 + static_cast<uint32_t>(c - '0');
    return pid;
}

// Whether the socket's end at the other side has closed, as opposed to a packet of length 0.
bool HasHungUp(int fd)
{
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0;
}

ino_t InodeOf(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) ? st.st_ino : 0;
}

} // namespace

TSocketTransport::TSocketTransport(TDeliverMessage deliver, const std::string& directory)
    : Deliver(std::move(deliver)), Directory(directory.empty() ? SessionDirectory() : directory),
      OwnPid(static_cast<uint32_t>(getpid()))
{
    if (!directory.empty())
        EnsurePrivateDirectory(Directory);
    Path = PeerSocketPath(OwnPid);
    Events.Reset(epoll_create1(EPOLL_CLOEXEC));
    if (!Events.Valid())
        ThrowSystemError("cannot create an event set", Path);
    WatchDirectory();
    Listen();
    MeetPeers();
}

TSocketTransport::~TSocketTransport()
{
    if (SocketInode != 0 && InodeOf(Path) == SocketInode)
        unlink(Path.c_str()); // unless a later process of the same id has replaced it
}

std::string TSocketTransport::PeerSocketPath(uint32_t pid) const
{
    return Directory + "/peer-" + IntToStr(pid) + ".sock";
}

// Binds under a temporary name and renames into place once listening, so the socket name of a
// process never refers to a socket that does not accept yet. A socket left by an earlier
// process of the same id is replaced.
void TSocketTransport::Listen()
{
    std::string staging = Directory + "/peer-" + IntToStr(OwnPid) + ".new";
    sockaddr_un address = SocketAddress(Path);
    sockaddr_un stagingAddress = SocketAddress(staging);
    Listener = NewSocket();
    unlink(staging.c_str());
    if (bind(Listener.Get(), reinterpret_cast<const sockaddr*>(&stagingAddress), sizeof stagingAddress) != 0)
        ThrowSystemError("cannot bind", staging);
    epoll_event event{EPOLLIN, {.u64 = ListenerKey}};
    if (listen(Listener.Get(), SOMAXCONN) != 0 || epoll_ctl(Events.Get(), EPOLL_CTL_ADD, Listener.Get(), &event) != 0 ||
        rename(staging.c_str(), address.sun_path) != 0) {
        int error = errno;
        unlink(staging.c_str());
        errno = error;
        ThrowSystemError("cannot listen on", Path);
    }
    SocketInode = InodeOf(Path);
}

// Connects to every listed peer once: the socket of a process that died (killed, crashed) goes
// now, not at the next broadcast, and the connections to the live ones are ready for use.
void TSocketTransport::MeetPeers()
{
    const std::vector<uint32_t> pids = ListPeers();
    for (uint32_t pid : pids) {
        TPeerStatus failure;
        if (FindConnection(pid) == 0)
            Connect(pid, failure);
    }
}

// Listing the directory costs more than the rest of a broadcast to an idle peer, so the list is
// kept until the directory changes. Any change counts, which is rare enough.
void TSocketTransport::WatchDirectory()
{
    DirectoryWatch.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (DirectoryWatch.Valid() &&
        inotify_add_watch(DirectoryWatch.Get(), Directory.c_str(),
                          IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_ONLYDIR) < 0)
        DirectoryWatch.Reset();
}

bool TSocketTransport::DirectoryChanged()
{
    if (!DirectoryWatch.Valid())
        return true;
    bool changed = false;
    alignas(inotify_event) char events[4096];
    while (read(DirectoryWatch.Get(), events, sizeof events) > 0)
        changed = true;
    return changed;
}

const std::vector<uint32_t>& TSocketTransport::ListPeers()
{
    if (!DirectoryChanged() && PeersListed)
        return Peers;
    Peers.clear();
    DIR* dir = opendir(Directory.c_str());
    if (!dir)
        ThrowSystemError("cannot list", Directory);
    while (dirent* entry = readdir(dir)) {
        std::optional<uint32_t> pid = PidOfSocketName(entry->d_name);
        if (pid && *pid != OwnPid)
            Peers.push_back(*pid);
    }
    closedir(dir);
    PeersListed = true;
    return Peers;
}

uint64_t TSocketTransport::FindConnection(uint32_t pid) const
{
    for (const auto& [key, connection] : Connections)
        if (connection.Pid == pid)
            return key;
    return 0;
}

uint64_t TSocketTransport::AddConnection(UniqueFd fd, uint32_t pid)
{
    uint64_t key = NextConnection++;
    epoll_event event{EPOLLIN, {.u64 = key}};
    if (epoll_ctl(Events.Get(), EPOLL_CTL_ADD, fd.Get(), &event) != 0)
        return 0;
    Connections[key] = TConnection{std::move(fd), pid, 0};
    return key;
}

// Returns the new connection's key, or 0 with the reason in failure. A socket that nobody
// listens on any more belongs to a process that died: it is removed so that later broadcasts
// do not try it again.
uint64_t TSocketTransport::Connect(uint32_t pid, TPeerStatus& failure)
{
    failure = psGone;
    std::string path = PeerSocketPath(pid);
    sockaddr_un address = SocketAddress(path);
    ino_t inode = InodeOf(path);
    UniqueFd fd = NewSocket();
    if (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EAGAIN)
            failure = psHung; // its queue of connections is full: it is not accepting
        else if (errno == ECONNREFUSED && inode != 0 && InodeOf(path) == inode)
            unlink(path.c_str());
        return 0;
    }
    ucred credentials{};
    if (!PeerCredentials(fd.Get(), credentials) || static_cast<uint32_t>(credentials.pid) != pid)
        return 0;
    return AddConnection(std::move(fd), pid);
}

// Marks the connection's pending requests as answered by nobody and forgets it.
void TSocketTransport::DropConnection(uint64_t key)
{
    auto it = Connections.find(key);
    if (it == Connections.end())
        return;
    epoll_ctl(Events.Get(), EPOLL_CTL_DEL, it->second.Fd.Get(), nullptr);
    Connections.erase(it);
    for (auto& [id, pending] : Pending) {
        if (pending.Connection == key && !pending.Done) {
            pending.Done = true;
            pending.Outcome.Status = psGone;
        }
    }
}

bool TSocketTransport::SendFrame(uint64_t key, const TPeerFrame& frame)
{
    auto it = Connections.find(key);
    if (it == Connections.end())
        return false;
    TPeerFrameBytes bytes = EncodePeerFrame(frame);
    ssize_t n;
    while ((n = send(it->second.Fd.Get(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL)) < 0 &&
           errno == EINTR) {
    }
    return n == static_cast<ssize_t>(bytes.size());
}

// Sends one request to pid. Returns the outcome when it is already known (gone, hung);
// otherwise files the request under id and returns the outcome that the wait will complete.
// A message the peer is skipped for is noted for its notice; a peer found gone is forgotten.
TPeerOutcome TSocketTransport::Ask(uint32_t pid, HWND target, uint32_t msg, uint32_t wParam, uint32_t lParam,
                                   uint32_t& id)
{
    TPeerOutcome outcome = Request(pid, target, msg, wParam, lParam, id);
    if (outcome.Status == psHung && msg != 0)
        Missed[pid].insert(msg);
    else if (id == 0 && outcome.Status == psGone)
        Missed.erase(pid);
    return outcome;
}

// Ask without the bookkeeping of skipped messages. A connection that broke since its last use
// is replaced once, so a peer that died is found gone (and its socket removed) by the same
// message.
TPeerOutcome TSocketTransport::Request(uint32_t pid, HWND target, uint32_t msg, uint32_t wParam, uint32_t lParam,
                                       uint32_t& id)
{
    TPeerOutcome outcome{pid, psGone, 0};
    id = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint64_t key = FindConnection(pid);
        if (key != 0 && Connections[key].Overdue > 0) {
            ReadFrames(key, SIZE_MAX); // its late answer may be waiting
            key = FindConnection(pid);
        }
        if (key == 0 && (key = Connect(pid, outcome.Status)) == 0)
            return outcome;
        if (Connections[key].Overdue > 0) {
            outcome.Status = psHung;
            return outcome;
        }
        SendMissedNotices(key); // before the request, so the peer catches up before it serves it
        uint32_t request = NextRequest++;
        if (NextRequest == 0)
            NextRequest = 1;
        Pending[request] = TPending{key, outcome, false};
        if (SendFrame(key, TPeerFrame{pfkRequest, request, target, msg, wParam, lParam, 0})) {
            id = request;
            return outcome;
        }
        bool full = errno == EAGAIN || errno == EWOULDBLOCK;
        Pending.erase(request);
        if (full) {
            outcome.Status = psHung; // it has stopped reading
            return outcome;
        }
        DropConnection(key);
    }
    return outcome;
}

// As many notices as the peer's socket takes now; the rest wait for the next chance.
void TSocketTransport::SendMissedNotices(uint64_t key)
{
    auto missed = Missed.find(Connections[key].Pid);
    if (missed == Missed.end())
        return;
    std::set<uint32_t>& numbers = missed->second;
    while (!numbers.empty() && SendFrame(key, TPeerFrame{pfkMissed, 0, 0, *numbers.begin(), 0, 0, 0}))
        numbers.erase(numbers.begin());
    if (numbers.empty())
        Missed.erase(missed);
}

std::vector<TPeerOutcome> TSocketTransport::AskAll(const std::vector<uint32_t>& pids, HWND target, uint32_t msg,
                                                   uint32_t wParam, uint32_t lParam)
{
    std::vector<TPeerOutcome> outcomes;
    std::vector<uint32_t> ids;
    // The ids leave the table however this ends, also when a request served meanwhile throws.
    struct TForget {
        std::map<uint32_t, TPending>& Pending;
        std::vector<uint32_t>& Ids;
        ~TForget()
        {
            for (uint32_t id : Ids)
                Pending.erase(id);
        }
    } forget{Pending, ids};

    std::vector<size_t> waiting; // outcomes[waiting[i]] belongs to ids[i]
    for (uint32_t pid : pids) {
        uint32_t id;
        outcomes.push_back(Ask(pid, target, msg, wParam, lParam, id));
        if (id != 0) {
            ids.push_back(id);
            waiting.push_back(outcomes.size() - 1);
        }
    }
    WaitFor(ids);
    for (size_t i = 0; i < ids.size(); ++i)
        outcomes[waiting[i]] = Pending[ids[i]].Outcome;
    return outcomes;
}

std::vector<TPeerOutcome> TSocketTransport::BroadcastToPeers(uint32_t Msg, uint32_t WParam, uint32_t LParam)
{
    std::vector<uint32_t> pids = ListPeers(); // a copy: serving may list again
    return AskAll(pids, HWND_BROADCAST, Msg, WParam, LParam);
}

void TSocketTransport::Broadcast(uint32_t Msg, uint32_t WParam, uint32_t LParam)
{
    BroadcastToPeers(Msg, WParam, LParam);
}

intptr_t TSocketTransport::Send(HWND Target, uint32_t Msg, uint32_t WParam, uint32_t LParam)
{
    uint32_t pid = ProcessOfHandle(Target);
    if (pid == OwnPid)
        return Deliver(Target, Msg, WParam, LParam);
    TPeerOutcome outcome = AskAll({pid}, Target, Msg, WParam, LParam).front();
    return outcome.Status == psAnswered ? outcome.Result : 0;
}

bool TSocketTransport::AllDone(const std::vector<uint32_t>& ids) const
{
    return std::all_of(ids.begin(), ids.end(), [&](uint32_t id) {
        auto it = Pending.find(id);
        return it == Pending.end() || it->second.Done;
    });
}

void TSocketTransport::ExpireAll(const std::vector<uint32_t>& ids)
{
    for (uint32_t id : ids) {
        TPending& pending = Pending[id];
        if (pending.Done)
            continue;
        pending.Done = true;
        pending.Outcome.Status = psTimedOut;
        auto it = Connections.find(pending.Connection);
        if (it != Connections.end())
            ++it->second.Overdue;
    }
}

void TSocketTransport::WaitFor(const std::vector<uint32_t>& ids)
{
    TClock::time_point deadline = TClock::now() + Timeout;
    while (!AllDone(ids)) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now());
        if (left.count() <= 0) {
            ExpireAll(ids);
            return;
        }
        Dispatch(static_cast<int>(std::min<int64_t>(left.count(), INT32_MAX)));
    }
}

void TSocketTransport::Service() { Dispatch(0); }

void TSocketTransport::Dispatch(int timeoutMs)
{
    epoll_event events[EventBatch];
    int n = epoll_wait(Events.Get(), events, EventBatch, timeoutMs);
    if (n < 0) {
        if (errno == EINTR)
            return;
        ThrowSystemError("cannot wait for peers", Path);
    }
    for (int i = 0; i < n; ++i) {
        if (events[i].data.u64 == ListenerKey)
            AcceptAll();
        else
            ReadFrames(events[i].data.u64, 1); // the event comes again while more is waiting
    }
}

// Connections of other users are closed unread.
void TSocketTransport::AcceptAll()
{
    for (;;) {
        UniqueFd fd(accept4(Listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.Valid()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        ucred credentials{};
        if (PeerCredentials(fd.Get(), credentials))
            AddConnection(std::move(fd), static_cast<uint32_t>(credentials.pid));
    }
}

// Reads up to maxPackets of what the connection holds. A packet that is no well-formed frame is
// dropped and the connection goes on; the connection is forgotten when the other side closes it.
void TSocketTransport::ReadFrames(uint64_t key, size_t maxPackets)
{
    for (size_t packets = 0; packets < maxPackets; ++packets) {
        auto it = Connections.find(key);
        if (it == Connections.end())
            return;
        int fd = it->second.Fd.Get();
        uint8_t packet[PeerFrameSize + 1];
        ssize_t n = recv(fd, packet, sizeof packet, MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                DropConnection(key);
            return;
        }
        if (n == 0 && HasHungUp(fd)) {
            DropConnection(key);
            return;
        }
        std::optional<TPeerFrame> frame = DecodePeerFrame(packet, std::min(static_cast<size_t>(n), sizeof packet));
        if (!frame)
            continue;
        switch (frame->Kind) {
        case pfkRequest: Serve(key, *frame); break;
        case pfkReply: Complete(key, *frame); break;
        case pfkMissed:
            if (OnMessagesMissed)
                OnMessagesMissed(frame->Msg);
            break;
        }
    }
}

void TSocketTransport::Serve(uint64_t key, const TPeerFrame& request)
{
    TPeerFrame reply{pfkReply, request.Id, 0, 0, 0, 0, 0};
    try {
        reply.Result = Deliver(request.Target, request.Msg, request.WParam, request.LParam);
    } catch (...) {
        SendFrame(key, reply);
        throw;
    }
    // A requester that stopped reading or went away misses the answer; its wait ends by itself.
    SendFrame(key, reply);
}

void TSocketTransport::Complete(uint64_t key, const TPeerFrame& reply)
{
    auto it = Pending.find(reply.Id);
    if (it != Pending.end() && it->second.Connection == key && !it->second.Done) {
        it->second.Done = true;
        it->second.Outcome.Status = psAnswered;
        it->second.Outcome.Result = static_cast<intptr_t>(reply.Result);
        return;
    }
    auto connection = Connections.find(key);
    if (connection != Connections.end() && connection->second.Overdue > 0 && --connection->second.Overdue == 0)
        SendMissedNotices(key); // its last late answer: the peer is back
}

} // namespace platform
