// A candidate match search measured beside the library's suffix trees: hash chains over prefixes
// of 4, 8, 16 and 64 bytes, positions in increasing order. It gives the library's stream (the
// benchmark checks it), but loses on every kind: each position costs a table access per level
// where a suffix tree insertion costs fewer than two lookups, and on tile-like data a query
// still walks some 60 candidates of its 8-byte chain.
// FIXME: drop this header and its benchmarks in the next release, with the figures recorded in
// docs/design.md.
#pragma once

#include "../tests/pixlark/GBPackOracle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace gbpack_hash_chains {

constexpr int32_t MaxCount = 64; // matches are capped at 64 bytes
constexpr int32_t BlockBits = 15; // 32 KiB blocks bound the search for long inputs

constexpr int32_t BlockSize = int32_t{1} << BlockBits;

// The shortest match the search is asked for. Shorter ones decide nothing: a copy needs 4 bytes,
// a byte or pair run of 3 or more beats any match below 3 (rules 1 and 2 compare r > m and
// 2k > m), and a match of exactly 3 matters only against a byte run of exactly 3.
constexpr int32_t MinMatch = 3;

struct Match {
    int32_t Length = 0; // 0 when no match reaches the length asked for
    int32_t Start = 0; // lowest source position among the matches of that length
};

// The 8 bytes at p as a number, the first one lowest.
inline uint64_t LoadLittle64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return std::endian::native == std::endian::little ? v : __builtin_bswap64(v);
}

// A copy of the input with 128 zero bytes after it, so that whole-word comparisons and hashes
// near the end stay inside it. Every length is capped at the bytes left, so the padding never
// counts as matching.
class PaddedInput {
public:
    PaddedInput(const uint8_t* in, int32_t size) : Bytes(in, in + size) { Bytes.resize(Bytes.size() + 2 * MaxCount); }
    const uint8_t* At(int32_t p) const { return Bytes.data() + p; }

private:
    std::vector<uint8_t> Bytes;
};

// The number of equal leading bytes of a and b (each readable for 64 bytes), at most cap.
inline int32_t CommonPrefix(const uint8_t* a, const uint8_t* b, int32_t cap)
{
    int32_t t = 0;
    uint64_t diff = 0;
    while (t < cap && (diff = LoadLittle64(a + t) ^ LoadLittle64(b + t)) == 0)
        t += 8;
    return t < cap ? std::min(cap, t + std::countr_zero(diff) / 8) : cap;
}

// The longest earlier match for the encoder's position i: the longest prefix (up to 64 bytes) of
// the input at i that also occurs wholly inside the window before i, and its lowest
// start. The window is every earlier position up to 64 KiB of input; beyond, it starts at the
// 32 KiB block before i's own, so a source is never more than 65535 bytes back (the largest
// distance a 16-bit offset holds).
//
// Idea: hash chains over the 4-, 8-, 16- and 64-byte prefixes (one "level" each), every
// chain linking its positions in increasing order and remembering its first position in each
// 32 KiB block, so that a walk starts at the window's lowest candidate. The lowest start of the
// longest match is then the first candidate a walk finds at that length, and the levels bound
// how far a walk goes:
// - A level's first candidate that matches its whole prefix (with the source wholly before i)
//   is the lowest start of every length from there up to its common prefix with i; as the
//   sources' room i - j only shrinks along a chain, a chain with no such candidate has none
//   later, and the level above it cannot match either.
// - So the search climbs from the lowest level that can matter to the first level whose prefix
//   does not occur: the longest match is then shorter than that prefix, and only the chain of
//   the level below is walked on from the candidate found, until a candidate reaches the
//   length just short of the next prefix (or the cap), or the room left is no longer than the
//   best length (a later source ends at i sooner). A candidate is rejected by one byte, the one
//   after the best length, before its whole prefix is compared.
// - The encoder asks for the length that would change its choice (a run's length, a pair run's
//   byte length, or 4): a search for a long run's worth starts at a high level, and runs of 128
//   bytes or more need no search at all.
// Inserting a position costs a few table writes per level; the hashes come from the 8-byte
// words, the 16-, 32- and 64-byte ones each combining two of the length below, so a position
// costs one multiplication per hash. A match of exactly 3 bytes matters only for a run of 3 equal bytes
// (see MinMatch), so a 3-byte level keeps the first run of 3 of each byte value per block.
//
// A chain is the positions whose prefix has one hash (a table of heads per level), so it may
// hold other prefixes: every candidate's common prefix is compared, never assumed. The links sit
// in a ring of 64 KiB positions per level, enough for any window.
class EarlierMatchFinder {
public:
    EarlierMatchFinder(const uint8_t* in, int32_t size) : Input(in, size), Size(size)
    {
        const auto span = static_cast<uint32_t>(std::clamp(size, 256, 2 * BlockSize));
        RingMask = static_cast<int32_t>(std::bit_ceil(span)) - 1;
        HeadBits = std::bit_width(static_cast<uint32_t>(RingMask)) - HeadShrink;
        for (Level& level : Levels) {
            level.Heads = std::make_unique<Head[]>(size_t{1} << HeadBits);
            level.Links = std::make_unique_for_overwrite<uint16_t[]>(static_cast<size_t>(RingMask) + 1);
        }
        RunHeads.fill(Head{});
    }

