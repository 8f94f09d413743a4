#include <pixlark/GBPack.h>

#include <platform/base/LittleEndian.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace pixlark {

namespace {

constexpr int32_t MaxCount = 64; // every item's count field holds 1..64
constexpr int32_t BlockBits = 15; // 32 KiB blocks bound the search for long inputs
constexpr uint32_t OffsetModulus = 65536; // copy offsets are 16 bits

enum TItemKind : uint8_t { ikByteRun = 0x00, ikPairRun = 0x40, ikCopy = 0x80, ikLiteral = 0xC0 };

constexpr uint8_t CodeByte(TItemKind kind, int32_t count) { return static_cast<uint8_t>(kind | (count - 1)); }

// ---------------------------------------------------------------------------------------------
// Encoder: the longest earlier match

constexpr int32_t BlockSize = int32_t{1} << BlockBits;

// The first position a copy starting at i may take its source from. Up to 64 KiB of input this
// is 0; beyond, it is the start of the 32 KiB block before i's own, so a source is never more
// than 65535 bytes back (the largest distance a 16-bit offset can hold) and at least the 32768
// bytes before i are always searched.
constexpr int32_t SearchStart(int32_t i) { return std::max(0, (i >> BlockBits) - 1) << BlockBits; }

// The shortest match the search reports. Shorter ones decide nothing: a copy needs 4 bytes, a
// byte or pair run of 3 or more beats any match below 3 (rules 1 and 2 compare r > m and
// 2k > m), and a match of exactly 3 matters only against a byte run of exactly 3.
constexpr int32_t MinMatch = 3;

struct Match {
    int32_t Length = 0; // LongestAt reports lengths below MinMatch as 0
    int32_t Start = 0; // lowest source position among the matches of that length
};

// The 8 bytes at p as a number, the first one lowest.
inline uint64_t LoadLittle64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) {
        uint64_t swapped = 0;
        for (int k = 0; k < 8; ++k)
            swapped |= (v >> (8 * k) & 0xFF) << (56 - 8 * k);
        v = swapped;
    }
    return v;
}

// The input, readable 64 bytes on from any of its positions: the last 64 bytes are also kept in
// a zero-padded tail, so that whole-word comparisons and hashes near the end stay inside memory
// of ours. Every length is capped at the bytes left, so the padding never counts as matching.
class PaddedInput {
public:
    PaddedInput(const uint8_t* in, int32_t size) : In(in), Size(size), TailStart(std::max(0, size - MaxCount))
    {
        if (size > 0)
            std::memcpy(Tail.data(), in + TailStart, static_cast<size_t>(size - TailStart));
    }
    const uint8_t* At(int32_t p) const { return p <= Size - MaxCount ? In + p : Tail.data() + (p - TailStart); }

private:
    const uint8_t* In;
    int32_t Size;
    int32_t TailStart;
    std::array<uint8_t, 2 * MaxCount> Tail{};
};

// The number of equal leading bytes of a and b (each readable for 64 bytes), at most cap.
[[gnu::always_inline]] inline int32_t CommonPrefix(const uint8_t* a, const uint8_t* b, int32_t cap)
{
    for (int32_t t = 0; t < cap; t += 8) {
        const uint64_t diff = LoadLittle64(a + t) ^ LoadLittle64(b + t);
        if (diff != 0)
            return std::min(cap, t + std::countr_zero(diff) / 8);
    }
    return cap;
}

// A hash of the first `length` bytes at s (1 to 64; s readable for 64): the sum of its 8-byte
// words, the last one cut to its bytes, each times its own odd constant, and of the length
// (multilinear hashing). Only the top 24 bits are used (see BlockTree), which mix all bytes.
[[gnu::always_inline]] inline uint64_t PrefixHash(const uint8_t* s, int32_t length)
{
    static constexpr uint64_t Factors[8] = {0x9E3779B97F4A7C15, 0xC2B2AE3D27D4EB4F, 0x165667B19E3779F9,
                                            0xD6E8FEB86659FD93, 0xFF51AFD7ED558CCD, 0xC4CEB9FE1A85EC53,
                                            0x94D049BB133111EB, 0xBF58476D1CE4E5B9};
    uint64_t h = static_cast<uint64_t>(length) * 0x9FB21C651E98DF25;
    const int32_t words = length / 8;
    for (int32_t k = 0; k < words; ++k)
        h += LoadLittle64(s + 8 * k) * Factors[k];
    if (const int32_t rest = length % 8; rest != 0)
        h += (LoadLittle64(s + 8 * words) & ((uint64_t{1} << (8 * rest)) - 1)) * Factors[words];
    return h;
}

