/*
 * Runs the socket transport between the test process and real child processes, and checks what
 * broadcasts and directed sends deliver and bring back. A test sets up a session, joins it through
 * a transport of its own and starts peers that hold a pointer to that transport, so it can be
 * served while the test waits for their output. Peers take text commands and report in text lines,
 * so outcomes and received messages are turned into the same strings before they are compared.
 * Signals stop or kill peers to produce the failure outcomes, and raw sockets carry packets that
 * need to be malformed or sent by hand.
 */
#include <platform/session/Session.h>
#include <platform/session/SocketTransport.h>

#include "PeerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::HWND;
using platform::MakeWindowHandle;
using platform::TSocketTransport;

namespace {

// The test process as one more participant, recording what reaches it.
struct TLocalPeer {
    struct TReceived {
        HWND Target;
        uint32_t Msg, WParam, LParam;
    };
    std::vector<TReceived> Received;
    // Differs from the replies the tests give their peers, so a result of 99 in an outcome shows
    // that this process answered.
    intptr_t Reply = 99;
    // The handler captures this, so a TLocalPeer must stay where it was built and not be copied.
    // As the last member the transport is created last and destroyed first, while Received and
    // Reply still exist for a handler call.
    TSocketTransport Transport{[this](HWND target, uint32_t msg, uint32_t w, uint32_t l) {
        Received.push_back({target, msg, w, l});
        return Reply;
    }};
};

// Joins the parts as pid:status:result, so process 41 answering 11 becomes "41:answered:11". The
// default result 0 is what the tests expect from a peer that gave no answer.
std::string Outcome(pid_t pid, const char* status, intptr_t result = 0)
{
    return std::to_string(pid) + ":" + status + ":" + std::to_string(result);
}

// "broadcast" and the outcomes by pid, as ipc_peer prints them.
std::string Outcomes(std::vector<std::string> entries)
{
    // stoul stops at the first colon, so entries are ordered by pid as a number: 999 comes before
    // 1000, which a plain text sort would turn round.
    std::sort(entries.begin(), entries.end(),
              [](const std::string& a, const std::string& b) { return std::stoul(a) < std::stoul(b); });
    std::string line = "broadcast";
    for (const std::string& e : entries)
        line += " " + e;
    return line;
}

std::string Outcomes(const std::vector<platform::TPeerOutcome>& outcomes)
{
    // Indexed by o.Status, so the names must stay in the order of the status values, one for each.
    static const char* names[] = {"answered", "gone", "timedout", "hung"};
    std::vector<std::string> entries;
    for (const auto& o : outcomes)
        entries.push_back(Outcome(static_cast<pid_t>(o.Pid), names[o.Status], o.Result));
    return Outcomes(entries);
}

// Numbers are written in decimal, so 0x0400 with 1 and 2 becomes "got 1024 1 2", the line a peer
// prints for that message.
std::string Got(uint32_t msg, uint32_t w, uint32_t l)
{
    return "got " + std::to_string(msg) + " " + std::to_string(w) + " " + std::to_string(l);
}

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat finds the socket file without connecting to it, so the owning process does not notice
    // the check. Any failure counts as absent.
    return lstat(path.c_str(), &st) == 0;
}

// Serves transport until fd is readable. The bound only keeps a broken test from hanging.
bool ServeUntilReadable(TSocketTransport& transport, int fd)
{
    // With nothing ready, 3000 rounds of 10 ms last about 30 seconds. A round that wakes early
    // counts as well, so traffic shortens the limit.
    for (int round = 0; round < 3000; ++round) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {transport.EventDescriptor(), POLLIN, 0}};
        poll(fds, 2, 10);
        if (fds[1].revents)
            transport.Service();
        // revents also holds hang-up and error, so true may mean that the other side closed the
        // connection. The caller learns which from recv.
        if (fds[0].revents)
            return true;
    }
    return false;
}

