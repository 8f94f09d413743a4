// Edit-to-applied latency of the tile exchange: TileToExchange returns once every receiver has
// copied the tile into its own tile list, so its time is the whole trip from one tool's edit to
// the other tools' data. Next to it, the floor it is built on: one raw round trip of a 32-byte
// packet over a Unix sequenced-packet socket to an echoing process. Each case also reports the
// median of its single calls (median_us).
//
// The receivers are exchange_peer tool processes, each in the private session of its case;
// this program publishes from a headless form of its own.
#include <pixlark/ColorController.h>
#include <pixlark/GBTileExchanger.h>
#include <platform/base/List.h>
#include <platform/session/Session.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/PeerLink.h>

#include "RoundTrip.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::EchoForever;
using bench::ReportMedian;
using TClock = std::chrono::steady_clock;

constexpr int32_t TileCount = 64;

// One receiving tool: exchange_peer set up to follow the exchange "Bench" without printing
// its events; ready once it has answered every setup command.
class TReceiver {
public:
    TReceiver()
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            throw std::runtime_error("pipe failed");
        Pid = fork();
        if (Pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            execl(EXCHANGE_PEER_PATH, EXCHANGE_PEER_PATH, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        ToPeer = in[1];
        FromPeer = out[0];
        const std::string setup = "quiet\nopen Bench ro\ntiles 0 0 0\nactive 1\n";
        if (write(ToPeer, setup.data(), setup.size()) != static_cast<ssize_t>(setup.size()))
            throw std::runtime_error("cannot set up exchange_peer");
        AwaitLines(5); // "ready" and four answers
    }
    ~TReceiver()
    {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        close(ToPeer);
        close(FromPeer);
    }
    TReceiver(const TReceiver&) = delete;
    TReceiver& operator=(const TReceiver&) = delete;

private:
    void AwaitLines(int count)
    {
        char c;
        while (count > 0 && read(FromPeer, &c, 1) == 1)
            count -= c == '\n';
        if (count > 0)
            throw std::runtime_error("exchange_peer ended during its setup");
    }
    pid_t Pid = -1;
    int ToPeer = -1;
    int FromPeer = -1;
};

// A case's own session directory, with its receivers started in it and this process joined.
class TBenchSession {
public:
    explicit TBenchSession(int receivers)
    {
        char pattern[] = "/tmp/exchange-bench-XXXXXX";
        Root = mkdtemp(pattern);
        setenv("XDG_RUNTIME_DIR", Root.c_str(), 1);
        for (int i = 0; i < receivers; ++i)
            Receivers.push_back(std::make_unique<TReceiver>());
    }
    ~TBenchSession()
    {
        platform::LeavePeerSession();
        Receivers.clear();
        unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(Root);
    }

private:
    std::string Root;
    std::vector<std::unique_ptr<TReceiver>> Receivers;
};

void RawRoundTrip(benchmark::State& state)
{
    int pair[2];
    socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair);
    pid_t echo = fork();
    if (echo == 0) {
        close(pair[0]);
        EchoForever(pair[1]);
    }
    close(pair[1]);
    bench::MeasureRoundTrips(state, pair[0]);
    close(pair[0]);
    waitpid(echo, nullptr, 0);
}

void TileToExchange(benchmark::State& state)
{
    TBenchSession session(static_cast<int>(state.range(0)));
    platform::TForm form(nullptr);
    pixlark::TGBColorController controller(static_cast<platform::HDC>(0));
    pixlark::GBColorController = &controller;
    platform::TList tiles;
    for (int32_t n = 0; n < TileCount; ++n)
        tiles.Add(new pixlark::TGBTile{});
    {
        pixlark::TGBTileExchanger publisher(&form, false);
        publisher.TileData = &tiles;
        publisher.SetFileName("Bench");
        publisher.SetActive(true); // the receivers adopt the whole set
        std::vector<double> micros;
        int32_t n = 0;
        for (auto _ : state) {
            auto& tile = *static_cast<pixlark::TGBTile*>(tiles[n]);
            TClock::time_point start = TClock::now();
            tile.Pixels[n % 64] ^= 3; // the edit
            publisher.TileToExchange(n);
            micros.push_back(std::chrono::duration<double, std::micro>(TClock::now() - start).count());
            n = (n + 1) % TileCount;
        }
        state.counters["receivers"] = static_cast<double>(state.range(0));
        ReportMedian(state, micros);
    }
    for (void* tile : tiles)
        delete static_cast<pixlark::TGBTile*>(tile);
    pixlark::GBColorController = nullptr;
}

} // namespace

BENCHMARK(RawRoundTrip);
BENCHMARK(TileToExchange)->Arg(1)->Arg(10);

int main(int argc, char** argv)
{
    platform::Application->SetBackendName("headless");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