// One 32 KiB block's suffix tree (see EarlierMatchFinder): a node per position, in an open-
// addressing hash table keyed by the node's string. Slots are probed 8 at a time through a byte
// per slot that holds 8 bits of the key's hash (0 for a free slot), as in Swiss tables, so that a
// lookup for a string that is not there touches one small array only. Nothing is removed: a
// restart for the next block but one clears the whole table.
class BlockTree {
public:
    static constexpr uint8_t NoNode = 0xFF; // Depth of a position whose whole prefix starts earlier

    explicit BlockTree(int32_t blockSize)
    {
        while ((uint32_t{1} << SlotBits) < 3 * static_cast<uint32_t>(blockSize) / 2) // at most 2/3 full
            ++SlotBits;
        const size_t slots = size_t{1} << SlotBits;
        Tags = std::make_unique<uint8_t[]>(slots + GroupWidth);
        Slots = std::make_unique_for_overwrite<uint32_t[]>(slots);
        Paths = std::make_unique_for_overwrite<Path[]>(static_cast<size_t>(blockSize));
    }

    // Starts loading the slots a lookup with this hash reads first.
    void Prefetch(uint64_t hash) const { __builtin_prefetch(Tags.get() + (hash >> (64 - SlotBits))); }

    void Restart(int32_t base)
    {
        Base = base;
        std::memset(Tags.get(), 0, (size_t{1} << SlotBits) + GroupWidth);
    }

    // Where a lookup ended: the node's position and how far its text agrees with the key's (up
    // to the cap), or Position -1 and the free slot where a node for the key belongs.
    struct Found {
        int32_t Position;
        int32_t Common;
        uint32_t Slot;
    };

    // The node for the first `depth` bytes at key (depth <= cap): the lowest position of the block
    // inserted so far whose text starts with them, if that position's node lies at that depth.
    [[gnu::always_inline]] Found Lookup(const PaddedInput& input, const uint8_t* key, int32_t depth, int32_t cap,
                                        uint64_t hash) const
    {
        const uint32_t mask = (uint32_t{1} << SlotBits) - 1;
        const uint64_t tags = LowBits * TagOf(hash);
        for (uint32_t group = static_cast<uint32_t>(hash >> (64 - SlotBits));; group = (group + GroupWidth) & mask) {
            const uint64_t word = LoadLittle64(Tags.get() + group);
            const uint64_t free = ZeroBytes(word);
            uint64_t candidates = ZeroBytes(word ^ tags);
            if (free != 0)
                candidates &= (free & (~free + 1)) - 1; // only the slots before the first free one
            for (; candidates != 0; candidates &= candidates - 1) {
                const uint32_t slot = (group + ByteIndex(candidates)) & mask;
                const uint32_t node = Slots[slot];
                if (static_cast<int32_t>(node >> 16) != depth)
                    continue;
                const int32_t position = Base + static_cast<int32_t>(node & 0xFFFF);
                const int32_t common = CommonPrefix(key, input.At(position), cap);
                if (common >= depth)
                    return {position, common, slot};
            }
            if (free != 0)
                return {-1, 0, (group + ByteIndex(free)) & mask};
        }
    }

    // Puts the node of position q at depth into the free slot a lookup for it returned; parent is
    // the node above it (any position when q has no parent).
    void Insert(uint32_t slot, uint64_t hash, int32_t q, int32_t depth, int32_t parent)
    {
        const uint8_t tag = TagOf(hash);
        Tags[slot] = tag;
        if (slot < GroupWidth)
            Tags[(size_t{1} << SlotBits) + slot] = tag; // the copy read by groups that wrap around
        Slots[slot] = static_cast<uint32_t>(q - Base) | static_cast<uint32_t>(depth) << 16;
        SetPath(q, static_cast<uint8_t>(depth), parent);
    }

    // Records a position that gets no node: its text, as far as it is searched, starts at parent.
    void Covered(int32_t q, int32_t parent) { SetPath(q, NoNode, parent); }