// Connects without a transport on this side, so a test can send any bytes it likes. SOCK_SEQPACKET
// keeps each send a separate packet. The result is -1 if connect fails; otherwise the caller owns
// the descriptor and must close it.
int ConnectRaw(const std::string& path)
{
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// Three different results, one of them negative, show that each answer is paired with the right
// pid and keeps its sign.
TEST(SocketTransport, BroadcastReachesEveryPeerAndBringsBackTheirResults)
{
    // Declared first so that it is destroyed last, after the peers and the transport that work in
    // its directory.
    ipctest::TTestSession session;
    TLocalPeer local;
    ipctest::TPeerProcess a(&local.Transport), b(&local.Transport), c(&local.Transport);
    // Waiting for "ok" makes sure the new reply is in force before the broadcast goes out.
    a.Ask("reply 11", "ok");
    b.Ask("reply -22", "ok");
    c.Ask("reply 33", "ok");

    auto outcomes = local.Transport.BroadcastToPeers(0xC100, 0x8001, 0xDEADBEEF);
    EXPECT_EQ(Outcomes(outcomes), Outcomes({Outcome(a.Pid(), "answered", 11), Outcome(b.Pid(), "answered", -22),
                                            Outcome(c.Pid(), "answered", 33)}));
    for (ipctest::TPeerProcess* peer : {&a, &b, &c})
        EXPECT_EQ(peer->Expect("got"), Got(0xC100, 0x8001, 0xDEADBEEF));
    EXPECT_TRUE(local.Received.empty()); // a broadcast does not come back to its sender

    // A peer's broadcast reaches this process (served while waiting for the peer's report).
    EXPECT_EQ(b.Ask("broadcast 49409 5 6", "broadcast"),
              Outcomes({Outcome(getpid(), "answered", 99), Outcome(a.Pid(), "answered", 11),
                        Outcome(c.Pid(), "answered", 33)}));
    // ASSERT rather than EXPECT, because the lines below index element 0.
    ASSERT_EQ(local.Received.size(), 1u);
    EXPECT_EQ(local.Received[0].Target, platform::HWND_BROADCAST);
    EXPECT_EQ(local.Received[0].Msg, 49409u);
    EXPECT_EQ(local.Received[0].LParam, 6u);
}

TEST(SocketTransport, SendReachesOneWindowOfAnotherProcess)
{
    ipctest::TTestSession session;
    TLocalPeer local;
    ipctest::TPeerProcess a(&local.Transport), b(&local.Transport);
    a.Ask("reply 7", "ok");
    b.Ask("reply 8", "ok");
    // The handle carries the pid of the window's process, and Send finds its peer by it: the
    // result is b's 8, not a's 7.
    EXPECT_EQ(local.Transport.Send(MakeWindowHandle(static_cast<uint32_t>(b.Pid()), 3), 0x0400, 1, 2), 8);
    EXPECT_EQ(b.Expect("got"), Got(0x0400, 1, 2));

    HWND mine = MakeWindowHandle(static_cast<uint32_t>(getpid()), 5);
    // The answer has to come from this process, so Ask can only finish because it serves
    // local.Transport while it waits.
    EXPECT_EQ(a.Ask("send " + std::to_string(mine) + " 1025 3 4", "result"), "result 99");
    ASSERT_EQ(local.Received.size(), 1u);
    // The handler sees the whole handle as the peer sent it, process part included.
    EXPECT_EQ(local.Received[0].Target, mine);

    // A process that no longer runs gives 0.
    b.Signal(SIGKILL);
    // The signal alone would leave a race; only after the exit is it certain that nobody can
    // answer with 8.
    b.WaitExit();
    EXPECT_EQ(local.Transport.Send(MakeWindowHandle(static_cast<uint32_t>(b.Pid()), 3), 0x0400, 1, 2), 0);
}

// Each peer must answer the other while its own broadcast is still waiting. If waiting shut out
// incoming requests, both would sit there until their timeouts.
TEST(SocketTransport, TwoPeersBroadcastingAtOnceBothComplete)
{
    ipctest::TTestSession session;
    TLocalPeer local;
    ipctest::TPeerProcess a(&local.Transport), b(&local.Transport);
    a.Ask("reply 1", "ok");
    b.Ask("reply 2", "ok");
    // Command does not wait for a report as Ask does, so b can start its broadcast before a's has
    // finished.
    a.Command("broadcast 50000 0 0");
    b.Command("broadcast 50001 0 0");
    std::string self = Outcome(getpid(), "answered", 99);
    // This process is a participant too and answers both broadcasts with 99 while it waits in
    // Expect.
    EXPECT_EQ(a.Expect("broadcast"), Outcomes({self, Outcome(b.Pid(), "answered", 2)}));
    EXPECT_EQ(b.Expect("broadcast"), Outcomes({self, Outcome(a.Pid(), "answered", 1)}));
    EXPECT_EQ(a.Expect("got"), Got(50001, 0, 0));
    EXPECT_EQ(b.Expect("got"), Got(50000, 0, 0));
}

TEST(SocketTransport, AHandlerThatBroadcastsInTurnIsServedByItsWaitingSender)
{
    ipctest::TTestSession session;
    TLocalPeer local;
    ipctest::TPeerProcess relay(&local.Transport), other(&local.Transport);
    relay.Ask("relay 600", "ok");
    relay.Ask("reply 5", "ok");
    other.Ask("reply 6", "ok");

    // relay's handler broadcasts 600 while this process waits for relay's answer to 500.
    auto outcomes = local.Transport.BroadcastToPeers(500, 1, 2);
    EXPECT_EQ(Outcomes(outcomes), Outcomes({Outcome(relay.Pid(), "answered", 5), Outcome(other.Pid(), "answered", 6)}));
    // The nested broadcast arrives here while BroadcastToPeers is still running, so the handler
    // must be ready to be called from inside that call. relay passes the number it received (500)
    // as WParam and its own pid as LParam.
    ASSERT_EQ(local.Received.size(), 1u);
    EXPECT_EQ(local.Received[0].Msg, 600u);
    EXPECT_EQ(local.Received[0].WParam, 500u);
    EXPECT_EQ(local.Received[0].LParam, static_cast<uint32_t>(relay.Pid()));
    // The two messages come from different senders, this process and relay, so their order is not
    // fixed and they are sorted before the comparison.
    std::string first = other.Expect("got"), second = other.Expect("got");
    std::vector<std::string> seen{first, second};
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{Got(500, 1, 2), Got(600, 500, static_cast<uint32_t>(relay.Pid()))}));
}

