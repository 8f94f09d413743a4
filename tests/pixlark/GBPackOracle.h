// The compressor and the console's decompressor written the plain way, straight from their rules,
// and the generated inputs they are compared on. The plain search tries every earlier start in
// increasing order, so it is quadratic and obviously right; the unit tests, the fuzz target and
// the benchmark hold the library's fast search to it, on whole streams (Pack) or, for inputs too
// long for that, at chosen positions (ChoicesArePlain). Shares no code with the library.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace gbpack_oracle {

using Bytes = std::vector<uint8_t>;

// First source position a copy at i may use: every earlier position up to 64 KiB of input, then
// the start of the 32 KiB block before i's own.
inline int32_t FirstCandidate(int32_t i) { return i < 65536 ? 0 : (i / 32768 - 1) * 32768; }

struct Match {
    int32_t Length = 0; // 0 when nothing earlier matches
    int32_t Start = 0; // the lowest source among the matches of that length
};

// The longest earlier match at i by trying every candidate start in increasing order.
inline Match PlainLongestMatch(std::span<const uint8_t> in, int32_t i)
{
    const auto n = static_cast<int32_t>(in.size());
    Match m;
    for (int32_t j = FirstCandidate(i); j < i; ++j) {
        int32_t t = 0;
        while (t < 64 && i + t < n && j + t < i && in[j + t] == in[i + t])
            ++t;
        if (t > m.Length)
            m = {t, j};
    }
    return m;
}

// The item the encoder's rules choose at position i, m being the longest earlier match there: its
// code byte and what follows it, a literal byte being {0xC0, byte}, and the input bytes it covers.
struct Choice {
    uint8_t Item[3] = {};
    size_t ItemSize = 0;
    int32_t Covers = 0;

    bool IsLiteral() const { return Item[0] == 0xC0 && ItemSize == 2 && Covers == 1; }
    bool operator==(const Choice&) const = default;
};

inline Choice ChooseAt(std::span<const uint8_t> in, int32_t i, Match m)
{
    const auto n = static_cast<int32_t>(in.size());
    int32_t r = 1;
    while (r < 64 && i + r < n && in[i + r] == in[i])
        ++r;
    int32_t k = 1;
    while (k < 64 && i + 2 * k + 1 < n && in[i + 2 * k] == in[i] && in[i + 2 * k + 1] == in[i + 1])
        ++k;
    if (r >= 3 && r > k && r > m.Length)
        return {{static_cast<uint8_t>(r - 1), in[i]}, 2, r};
    if (k >= 3 && 2 * k > m.Length)
        return {{static_cast<uint8_t>(0x40 | (k - 1)), in[i], in[i + 1]}, 3, 2 * k};
    if (m.Length >= 4) {
        const auto offset = static_cast<uint16_t>(m.Start - i);
        return {{static_cast<uint8_t>(0x80 | (m.Length - 1)), static_cast<uint8_t>(offset & 0xFF),
                 static_cast<uint8_t>(offset >> 8)},
                3,
                m.Length};
    }
    return {{0xC0, in[i]}, 2, 1};
}

// The encoder with the match search passed in: longestAt(i) at each position it stops at, in
// increasing order. Literal bytes wait until another item or the end, 64 at a time at most. A
// search may report matches shorter than 3 as 0, which changes no choice: a byte or pair run of 3
// or more beats them, and a copy needs 4.
template <typename Search>
Bytes PackWith(std::span<const uint8_t> in, Search&& longestAt)
{
    Bytes out, pending;
    auto flush = [&] {
        if (pending.empty())
            return;
        out.push_back(static_cast<uint8_t>(0xC0 | (pending.size() - 1)));
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    };
    for (int32_t i = 0; i < static_cast<int32_t>(in.size());) {
        const Choice c = ChooseAt(in, i, longestAt(i));
        if (c.IsLiteral()) {
            if (pending.size() == 64)
                flush();
            pending.push_back(c.Item[1]);
        } else {
            flush();
            out.insert(out.end(), c.Item, c.Item + c.ItemSize);
        }
        i += c.Covers;
    }
    flush();
    out.push_back(0);
    return out;
}