    int32_t Base = -1; // first position of the block; -1 before the first restart
    // Per position of the block (offsets from Base): the depth of its node and the node above it.
    struct Path {
        uint16_t Parent; // offset of the node above
        uint8_t Depth; // of the position's own node, or NoNode
    };
    Path PathOf(int32_t offset) const { return Paths[static_cast<size_t>(offset)]; }

private:
    static constexpr uint32_t GroupWidth = 8;
    static constexpr uint64_t LowBits = 0x0101010101010101;

    static uint8_t TagOf(uint64_t hash)
    {
        const auto tag = static_cast<uint8_t>(hash >> 40);
        return tag == 0 ? 1 : tag;
    }
    // The top bit of each byte of v that is 0 (and possibly of bytes above such a byte).
    static uint64_t ZeroBytes(uint64_t v) { return (v - LowBits) & ~v & (LowBits << 7); }
    // Which slot of a group the lowest marked byte of ZeroBytes stands for.
    static uint32_t ByteIndex(uint64_t marks) { return static_cast<uint32_t>(std::countr_zero(marks)) / 8; }
    void SetPath(int32_t q, uint8_t depth, int32_t parent)
    {
        Paths[static_cast<size_t>(q - Base)] = {static_cast<uint16_t>(parent - Base), depth};
    }

    int32_t SlotBits = 4;
    std::unique_ptr<uint8_t[]> Tags; // 2^SlotBits, then copies of the first GroupWidth
    std::unique_ptr<uint32_t[]> Slots; // a node: offset of its position | depth << 16
    std::unique_ptr<Path[]> Paths; // per position of the block
};

// The longest earlier match for the encoder's position i: the longest prefix (up to 64 bytes) of
// the input at i that also occurs wholly inside [SearchStart(i), i), and its lowest start.
//
// Idea: for each 32 KiB block, the suffix tree of the texts that start in the block, cut at 64
// bytes deep and built as McCreight builds one ("A space-economical suffix tree construction
// algorithm", 1976): position by position, from left to right. Position q enters the tree where
// its text leaves it: below its head, the longest prefix of its text that already starts at an
// earlier position of the block. Here q is a node of its own, at depth head + 1, standing for
// the shortest prefix of its text that starts nowhere earlier; so q is the lowest start of that
// prefix and of every longer one. The tree's nodes live in a hash table keyed by their strings
// (see BlockTree), and a position's parent is the node its head ends at: the lowest start of
// the head.
//
// A query walks the string at i down a tree: the node for its first 3 bytes, then, having matched
// c bytes against that node's position, the node for its first c + 1 bytes, until there is none.
// The last position reached is the lowest start of the longest match in the block, and a hash
// lookup is paid per branching on the path, not per byte. A source must lie wholly before i, so
// the walk stops where a node's position is too close to i to give more than the one before.
//
// Inserting q is the same walk, and as in McCreight's algorithm it need not start at the root:
// q - 1's head minus its first byte is a prefix of q's text, and its lowest start is found from
// (q - 1's parent) + 1 by going up parent links ("rescanning"). The walk's matched length falls
// by at most 1 from position to position and each further node found raises it, so an insertion
// averages fewer than two lookups (the first position of each block starts from the root). No
// walk takes more than 62 lookups, one per depth, or more parent steps, whatever the input.
//
// The sources of i lie in the block before i's and in i's own block before i (see SearchStart),
// so two trees are kept: i's own block's, whose insertion walk of i answers for that block, and
// the block before's, complete, searched from its root. The earlier block wins ties.
//
// FIXME: tile-like data packs at about a third of the 100 MB/s aimed at (docs/design.md); two
// thirds of its time are the insertion walks, about 20 ns a position.
class EarlierMatchFinder {
public:
    EarlierMatchFinder(const uint8_t* in, int32_t size) : Input(in, size), Size(size) {}