    // The longest earlier match at i, if it is at least `need` bytes long (3 to 64): its exact
    // length and lowest start; otherwise Length 0. Queries must come in increasing order of i.
    Match LongestAt(int32_t i, int32_t need)
    {
        InsertBefore(i);
        const int32_t cap = std::min(MaxCount, Size - i);
        if (need > cap)
            return {};
        const int32_t window = std::max(0, (i >> BlockBits) - 1); // the first block of i's window
        const Match found = Longest(i, std::max(need, MinMatch + 1), cap, window);
        if (found.Length != 0 || need != MinMatch)
            return found;
        // need is 3 only for a byte run of exactly 3: is that run anywhere in the window?
        const int32_t run = FirstInWindow(RunHeads[Input.At(i)[0]], window);
        return run >= 0 && i - run >= MinMatch ? Match{MinMatch, run} : Match{};
    }

private:
    static constexpr int32_t HashCount = 5; // hashes of the 4-, 8-, 16-, 32- and 64-byte prefixes
    static constexpr std::array<int32_t, HashCount> HashLength = {4, 8, 16, 32, 64};
    static constexpr int32_t LevelCount = 4; // with a level for 32 bytes too, it is slower still
    static constexpr std::array<int32_t, LevelCount> LevelHash = {0, 1, 2, 4}; // which hash each level uses
    static constexpr std::array<int32_t, LevelCount> LevelLength = [] {
        std::array<int32_t, LevelCount> lengths{};
        for (size_t l = 0; l < LevelCount; ++l)
            lengths[l] = HashLength[static_cast<size_t>(LevelHash[l])];
        return lengths;
    }();
    static constexpr int HeadShrink = 2; // a head per 4 ring slots: small enough to stay in cache
    static constexpr int32_t None = -(int32_t{1} << 30); // no position, in no block
    static constexpr int32_t HashRing = 256; // hashes kept around the insertion point
    static constexpr int32_t Lookahead = MaxCount - 8 + 1; // a 64-byte hash needs words this far on
    static constexpr int32_t ChunkSize = HashRing - Lookahead - 8;

    static constexpr uint16_t NoFirst = 0xFFFF;

    // A chain's head: its last position so far, and its first positions in the last one's block
    // and in the block before that one (offsets in the block; NoFirst for none).
    struct Head {
        int32_t Last = None;
        uint16_t First = NoFirst;
        uint16_t FirstBefore = NoFirst;
    };
    struct Level {
        std::unique_ptr<Head[]> Heads; // by hash
        // By position modulo the ring: how far on the chain's next position lies, 0 for none yet.
        std::unique_ptr<uint16_t[]> Links;
    };