TEST(SocketTransport, StoppedPeersShareOneTimeoutAndAreSkippedUntilTheyAnswer)
{
    ipctest::TTestSession session;
    TLocalPeer local;
    local.Transport.Timeout = std::chrono::milliseconds(1000); // ample for the live peer
    ipctest::TPeerProcess live(&local.Transport), first(&local.Transport), second(&local.Transport);
    live.Ask("reply 1", "ok");
    first.Ask("reply 2", "ok");
    second.Ask("reply 3", "ok");
    // A stopped process keeps its sockets open, so requests still reach it but stay unanswered
    // until SIGCONT. That is how a hanging program looks from outside.
    first.Signal(SIGSTOP);
    second.Signal(SIGSTOP);

    EXPECT_EQ(Outcomes(local.Transport.BroadcastToPeers(700, 0, 0)),
              Outcomes({Outcome(live.Pid(), "answered", 1), Outcome(first.Pid(), "timedout"),
                        Outcome(second.Pid(), "timedout")}));
    // Still owing their answers, they are not waited for again.
    EXPECT_EQ(
        Outcomes(local.Transport.BroadcastToPeers(701, 0, 0)),
        Outcomes({Outcome(live.Pid(), "answered", 1), Outcome(first.Pid(), "hung"), Outcome(second.Pid(), "hung")}));

    first.Signal(SIGCONT);
    second.Signal(SIGCONT);
    // The request for 700 was already on its way when the wait ended, so the peer still handles it
    // after waking.
    EXPECT_EQ(first.Expect("got"), Got(700, 0, 0));
    EXPECT_EQ(second.Expect("got"), Got(700, 0, 0));
    first.Ask("reply 4", "ok"); // its late answer to 700 has been sent by now
    second.Ask("reply 5", "ok");
    // The results 4 and 5 prove that these are answers to 702. A late answer to 700 would carry 2
    // or 3, the replies set before the stop, and must not be matched to a newer request.
    EXPECT_EQ(Outcomes(local.Transport.BroadcastToPeers(702, 0, 0)),
              Outcomes({Outcome(live.Pid(), "answered", 1), Outcome(first.Pid(), "answered", 4),
                        Outcome(second.Pid(), "answered", 5)}));
}