inline Bytes Pack(std::span<const uint8_t> in)
{
    return PackWith(in, [in](int32_t i) { return PlainLongestMatch(in, i); });
}

// The console's decompressor, item by item and byte by byte; nullopt for a stream the library must
// refuse: one that ends before its end marker, a copy from before the output's start or with offset
// 0, or more output than outSize.
inline std::optional<Bytes> Unpack(std::span<const uint8_t> s, size_t outSize)
{
    Bytes out;
    for (size_t at = 0;;) {
        if (at >= s.size())
            return std::nullopt;
        const uint8_t code = s[at++];
        if (code == 0)
            return out;
        const size_t count = (code & 0x3F) + 1;
        const size_t payload = code >> 6 == 3 ? count : code >> 6 == 0 ? 1 : 2;
        if (s.size() - at < payload)
            return std::nullopt;
        const uint8_t* p = s.data() + at;
        at += payload;
        switch (code >> 6) {
        case 0: out.insert(out.end(), count, p[0]); break;
        case 1:
            for (size_t t = 0; t < count; ++t)
                out.insert(out.end(), {p[0], p[1]});
            break;
        case 2: {
            const size_t offset = p[0] | p[1] << 8, distance = 65536 - offset;
            if (offset == 0 || distance > out.size())
                return std::nullopt;
            for (size_t t = 0; t < count; ++t)
                out.push_back(out[out.size() - distance]);
            break;
        }
        default: out.insert(out.end(), p, p + count); break;
        }
        if (out.size() > outSize)
            return std::nullopt;
    }
}