    // Queries must come in increasing order of i.
    Match LongestAt(int32_t i)
    {
        InsertBefore(i);
        Next = i + 1;
        const int32_t cap = std::min(MaxCount, Size - i);
        if (cap < MinMatch) {
            Last = {};
            return {};
        }
        const uint8_t* key = Input.At(i);
        const uint64_t rootHash = PrefixHash(key, MinMatch);
        const int32_t searchStart = SearchStart(i);
        const BlockTree* before = searchStart < (i & ~(BlockSize - 1)) ? &TreeOf(searchStart) : nullptr;
        if (before)
            before->Prefetch(rootHash);
        Match best = Walk<true>(OwnTree(i), i, cap, key);
        if (before) {
            const Match earlier = FromRoot(*before, i, cap, key, rootHash);
            if (earlier.Length >= best.Length)
                best = earlier;
        }
        return best.Length >= MinMatch ? best : Match{};
    }

private:
    // A position's head in its block: the longest prefix of its text that starts at an earlier
    // position of the block, and the lowest such position.
    struct Head {
        int32_t Length = 0; // below MinMatch when there is no head to start the next walk from
        int32_t Start = 0;
    };

    // The tree for position's block. A tree serves every second block; made for the first, it is
    // large enough for those after, as only the input's last block can be shorter.
    BlockTree& TreeOf(int32_t position)
    {
        std::unique_ptr<BlockTree>& tree = Trees[(position >> BlockBits) & 1];
        if (!tree)
            tree = std::make_unique<BlockTree>(std::min(BlockSize, Size - (position & ~(BlockSize - 1))));
        return *tree;
    }

    // The tree of q's block, restarted when q is the first position inserted into it.
    BlockTree& OwnTree(int32_t q)
    {
        BlockTree& t = TreeOf(q);
        if (const int32_t base = q & ~(BlockSize - 1); t.Base != base) {
            t.Restart(base);
            Last = {};
        }
        return t;
    }

    // Inserts the positions from Next up to end.
    void InsertBefore(int32_t end)
    {
        while (Next < end) {
            BlockTree& t = OwnTree(Next);
            for (const int32_t stop = std::min(end, t.Base + BlockSize); Next < stop; ++Next) {
                if (const int32_t cap = std::min(MaxCount, Size - Next); cap >= MinMatch)
                    Walk<false>(t, Next, cap, Input.At(Next));
                else
                    Last = {}; // the last 2 positions: too short to be a source
            }
        }
    }

    // The longest match for the text at i in tree t, all of whose positions lie before i, searched
    // from the root, with the source wholly before i.
    Match FromRoot(const BlockTree& t, int32_t i, int32_t cap, const uint8_t* key, uint64_t rootHash) const
    {
        Match best;
        for (int32_t common = 0, depth = MinMatch; common < cap; depth = common + 1) {
            const uint64_t hash = depth == MinMatch ? rootHash : PrefixHash(key, depth);
            const BlockTree::Found node = t.Lookup(Input, key, depth, cap, hash);
            // The node's position is the lowest start of the lengths from depth up to its common
            // prefix, but a source there ends at i: it gives more than the node before only if
            // i - position exceeds that one's common prefix, and then no later node can.
            if (node.Position < 0 || i - node.Position <= common)
                break;
            best = {std::min(node.Common, i - node.Position), node.Position};
            common = node.Common;
        }
        return best;
    }

    // Inserts position q (text key, cap bytes searched) into t, the tree of its block, and
    // updates Last to q's head. For a query, also returns q's longest match in its block with the
    // source wholly before q (possibly shorter than MinMatch).
    template <bool Query>
    Match Walk(BlockTree& t, int32_t q, int32_t cap, const uint8_t* key)
    {
        int32_t common = 0, at = t.Base;
        Match best;
        bool scoring = Query; // while the nodes' positions still give sources wholly before q
        if (const int32_t from = Last.Length - 1; from >= MinMatch) {
            // Rescanning: (q - 1's head start) + 1 starts with `from` bytes of q's text; its
            // ancestors lead to their lowest start, the first node at a depth of `from` or less.
            const int32_t next = Last.Start + 1 - t.Base;
            int32_t u = next;
            for (BlockTree::Path path; (path = t.PathOf(u)).Depth > from;)
                u = path.Parent;
            at = t.Base + u;
            // Where q - 1's head ended at a mismatch (it is shorter than 64), (head start) + 1
            // agrees with q for exactly `from` bytes; an ancestor may agree for more.
            common = u == next && Last.Length < MaxCount ? from : CommonPrefix(key, Input.At(at), cap);
            if (Query) {
                if (q - at >= from) {
                    best = {std::min(common, q - at), at};
                } else { // a shorter match may have its lowest start further back
                    best = FromRoot(t, q, cap, key, PrefixHash(key, MinMatch));
                    scoring = false;
                }
            }
        }
        for (int32_t depth = std::max(common + 1, MinMatch); common < cap; depth = common + 1) {
            const uint64_t hash = PrefixHash(key, depth);
            const BlockTree::Found node = t.Lookup(Input, key, depth, cap, hash);
            if (node.Position < 0) {
                t.Insert(node.Slot, hash, q, depth, at);
                Last = {common, at};
                return best;
            }
            if (scoring) {
                if (q - node.Position > common)
                    best = {std::min(node.Common, q - node.Position), node.Position};
                else
                    scoring = false;
            }
            common = node.Common;
            at = node.Position;
        }
        t.Covered(q, at);
        Last = {common, at};
        return best;
    }