// The peer skipped while stopped is told, once it answers again, which messages passed it by:
// each number once, before anything else that is sent to it.
TEST(SocketTransport, APeerSkippedWhileStoppedHearsWhichMessagesItMissed)
{
    ipctest::TTestSession session;
    TLocalPeer local;
    local.Transport.Timeout = std::chrono::milliseconds(1000); // ample for the live peer
    ipctest::TPeerProcess live(&local.Transport), stopped(&local.Transport);
    live.Ask("reply 1", "ok");
    stopped.Ask("reply 2", "ok");
    stopped.Signal(SIGSTOP);
    EXPECT_EQ(Outcomes(local.Transport.BroadcastToPeers(700, 0, 0)),
              Outcomes({Outcome(live.Pid(), "answered", 1), Outcome(stopped.Pid(), "timedout")}));
    // 702 comes first and twice, so the notes expected below, 701 and then 702, show that they are
    // neither repeated nor in the order of sending.
    for (uint32_t msg : {702, 701, 702})
        EXPECT_EQ(Outcomes(local.Transport.BroadcastToPeers(msg, 0, 0)),
                  Outcomes({Outcome(live.Pid(), "answered", 1), Outcome(stopped.Pid(), "hung")}));

    stopped.Signal(SIGCONT);
    EXPECT_EQ(stopped.Expect(""), Got(700, 0, 0)); // the late one, which it still answers
    EXPECT_EQ(stopped.Expect(""), "missed 701"); // sent when its answer to 700 arrives
    EXPECT_EQ(stopped.Expect(""), "missed 702");
    EXPECT_EQ(Outcomes(local.Transport.BroadcastToPeers(703, 0, 0)),
              Outcomes({Outcome(live.Pid(), "answered", 1), Outcome(stopped.Pid(), "answered", 2)}));
    EXPECT_EQ(stopped.Expect(""), Got(703, 0, 0));
    // The live peer gets all five broadcasts in sending order, 702 twice: repeats are merged only
    // in the notes for a skipped peer.
    for (uint32_t msg : {700, 702, 701, 702, 703})
        EXPECT_EQ(live.Expect(""), Got(msg, 0, 0)); // never skipped, never told
}

// The socket of a tool that was killed goes when the next process joins; those of a running
// and of a stopped process stay.
TEST(SocketTransport, JoiningRemovesTheSocketsOfKilledProcessesOnly)
{
    ipctest::TTestSession session;
    // These peers are given no transport to serve, because this process joins only later; its
    // joining is the event under test.
    ipctest::TPeerProcess killed, live, stopped;
    auto socketOf = [&](const ipctest::TPeerProcess& p) {
        return session.Directory + "/peer-" + std::to_string(p.Pid()) + ".sock";
    };
    // SIGKILL cannot be caught, so the process has no chance to remove its own socket file.
    killed.Signal(SIGKILL);
    killed.WaitExit();
    stopped.Signal(SIGSTOP);
    ASSERT_TRUE(Exists(socketOf(killed))); // nobody has noticed yet

    TLocalPeer joining;
    // Nothing has been sent or served since the transport was built, so its constructor must have
    // done the removal.
    EXPECT_FALSE(Exists(socketOf(killed)));
    EXPECT_TRUE(Exists(socketOf(live)));
    // A stopped process does not respond, but its socket is still open, so silence alone must not
    // count as death.
    EXPECT_TRUE(Exists(socketOf(stopped)));
    stopped.Signal(SIGCONT);
    live.Ask("reply 4", "ok");
    // stopped was never told what to reply, hence its result of 0.
    EXPECT_EQ(Outcomes(joining.Transport.BroadcastToPeers(710, 0, 0)),
              Outcomes({Outcome(live.Pid(), "answered", 4), Outcome(stopped.Pid(), "answered", 0)}));
}

TEST(SocketTransport, DeadPeersAreSkippedAndForgotten)
{
    ipctest::TTestSession session;
    TLocalPeer local;
    ipctest::TPeerProcess live(&local.Transport), doomed(&local.Transport);
    live.Ask("reply 1", "ok");
    local.Transport.BroadcastToPeers(800, 0, 0); // connected to both
    std::string socket = local.Transport.PeerSocketPath(static_cast<uint32_t>(doomed.Pid()));
    ASSERT_TRUE(Exists(socket));
    doomed.Signal(SIGKILL);
    doomed.WaitExit();

    // The first broadcast after the death reports the peer as gone and removes its socket file;
    // the next one no longer lists it at all.
    EXPECT_EQ(Outcomes(local.Transport.BroadcastToPeers(801, 0, 0)),
              Outcomes({Outcome(live.Pid(), "answered", 1), Outcome(doomed.Pid(), "gone")}));
    EXPECT_FALSE(Exists(socket));
    EXPECT_EQ(Outcomes(local.Transport.BroadcastToPeers(802, 0, 0)), Outcomes({Outcome(live.Pid(), "answered", 1)}));
}