    static int32_t BlockOf(int32_t position) { return position >> BlockBits; }

    // The chain's first position in the window starting at block `window`, or None.
    static int32_t FirstInWindow(const Head& head, int32_t window)
    {
        const int32_t last = BlockOf(head.Last);
        if (last == window + 1 && head.FirstBefore != NoFirst)
            return (window << BlockBits) + head.FirstBefore;
        if (last == window || last == window + 1)
            return (last << BlockBits) + head.First;
        return None;
    }

    static void Append(Head& head, int32_t q)
    {
        if (const int32_t last = BlockOf(head.Last), block = BlockOf(q); last != block) {
            head.FirstBefore = last + 1 == block ? head.First : NoFirst;
            head.First = static_cast<uint16_t>(q & (BlockSize - 1));
        }
        head.Last = q;
    }

    void Link(Head& head, uint16_t* links, int32_t q) const
    {
        if (const int32_t distance = q - head.Last; distance <= RingMask) // else its slot serves another
            links[head.Last & RingMask] = static_cast<uint16_t>(distance);
        links[q & RingMask] = 0;
        Append(head, q);
    }

    int32_t NextOf(const uint16_t* links, int32_t j) const
    {
        const int32_t distance = links[j & RingMask];
        return distance == 0 ? None : j + distance;
    }

    // Hashes of the prefixes at every position below Hashed: the 8-byte word times a constant;
    // each longer level's hash at p combines the level below's at p and at p + half its length.
    // One level at a time, so that no step waits for the one before.
    void HashUpTo(int32_t limit)
    {
        static constexpr uint64_t Factors[HashCount] = {0x9E3779B97F4A7C15, 0xC2B2AE3D27D4EB4F, 0x165667B19E3779F9,
                                                        0xD6E8FEB86659FD93, 0xFF51AFD7ED558CCD};
        constexpr int32_t Mask = HashRing - 1;
        if (limit <= Hashed)
            return;
        for (int32_t p = Hashed; p < limit; ++p) {
            const uint64_t word = LoadLittle64(Input.At(p));
            Hashes[0][p & Mask] = (word & 0xFFFFFFFF) * Factors[0];
            Hashes[1][p & Mask] = word * Factors[1];
        }
        for (size_t level = 2; level < HashCount; ++level) {
            const int32_t half = HashLength[level - 1];
            const int32_t back = 2 * half - 8; // the hash at q is complete with the word at q + back
            const uint64_t* below = Hashes[level - 1];
            uint64_t* hashes = Hashes[level];
            for (int32_t q = std::max(0, Hashed - back); q < limit - back; ++q)
                hashes[q & Mask] = below[q & Mask] ^ below[(q + half) & Mask] * Factors[level];
        }
        Hashed = limit;
    }

    uint32_t Bucket(int32_t level, int32_t p) const
    {
        return static_cast<uint32_t>(
            Hashes[static_cast<size_t>(LevelHash[static_cast<size_t>(level)])][p & (HashRing - 1)] >> (64 - HeadBits));
    }

    // Inserts the positions from Next up to end, and hashes the prefixes at end.
    void InsertBefore(int32_t end)
    {
        while (Next < end) {
            const int32_t stop = std::min(end, Next + ChunkSize);
            HashUpTo(stop + Lookahead);
            for (; Next < stop; ++Next) {
                const int32_t q = Next, left = Size - q;
                for (int32_t level = 0; level < LevelCount && LevelLength[static_cast<size_t>(level)] <= left;
                     ++level) {
                    Level& l = Levels[static_cast<size_t>(level)];
                    Link(l.Heads[Bucket(level, q)], l.Links.get(), q);
                }
                if (left >= MinMatch) {
                    const uint8_t* s = Input.At(q);
                    if (s[0] == s[1] && s[0] == s[2])
                        Append(RunHeads[s[0]], q);
                }
            }
        }
        HashUpTo(end + Lookahead);
    }