    PaddedInput Input;
    int32_t Size;
    std::unique_ptr<BlockTree> Trees[2]; // by block number modulo 2, made when first needed
    int32_t Next = 0; // the first position not inserted yet
    Head Last; // the head of position Next - 1, when in the same block
};

// Writes items into the caller's buffer. Each item is checked at its full size (a literal of n
// bytes as n + 1) before any of its bytes is written, so that the stream, end marker included,
// takes at most OutSize - 1 bytes and the buffer's last byte is never written.
class StreamWriter {
public:
    StreamWriter(void* out, int32_t size) : Out(static_cast<uint8_t*>(out)), Size(size) {}

    void ByteRun(uint8_t value, int32_t count)
    {
        Reserve(2);
        Put(CodeByte(ikByteRun, count));
        Put(value);
    }
    void PairRun(uint8_t first, uint8_t second, int32_t count)
    {
        Reserve(3);
        Put(CodeByte(ikPairRun, count));
        Put(first);
        Put(second);
    }
    void Copy(int32_t count, int32_t distance)
    {
        Reserve(3);
        const auto offset = static_cast<uint16_t>(OffsetModulus - static_cast<uint32_t>(distance));
        Put(CodeByte(ikCopy, count));
        Put(static_cast<uint8_t>(offset & 0xFF));
        Put(static_cast<uint8_t>(offset >> 8));
    }
    void Literal(const uint8_t* bytes, int32_t count)
    {
        Reserve(1 + count);
        Put(CodeByte(ikLiteral, count));
        std::memcpy(Out + Length, bytes, static_cast<size_t>(count));
        Length += count;
    }
    void EndMarker()
    {
        Reserve(1);
        Put(0);
    }
    int32_t Written() const { return Length; }

private:
    void Reserve(int32_t bytes) const
    {
        if (int64_t{Length} + bytes >= Size)
            throw EGBPack("OutBuf too small");
    }
    void Put(uint8_t byte) { Out[Length++] = byte; }

    uint8_t* Out;
    int32_t Size;
    int32_t Length = 0;
};

// Bytes from i equal to the byte at i, capped at 64 (at least 1).
int32_t ByteRunLength(const uint8_t* in, int32_t size, int32_t i)
{
    const int32_t limit = std::min(MaxCount, size - i);
    int32_t r = 1;
    while (r < limit && in[i + r] == in[i])
        ++r;
    return r;
}

// Repetitions of the pair at i, in steps of 2, counting only complete pairs, capped at 64 (at
// least 1, also when only one byte is left).
int32_t PairRunLength(const uint8_t* in, int32_t size, int32_t i)
{
    const int32_t limit = std::min(MaxCount, (size - i) / 2);
    int32_t k = 1;
    while (k < limit && in[i + 2 * k] == in[i] && in[i + 2 * k + 1] == in[i + 1])
        ++k;
    return k;
}

// The encoder's walk: at each position the first rule that applies decides between a byte run,
// a pair run, a copy and a literal byte; literal bytes wait until an item or the end flushes
// them, 64 at a time at most.
class Encoder {
public:
    Encoder(const uint8_t* in, int32_t size, void* out, int32_t outSize)
        : In(in), Size(size), Finder(in, size), Out(out, outSize)
    {}