TEST(SocketTransport, APeerKilledWhileOthersWaitForItReleasesThem)
{
    ipctest::TTestSession session;
    TLocalPeer local;
    ipctest::TPeerProcess sender(&local.Transport), victim(&local.Transport);
    // Set so long that the broadcast can end in reasonable time only by noticing the victim's
    // death, not by running out.
    sender.Ask("timeout 600000", "ok");
    sender.Ask("broadcast 900 0 0", "broadcast"); // connected to the victim and to us
    // Stopped first, so that the victim cannot answer 901 before it is killed. SIGKILL works on a
    // stopped process too.
    victim.Signal(SIGSTOP);
    sender.Command("broadcast 901 0 0");
    victim.Signal(SIGKILL);
    victim.WaitExit();
    EXPECT_EQ(sender.Expect("broadcast"), Outcomes({Outcome(getpid(), "answered", 99), Outcome(victim.Pid(), "gone")}));
}

TEST(SocketTransport, MalformedPacketsAreDroppedAndTheConnectionGoesOn)
{
    ipctest::TTestSession session;
    TLocalPeer local;
    int raw = ConnectRaw(local.Transport.SocketPath());
    ASSERT_GE(raw, 0);
    platform::TPeerFrameBytes valid =
        platform::EncodePeerFrame({platform::pfkRequest, 77, platform::HWND_BROADCAST, 0xC000, 1, 2, 0});
    platform::TPeerFrameBytes badKind = valid;
    // Only this byte changes, so length and beginning stay those of a valid frame.
    badKind[3] = 9;
    // Well formed, but it answers a request 12345 that was never sent to this connection.
    platform::TPeerFrameBytes strayReply = platform::EncodePeerFrame({platform::pfkReply, 12345, 0, 0, 0, 0, 1});
    // Starts with a complete valid frame, so only the length gives it away; a receiver that looked
    // at the leading bytes alone would deliver it.
    std::vector<uint8_t> oversized(4096, 'P');
    std::copy(valid.begin(), valid.end(), oversized.begin());
    const std::vector<uint8_t> junk[] = {
        {},
        {'P', 'X', 1},
        std::vector<uint8_t>(valid.begin(), valid.end() - 1),
        std::vector<uint8_t>(badKind.begin(), badKind.end()),
        std::vector<uint8_t>(strayReply.begin(), strayReply.end()),
        oversized,
    };
    // For the empty packet recv returns 0, the same value as for a closed connection, and the
    // transport must not take it for the end.
    for (const auto& packet : junk)
        ASSERT_EQ(send(raw, packet.data(), packet.size(), 0), static_cast<ssize_t>(packet.size()));
    // Sent last on the same connection, so an answer to it shows that the connection outlived all
    // six packets before.
    ASSERT_EQ(send(raw, valid.data(), valid.size(), 0), static_cast<ssize_t>(valid.size()));

    ASSERT_TRUE(ServeUntilReadable(local.Transport, raw));
    uint8_t answer[64];
    ssize_t n = recv(raw, answer, sizeof answer, 0);
    // A failed recv gives -1, which would become a huge size_t; clamped to 0 it simply fails to
    // decode.
    auto reply = platform::DecodePeerFrame(answer, static_cast<size_t>(std::max<ssize_t>(n, 0)));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Kind, platform::pfkReply);
    EXPECT_EQ(reply->Id, 77u);
    EXPECT_EQ(reply->Result, 99);
    ASSERT_EQ(local.Received.size(), 1u); // only the valid request was delivered
    close(raw);
}

