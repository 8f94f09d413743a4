// Driver for fuzz targets when libFuzzer is not linked: replays every file named on the
// command line and every file in a directory named there (a corpus, in name order), then feeds
// --runs=N seeded pseudo-random inputs (default 1000) of up to --max-len=N bytes (default 4096).
// Exits non-zero only through a crash or sanitizer report, or when a named path is missing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Replay(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(data.data(), data.size());
}

// The number of inputs replayed; a missing path is an error, so a moved corpus is not silently
// skipped.
size_t ReplayPath(const std::filesystem::path& path)
{
    if (!std::filesystem::is_directory(path)) {
        if (!std::filesystem::is_regular_file(path)) {
            std::fprintf(stderr, "%s: no such file or directory\n", path.c_str());
            std::exit(2);
        }
        Replay(path);
        return 1;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        Replay(file);
    return files.size();
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 1000;
    size_t maxLen = 4096;
    size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--runs=", 0) == 0) {
            runs = std::stol(arg.substr(7));
        } else if (arg.rfind("--max-len=", 0) == 0) {
            maxLen = std::stoul(arg.substr(10));
        } else {
            replayed += ReplayPath(arg);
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
    std::printf("%zu inputs replayed, %ld random inputs ran\n", replayed, runs);
    return 0;
}