    int32_t Run()
    {
        while (I < Size) {
            const int32_t r = ByteRunLength(In, Size, I);
            const int32_t k = PairRunLength(In, Size, I);
            const Match m = Finder.LongestAt(I);
            if (r >= 3 && r > k && r > m.Length) {
                FlushLiterals();
                Out.ByteRun(In[I], r);
                Skip(r);
            } else if (k >= 3 && 2 * k > m.Length) {
                FlushLiterals();
                Out.PairRun(In[I], In[I + 1], k);
                Skip(2 * k);
            } else if (m.Length >= 4) {
                FlushLiterals();
                Out.Copy(m.Length, I - m.Start);
                Skip(m.Length);
            } else {
                if (I - Pending == MaxCount)
                    FlushLiterals();
                ++I;
            }
        }
        FlushLiterals();
        Out.EndMarker();
        return Out.Written();
    }

private:
    void FlushLiterals()
    {
        if (Pending < I)
            Out.Literal(In + Pending, I - Pending);
        Pending = I;
    }
    void Skip(int32_t bytes)
    {
        I += bytes;
        Pending = I;
    }

    const uint8_t* In;
    int32_t Size;
    EarlierMatchFinder Finder;
    StreamWriter Out;
    int32_t I = 0; // current input position
    int32_t Pending = 0; // first pending literal byte; the pending bytes are [Pending, I)
};

// ---------------------------------------------------------------------------------------------
// Decoder

[[noreturn]] void Refuse(const std::string& message) { throw EGBPack(message); }

size_t PayloadSize(uint8_t code, size_t count)
{
    switch (code & 0xC0) {
    case ikByteRun: return 1;
    case ikPairRun:
    case ikCopy: return 2;
    default: return count;
    }
}

size_t OutputSize(uint8_t code, size_t count) { return (code & 0xC0) == ikPairRun ? 2 * count : count; }

[[noreturn, gnu::cold, gnu::noinline]] void RefuseCopy(size_t at, size_t distance, size_t pos)
{
    if (distance == OffsetModulus)
        Refuse("Copy source not behind the output position: the copy at offset " + std::to_string(at) +
               " has offset 0");
    Refuse("Copy source before the start of the output: the copy at offset " + std::to_string(at) + " reaches " +
           std::to_string(distance) + " bytes back from output byte " + std::to_string(pos));
}

// How far back the copy at stream offset `at` reads, refusing a source outside the output so far.
// The offset is the distance back as a 16-bit negative number, as the console's 16-bit address
// arithmetic reads it; 0 would copy bytes not yet produced.
inline size_t CopyDistance(const uint8_t* p, size_t at, size_t pos)
{
    const uint32_t offset = platform::GetLE16(p);
    const size_t distance = OffsetModulus - offset;
    if (offset == 0 || distance > pos)
        RefuseCopy(at, distance, pos);
    return distance;
}

// Copies count bytes from distance bytes back to out, as if byte by byte in order (as the
// console does), so that an overlapping copy repeats what it has just produced.
void CopyBack(uint8_t* out, size_t distance, size_t count)
{
    const uint8_t* from = out - distance;
    if (distance >= count) {
        std::memcpy(out, from, count);
        return;
    }
    for (size_t t = 0; t < count; ++t)
        out[t] = from[t];
}

struct DecodePosition {
    size_t At = 0; // stream offset of the next item
    size_t Pos = 0; // output produced so far
};

inline uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Copy16(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 16); }

// Room the bulk loop keeps ahead, so that no item can be truncated or overflow: an item reads at
// most a literal of 64 after its code byte and writes at most a pair run of 64 (128 bytes).
constexpr size_t BulkInRoom = 1 + MaxCount;
constexpr size_t BulkOutRoom = 2 * MaxCount;
// Below this much output the lowest offset a copy may have depends on the position.
constexpr size_t EarlyOutput = OffsetModulus - 1;

struct BulkCursor {
    const uint8_t* In;
    uint8_t* Out;
};