TEST(SocketTransport, AProcessOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    ipctest::TTestSession session;
    TLocalPeer local;
    std::string path = local.Transport.SocketPath();
    // The child leaves through _exit on every path, so the destructors of its copies of session
    // and local do not run and the parent's socket file stays in place.
    pid_t child = fork();
    if (child == 0) {
        // Become nobody, keeping only the right to pass the private directory's permissions,
        // so that nothing but the credential check stands between this process and the socket.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2] = {};
        // Version 3 of the capability interface takes two 32-bit words per set; both capabilities
        // have numbers below 32, so they belong in the first.
        caps[0].effective = caps[0].permitted = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        // The order matters. Without PR_SET_KEEPCAPS, giving up user 0 would clear the permitted
        // capabilities; groups can only be changed while still root; and the user change empties
        // the effective set anyway, so capset must come last to restore it.
        if (prctl(PR_SET_KEEPCAPS, 1) != 0 || setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
            setresuid(65534, 65534, 65534) != 0 || syscall(SYS_capset, &header, caps) != 0)
            _exit(3);
        int fd = ConnectRaw(path);
        if (fd < 0)
            _exit(2);
        // A perfectly valid request, so that a missing answer can only be due to who sent it.
        platform::TPeerFrameBytes request =
            platform::EncodePeerFrame({platform::pfkRequest, 1, platform::HWND_BROADCAST, 0xC000, 1, 2, 0});
        send(fd, request.data(), request.size(), 0);
        uint8_t answer[64];
        _exit(recv(fd, answer, sizeof answer, 0) > 0 ? 1 : 0); // 0: closed unanswered
    }
    int status = 0;
    // waitpid with WNOHANG gives 0 while the child runs. The transport must be served meanwhile,
    // or the child would block in recv with nobody to judge its connection.
    for (int round = 0; round < 3000 && waitpid(child, &status, WNOHANG) == 0; ++round) {
        pollfd fd{local.Transport.EventDescriptor(), POLLIN, 0};
        if (poll(&fd, 1, 10) > 0)
            local.Transport.Service();
    }
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "this machine does not let root become another user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: could not connect";
    EXPECT_TRUE(local.Received.empty());
}

TEST(SocketTransport, ASocketPathBeyondTheLimitIsRefusedNotCut)
{
    ipctest::TTestSession session;
    // A legal name for mkdir, but with even the shortest socket name, "/peer-1.sock" at 12
    // characters, the path passes the 108 bytes that sun_path holds on Linux.
    std::string deep = session.Root + "/" + std::string(100, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    try {
        TSocketTransport transport([](HWND, uint32_t, uint32_t, uint32_t) { return intptr_t{0}; }, deep);
        ADD_FAILURE() << "a socket path of " << transport.SocketPath().size() << " bytes was accepted";
    } catch (const platform::ESessionError& e) {
        EXPECT_NE(std::string(e.what()).find("socket path too long"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(deep)); // nothing was bound under a shortened name either
}

TEST(SocketTransport, LeavingRemovesTheSocket)
{
    ipctest::TTestSession session;
    std::string path;
    {
        TLocalPeer local;
        // Kept outside the block, because the transport that knows the path is gone by the last
        // check.
        path = local.Transport.SocketPath();
        EXPECT_TRUE(Exists(path));
    }
    EXPECT_FALSE(Exists(path));
}

TEST(SocketTransport, AHandlerThatThrowsStillAnswersItsRequester)
{
    ipctest::TTestSession session;
    TSocketTransport transport(
        [](HWND, uint32_t, uint32_t, uint32_t) -> intptr_t { throw platform::Exception("handler failed"); });
    int raw = ConnectRaw(transport.SocketPath());
    ASSERT_GE(raw, 0);
    platform::TPeerFrameBytes request =
        platform::EncodePeerFrame({platform::pfkRequest, 5, platform::HWND_BROADCAST, 0xC000, 1, 2, 0});
    ASSERT_EQ(send(raw, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));

    bool thrown = false;
    // The exception comes out of whichever Service call handles the request; an earlier call may
    // have only the new connection to deal with, so the loop goes on until it is seen.
    for (int round = 0; round < 3000 && !thrown; ++round) {
        pollfd fd{transport.EventDescriptor(), POLLIN, 0};
        if (poll(&fd, 1, 10) <= 0)
            continue;
        try {
            transport.Service();
        } catch (const platform::Exception& e) {
            thrown = std::string(e.what()) == "handler failed";
        }
    }
    EXPECT_TRUE(thrown);
    uint8_t answer[64];
    // MSG_DONTWAIT demands that the answer was sent before the exception left Service; if it was
    // not, the read fails at once instead of hanging.
    ssize_t n = recv(raw, answer, sizeof answer, MSG_DONTWAIT);
    auto reply = platform::DecodePeerFrame(answer, static_cast<size_t>(std::max<ssize_t>(n, 0)));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Id, 5u);
    // The handler produced no value, so the requester gets 0 and is not left waiting for its
    // timeout.
    EXPECT_EQ(reply->Result, 0);
    close(raw);
}