// Whether stream, which must decode to in, holds at each input position in [from, to) where it
// starts an item (or has a literal byte) the choice the plain search gives there, and groups its
// literal bytes as the encoder does. Each choice depends on its position alone, so a long input
// is checked where it matters at the plain search's cost per position checked, not the whole
// stream's.
inline bool ChoicesArePlain(std::span<const uint8_t> in, std::span<const uint8_t> stream, int32_t from, int32_t to)
{
    const std::optional<Bytes> decoded = Unpack(stream, in.size());
    if (!decoded || !std::ranges::equal(*decoded, in))
        return false;
    auto plainAt = [&](int32_t i) { return ChooseAt(in, i, PlainLongestMatch(in, i)); };
    int32_t i = 0;
    for (size_t at = 0; stream[at] != 0;) {
        const uint8_t code = stream[at];
        const auto count = static_cast<int32_t>((code & 0x3F) + 1);
        if (code >> 6 == 3) {
            for (int32_t t = 0; t < count; ++t)
                if (i + t >= from && i + t < to && !plainAt(i + t).IsLiteral())
                    return false;
            at += 1 + static_cast<size_t>(count);
            if (count < 64 && stream[at] >> 6 == 3) // the encoder only ends a literal item at 64
                return false;
        } else {
            const size_t size = code >> 6 == 0 ? 2 : 3;
            if (i >= from && i < to) {
                const Choice c = plainAt(i);
                const auto item = stream.begin() + static_cast<ptrdiff_t>(at);
                if (c.ItemSize != size || !std::equal(c.Item, c.Item + size, item))
                    return false;
            }
            at += size;
        }
        i += code >> 6 == 1 ? 2 * count : count;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Generated inputs: each is a pure function of its size and seed.

inline uint8_t Byte(std::mt19937& rng) { return static_cast<uint8_t>(rng()); }

inline Bytes Random(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (uint8_t& x : b)
        x = Byte(rng);
    return b;
}

// 2bpp tiles (16 bytes: 8 rows of two bit planes) drawn from a few row patterns, with blank rows,
// repeated rows and whole tiles repeated from earlier, as tile sets and maps are.
inline Bytes TileLike(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes rows;
    for (int p = 0; p < 12; ++p)
        rows.insert(rows.end(), {Byte(rng), Byte(rng)});
    Bytes b;
    while (b.size() < n) {
        if (b.size() >= 16 && rng() % 3 == 0) {
            const size_t tiles = b.size() / 16;
            const size_t from = (tiles - 1 - rng() % std::min<size_t>(tiles, 64)) * 16;
            for (size_t t = 0; t < 16; ++t)
                b.push_back(b[from + t]);
            continue;
        }
        uint8_t lo = 0, hi = 0;
        for (int row = 0; row < 8; ++row) {
            const uint32_t pick = rng() % 20;
            if (pick < 6) {
                lo = hi = 0;
            } else if (pick < 16) {
                lo = rows[2 * (pick % 12)];
                hi = rows[2 * (pick % 12) + 1];
            } // else the previous row again
            b.insert(b.end(), {lo, hi});
        }
    }
    b.resize(n);
    return b;
}

// Runs of one byte, 1 to 300 long.
inline Bytes LongRuns(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes b;
    while (b.size() < n)
        b.insert(b.end(), 1 + rng() % 300, Byte(rng));
    b.resize(n);
    return b;
}

// Runs of a byte pair, 1 to 150 pairs long, some with both bytes equal.
inline Bytes BytePairs(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes b;
    while (b.size() < n) {
        const uint8_t x = Byte(rng), y = rng() % 4 == 0 ? x : Byte(rng);
        for (uint32_t c = 1 + rng() % 150; c > 0; --c)
            b.insert(b.end(), {x, y});
    }
    b.resize(n);
    return b;
}

// One random block of `period` bytes, repeated.
inline Bytes Periodic(size_t n, size_t period, uint32_t seed)
{
    const Bytes block = Random(period, seed);
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = block[i % period];
    return b;
}

// Blocks of 4 to 100 bytes from a small pool, each followed by a separator that occurs nowhere
// else (a 3-byte counter after a marker byte), so every copy ends exactly at a block's end.
inline Bytes RepeatedBlocks(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<Bytes> pool;
    for (int p = 0; p < 8; ++p) {
        Bytes block = Random(4 + rng() % 97, seed + 1 + static_cast<uint32_t>(p));
        for (uint8_t& x : block)
            x &= 0x7F;
        pool.push_back(block);
    }
    Bytes b;
    for (uint32_t count = 0; b.size() < n; ++count) {
        const Bytes& block = pool[rng() % pool.size()];
        b.insert(b.end(), block.begin(), block.end());
        b.insert(b.end(),
                 {0xFF, static_cast<uint8_t>(0x80 | (count >> 14 & 0x7F)),
                  static_cast<uint8_t>(0x80 | (count >> 7 & 0x7F)), static_cast<uint8_t>(0x80 | (count & 0x7F))});
    }
    b.resize(n);
    return b;
}

// Many earlier candidates that match long but never 64 bytes: one 63-byte block repeated, each
// copy followed by a different random byte. A search that walks every candidate of a hash chain
// does quadratic work here.
inline Bytes NearRepeats(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    const Bytes block = Random(63, seed ^ 0xA5A5u);
    Bytes b;
    while (b.size() < n) {
        b.insert(b.end(), block.begin(), block.end());
        b.push_back(Byte(rng));
    }
    b.resize(n);
    return b;
}

struct NamedInput {
    std::string Name;
    Bytes Data;
};

// The generated kinds at one size, one input each (periodic data at periods 2..64 is separate).
inline std::vector<NamedInput> Kinds(size_t n, uint32_t seed)
{
    return {{"random", Random(n, seed)},           {"tile_like", TileLike(n, seed)},
            {"long_runs", LongRuns(n, seed)},      {"byte_pairs", BytePairs(n, seed)},
            {"periodic_7", Periodic(n, 7, seed)},  {"repeated_blocks", RepeatedBlocks(n, seed)},
            {"near_repeats", NearRepeats(n, seed)}};
}

} // namespace gbpack_oracle