// One item of any kind, inside the room of the bulk loop: items are written in whole 8- or
// 16-byte blocks ("wild copies"), whose bytes past the item's end are overwritten by the items
// after it and never pass the end of the buffer.
BulkCursor BulkItem(const uint8_t* in, uint8_t* out, BulkCursor c)
{
    const uint8_t code = c.In[0];
    const size_t count = (code & 0x3Fu) + 1;
    const uint8_t* p = c.In + 1;
    uint8_t* o = c.Out;
    const unsigned kind = code >> 6; // 0 byte run, 1 pair run, 2 copy, 3 literal
    if (kind < 2) {
        // Both runs repeat a pair (a byte run the pair of its byte): one path, no choice to guess.
        const uint64_t pair = p[0] | static_cast<uint64_t>(p[kind]) << 8;
        const uint64_t eight = pair * 0x0001000100010001u;
        uint8_t block[16];
        std::memcpy(block, &eight, 8);
        std::memcpy(block + 8, &eight, 8);
        for (size_t t = 0; t < 2 * MaxCount; t += 16)
            Copy16(o + t, block);
        return {c.In + 2 + kind, c.Out + (count << kind)};
    }
    if (kind == 3) {
        std::memcpy(o, p, MaxCount);
        return {c.In + 1 + count, c.Out + count};
    }
    const size_t distance = CopyDistance(p, static_cast<size_t>(c.In - in), static_cast<size_t>(o - out));
    if (distance >= 16)
        for (size_t t = 0; t < MaxCount; t += 16)
            Copy16(o + t, o + t - distance);
    else if (distance >= 8)
        for (size_t t = 0; t < count; t += 8)
            std::memcpy(o + t, o + t - distance, 8);
    else
        CopyBack(o, distance, count);
    return {c.In + 3, c.Out + count};
}

// Decodes from the cursor on as many items as the room ahead allows for certain; true when that
// many were decoded (call again), false at the end marker or when no room is left.
//
// Copy-heavy streams (tile data) are mostly copies of 1 to 32 bytes from at least 16 bytes back,
// and those take one range test and two 16-byte moves. The test puts the code byte's top three
// bits (100: a copy of 1 to 32) above the 16-bit offset and checks the pair against the offsets
// whose source lies 16 or more bytes back and inside the output. Until the output reaches 65535
// bytes the lowest such offset depends on the position (Early, for which blocks are kept short);
// after that every offset from 1 is inside the output.
template <bool Early>
bool DecodeBulkBlock(const uint8_t* in, const uint8_t* inEnd, uint8_t* out, uint8_t* outEnd, BulkCursor& c)
{
    size_t budget =
        std::min(static_cast<size_t>(inEnd - c.In) / BulkInRoom, static_cast<size_t>(outEnd - c.Out) / BulkOutRoom);
    if (budget == 0)
        return false;
    const size_t pos = static_cast<size_t>(c.Out - out);
    const uint32_t low = Early ? static_cast<uint32_t>(OffsetModulus - pos) : 1u;
    const uint32_t span = low <= OffsetModulus - 16 ? OffsetModulus - 15 - low : 0; // offsets low..65520
    const ptrdiff_t back =
        static_cast<ptrdiff_t>(low) - static_cast<ptrdiff_t>(OffsetModulus); // offset - 65536 = test + back
    if constexpr (Early)
        budget = std::min<size_t>(budget, 64);
    BulkCursor d = c;
    for (; budget != 0; --budget) {
        const uint32_t word = Load32(d.In);
        const uint32_t test = std::rotr(word & 0x00FFFFE0u, 8) - (0x80000000u + low);
        if (test < span) [[likely]] {
            const uint8_t* from = d.Out + (static_cast<ptrdiff_t>(test) + back);
            Copy16(d.Out, from);
            Copy16(d.Out + 16, from + 16);
            d.Out += (word & 0x1Fu) + 1;
            d.In += 3;
            continue;
        }
        if ((word & 0xFF) == 0)
            break;
        d = BulkItem(in, out, d);
    }
    c = d;
    return budget == 0; // stopped by the room, not at the end marker
}

// The bulk of a stream, while at least one whole item's worth of stream and of output room lie
// ahead. Stops before the end marker or near the ends.
void DecodeWithSlack(const uint8_t* in, size_t inSize, uint8_t* out, size_t capacity, DecodePosition& d)
{
    BulkCursor c{in + d.At, out + d.Pos};
    const uint8_t* inEnd = in + inSize;
    uint8_t* outEnd = out + capacity;
    bool more = true;
    while (more && static_cast<size_t>(c.Out - out) < EarlyOutput)
        more = DecodeBulkBlock<true>(in, inEnd, out, outEnd, c);
    while (more)
        more = DecodeBulkBlock<false>(in, inEnd, out, outEnd, c);
    d = {static_cast<size_t>(c.In - in), static_cast<size_t>(c.Out - out)};
}

