// Driver for fuzz targets when libFuzzer is not linked: replays every file named on the
// command line, then feeds --runs=N seeded pseudo-random inputs (default 1000) of up to
// --max-len=N bytes (default 4096). Exits non-zero only through a crash or sanitizer report.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    long runs = 1000;
    size_t maxLen = 4096;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--runs=", 0) == 0) {
            runs = std::stol(arg.substr(7));
        } else if (arg.rfind("--max-len=", 0) == 0) {
            maxLen = std::stoul(arg.substr(10));
        } else {
            std::ifstream in(arg, std::ios::binary);
            std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(data.data(), data.size());
        }
    }
    // Random inputs mixed with runs of repeated bytes, so structure-sensitive paths are reached.
    std::mt19937_64 rng(0x5EED);
    std::vector<uint8_t> data;
    for (long r = 0; r < runs; ++r) {
        data.resize(rng() % (maxLen + 1));
        for (size_t i = 0; i < data.size();) {
            size_t run = 1 + rng() % 16;
            uint8_t value = static_cast<uint8_t>(rng());
            bool repeat = rng() % 4 == 0;
            for (size_t k = 0; k < run && i < data.size(); ++k, ++i)
                data[i] = repeat ? value : static_cast<uint8_t>(rng());
        }
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    std::printf("%ld random inputs ran\n", runs);
    return 0;
}
