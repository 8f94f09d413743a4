// What the inter-process benchmarks share: the median of single calls as a counter, and the
// raw socket round trip to an echoing process that they compare against.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace bench {

// Adds median_us: the mean hides the shape of the distribution.
inline void ReportMedian(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty())
        return;
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
}

// Sends every packet that arrives on fd straight back; ends the process when fd closes.
[[noreturn]] inline void EchoForever(int fd)
{
    uint8_t packet[64];
    for (ssize_t n; (n = recv(fd, packet, sizeof packet, 0)) > 0;)
        send(fd, packet, static_cast<size_t>(n), 0);
    _exit(0);
}

// One raw round trip of a 32-byte packet per iteration, to the echoing process on socket.
inline void MeasureRoundTrips(benchmark::State& state, int socket)
{
    using TClock = std::chrono::steady_clock;
    uint8_t packet[32] = {'P', 'X', 1, 1};
    std::vector<double> micros;
    for (auto _ : state) {
        TClock::time_point start = TClock::now();
        send(socket, packet, sizeof packet, 0);
        recv(socket, packet, sizeof packet, 0);
        micros.push_back(std::chrono::duration<double, std::micro>(TClock::now() - start).count());
    }
    ReportMedian(state, micros);
}

} // namespace bench