    // The first candidate of a chain from `from` on whose match is at least `atLeast` bytes long
    // (its length in Length), or Length 0.
    Match FirstReaching(const uint16_t* links, int32_t from, int32_t i, const uint8_t* key, int32_t atLeast,
                        int32_t cap) const
    {
        for (int32_t j = from; j >= 0; j = NextOf(links, j)) {
            const int32_t room = i - j;
            if (room < atLeast)
                break;
            const int32_t length = CommonPrefix(Input.At(j), key, std::min(cap, room));
            if (length >= atLeast)
                return {length, j};
        }
        return {};
    }

    // The longest match at i of at least `atLeast` bytes (4 to cap), or Length 0.
    Match Longest(int32_t i, int32_t atLeast, int32_t cap, int32_t window) const
    {
        if (atLeast > cap)
            return {};
        const uint8_t* key = Input.At(i);
        int32_t level = 0;
        while (level + 1 < LevelCount && LevelLength[static_cast<size_t>(level) + 1] <= atLeast)
            ++level;
        auto firstReaching = [&](int32_t lv, int32_t length) {
            const Level& l = Levels[static_cast<size_t>(lv)];
            return FirstReaching(l.Links.get(), FirstInWindow(l.Heads[Bucket(lv, i)], window), i, key, length, cap);
        };
        Match best = firstReaching(level, atLeast);
        if (best.Length == 0)
            return {};
        // Climb while the next level's prefix occurs; the first candidate that reaches it is the
        // lowest start of its lengths (the candidates before reach less than the last level).
        int32_t bound = cap; // the longest match is at most this long
        while (level + 1 < LevelCount) {
            const int32_t above = LevelLength[static_cast<size_t>(level) + 1];
            if (above > cap)
                break;
            if (best.Length < above) {
                const Match higher = firstReaching(level + 1, above);
                if (higher.Length == 0) {
                    bound = above - 1;
                    break;
                }
                best = higher;
            }
            ++level;
        }
        const uint16_t* links = Levels[static_cast<size_t>(level)].Links.get();
        for (int32_t j = NextOf(links, best.Start); j >= 0 && best.Length < bound; j = NextOf(links, j)) {
            const int32_t room = i - j;
            if (room <= best.Length)
                break;
            const uint8_t* s = Input.At(j);
            if (s[best.Length] != key[best.Length])
                continue;
            if (const int32_t length = CommonPrefix(s, key, std::min(cap, room)); length > best.Length)
                best = {length, j};
        }
        return best;
    }

    PaddedInput Input;
    int32_t Size;
    int32_t RingMask = 0;
    int32_t HeadBits = 0;
    std::array<Level, LevelCount> Levels;
    std::array<Head, 256> RunHeads; // the 3-byte runs, by byte value
    uint64_t Hashes[HashCount][HashRing] = {}; // by level, then by position modulo HashRing
    int32_t Hashed = 0; // the first position whose hashes are not computed yet
    int32_t Next = 0; // the first position not inserted yet
};

// The stream the encoder's rules give with this search, which is asked at each position for the
// length that would change the choice there.
inline gbpack_oracle::Bytes Pack(std::span<const uint8_t> in)
{
    const auto n = static_cast<int32_t>(in.size());
    EarlierMatchFinder finder(in.data(), n);
    return gbpack_oracle::PackWith(in, [&](int32_t i) {
        int32_t r = 1, k = 1;
        while (r < MaxCount && i + r < n && in[i + r] == in[i])
            ++r;
        while (k < MaxCount && i + 2 * k + 1 < n && in[i + 2 * k] == in[i] && in[i + 2 * k + 1] == in[i + 1])
            ++k;
        const int32_t need = r >= 3 && r > k ? r : k >= 3 ? 2 * k : MinMatch + 1;
        const Match m = finder.LongestAt(i, need);
        return gbpack_oracle::Match{m.Length, m.Start};
    });
}

} // namespace gbpack_hash_chains
