// Broadcast latency of the peer transport, next to the floor it is built on: one raw round trip
// of a 32-byte packet over a Unix sequenced-packet socket to an echoing process. Each case also
// reports the median of its single calls (median_us), as the mean hides the shape.
//
// The peers are idle child processes of this program, each with its own transport, forked
// before the benchmarks start; they die with it.
#include <platform/session/Session.h>
#include <platform/session/SocketTransport.h>

#include "RoundTrip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::EchoForever;
using bench::ReportMedian;
using TClock = std::chrono::steady_clock;

[[noreturn]] void ServeForever(const std::string& directory)
{
    platform::TSocketTransport transport([](platform::HWND, uint32_t, uint32_t, uint32_t) { return intptr_t{1}; },
                                         directory);
    for (;;) {
        pollfd fd{transport.EventDescriptor(), POLLIN, 0};
        if (poll(&fd, 1, -1) > 0)
            transport.Service();
    }
}

template <class F>
pid_t Spawn(F body)
{
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        body();
    }
    return pid;
}

struct TSession {
    std::string Directory;
    std::vector<pid_t> Peers;
};

TSession StartPeers(const std::string& root, const char* name, int count)
{
    TSession session{root + "/" + name, {}};
    platform::EnsurePrivateDirectory(session.Directory);
    for (int i = 0; i < count; ++i)
        session.Peers.push_back(Spawn([&] { ServeForever(session.Directory); }));
    return session;
}

std::string Root;
TSession OnePeer, TenPeers;
int EchoSocket = -1;

void RawRoundTrip(benchmark::State& state) { bench::MeasureRoundTrips(state, EchoSocket); }

long Answered(platform::TSocketTransport& transport)
{
    std::vector<platform::TPeerOutcome> outcomes = transport.BroadcastToPeers(0xC000, 0, 0);
    return std::count_if(outcomes.begin(), outcomes.end(),
                         [](const auto& o) { return o.Status == platform::psAnswered; });
}

void Broadcast(benchmark::State& state, const TSession* peers)
{
    const TSession& session = *peers;
    platform::TSocketTransport transport([](platform::HWND, uint32_t, uint32_t, uint32_t) { return intptr_t{0}; },
                                         session.Directory);
    // The peers start on their own time; wait until all of them answer.
    while (Answered(transport) < static_cast<long>(session.Peers.size()))
        usleep(1000);
    std::vector<double> micros;
    for (auto _ : state) {
        TClock::time_point start = TClock::now();
        transport.Broadcast(0xC000, 1, 2);
        micros.push_back(std::chrono::duration<double, std::micro>(TClock::now() - start).count());
    }
    state.counters["peers"] = static_cast<double>(session.Peers.size());
    ReportMedian(state, micros);
}

} // namespace

BENCHMARK(RawRoundTrip);
BENCHMARK_CAPTURE(Broadcast, one_peer, &OnePeer);
BENCHMARK_CAPTURE(Broadcast, ten_peers, &TenPeers);

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/peer-bench-XXXXXX";
    Root = mkdtemp(pattern);
    OnePeer = StartPeers(Root, "one", 1);
    TenPeers = StartPeers(Root, "ten", 10);
    int pair[2];
    socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair);
    Spawn([&] {
        close(pair[0]);
        EchoForever(pair[1]);
    });
    close(pair[1]);
    EchoSocket = pair[0];

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const TSession* session : {&OnePeer, &TenPeers})
        for (pid_t pid : session->Peers)
            kill(pid, SIGKILL);
    std::filesystem::remove_all(Root);
    return 0;
}