// The rest of the stream, item by item, checking each before it produces anything. With
// out == nullptr only measures. Returns the output length.
size_t DecodeExactly(const uint8_t* in, size_t inSize, uint8_t* out, size_t capacity, DecodePosition d)
{
    for (auto& [at, pos] = d;;) {
        if (at >= inSize)
            Refuse("Stream ends before the end marker at offset " + std::to_string(at));
        const uint8_t code = in[at];
        if (code == 0)
            return pos;
        const size_t count = (code & 0x3Fu) + 1;
        const size_t payload = PayloadSize(code, count);
        if (inSize - at - 1 < payload)
            Refuse("Stream ends before the end marker: the item at offset " + std::to_string(at) + " needs " +
                   std::to_string(payload) + " more bytes, " + std::to_string(inSize - at - 1) + " left");
        const uint8_t* p = in + at + 1;
        const size_t produced = OutputSize(code, count);
        if (capacity - pos < produced)
            Refuse("Output larger than OutSize (" + std::to_string(capacity) + " bytes): the item at offset " +
                   std::to_string(at) + " ends at output byte " + std::to_string(pos + produced));
        switch (code & 0xC0) {
        case ikByteRun:
            if (out)
                std::memset(out + pos, p[0], count);
            break;
        case ikPairRun:
            if (out)
                for (size_t t = 0; t < count; ++t) {
                    out[pos + 2 * t] = p[0];
                    out[pos + 2 * t + 1] = p[1];
                }
            break;
        case ikCopy: {
            const size_t distance = CopyDistance(p, at, pos);
            if (out)
                CopyBack(out + pos, distance, count);
            break;
        }
        default:
            if (out)
                std::memcpy(out + pos, p, count);
            break;
        }
        pos += produced;
        at += 1 + payload;
    }
}

// Decodes into out (capacity bytes), or only measures when out is nullptr.
size_t DecodeStream(const uint8_t* in, size_t inSize, uint8_t* out, size_t capacity)
{
    DecodePosition d;
    if (out)
        DecodeWithSlack(in, inSize, out, capacity, d);
    return DecodeExactly(in, inSize, out, capacity, d);
}

size_t NonNegative(int32_t size) { return size < 0 ? 0 : static_cast<size_t>(size); }

} // namespace

int32_t GBPackBuf(const void* InBuf, int32_t InSize, void* OutBuf, int32_t OutSize)
{
    const auto* in = static_cast<const uint8_t*>(InBuf);
    return platform::GuardAllocation([&] { return Encoder(in, std::max(InSize, 0), OutBuf, OutSize).Run(); });
}

int32_t GBUnpackBuf(const void* InBuf, int32_t InSize, void* OutBuf, int32_t OutSize)
{
    return static_cast<int32_t>(DecodeStream(static_cast<const uint8_t*>(InBuf), NonNegative(InSize),
                                             static_cast<uint8_t*>(OutBuf), NonNegative(OutSize)));
}

std::vector<uint8_t> GBPack(std::span<const uint8_t> data)
{
    if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
        GBPackBound(static_cast<int32_t>(data.size())) > std::numeric_limits<int32_t>::max())
        throw EGBPack("Input too large to pack (" + std::to_string(data.size()) + " bytes)");
    const auto size = static_cast<int32_t>(data.size());
    std::vector<uint8_t> stream =
        platform::GuardAllocation([&] { return std::vector<uint8_t>(static_cast<size_t>(GBPackBound(size))); });
    stream.resize(
        static_cast<size_t>(GBPackBuf(data.data(), size, stream.data(), static_cast<int32_t>(stream.size()))));
    return stream;
}

std::vector<uint8_t> GBUnpack(std::span<const uint8_t> stream)
{
    std::vector<uint8_t> out;
    const size_t length = DecodeStream(stream.data(), stream.size(), nullptr, out.max_size());
    platform::GuardAllocation([&] { out.resize(length); });
    DecodeStream(stream.data(), stream.size(), out.data(), out.size());
    return out;
}

} // namespace pixlark
