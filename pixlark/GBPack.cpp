#include <pixlark/GBPack.h>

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
// Encoder

// The first position a copy starting at i may take its source from. Up to 64 KiB of input this
// is 0; beyond, it is the start of the 32 KiB block before i's own, so a source is never more
// than 65535 bytes back (the largest distance a 16-bit offset can hold) and at least the 32768
// bytes before i are always searched.
constexpr int32_t SearchStart(int32_t i) { return std::max(0, (i >> BlockBits) - 1) << BlockBits; }

struct Match {
    int32_t Length = 0; // 0 when nothing earlier matches
    int32_t Start = 0; // lowest source position among the matches of that length
};

// The longest earlier match for the encoder's position i: the longest prefix (up to 64 bytes) of
// the input at i that also occurs wholly inside [SearchStart(i), i), and its lowest start.
//
// Idea: an online suffix automaton (Blumer et al., "The smallest automaton recognizing the
// subwords of a text", 1985) of the bytes in [SearchStart(i), i). It accepts exactly the strings
// that occur wholly before i, so walking it along the bytes at i finds the longest match that
// respects the no-overlap rule without comparing against any candidate. Each state also keeps
// the end of its strings' first occurrence, and all strings of a state end at the same places,
// so the walk's last state gives the lowest start for that length. Appending a byte costs
// amortized constant time; a walk costs one step per matched byte, and the encoder skips at
// least those bytes unless the match is shorter than 4, so the search is linear in the input.
// A state keeps its first transition inline and the others in one open-addressing hash table
// keyed by (state, byte), chained per state so that a split can copy them.
class EarlierMatchFinder {
public:
    EarlierMatchFinder(const uint8_t* in, int32_t size) : In(in), Size(size)
    {
        // The automaton never holds more than 64 KiB; smaller inputs get a smaller one. A text of
        // N bytes has at most 2N states; the hash table starts at N / 2 slots and grows.
        const auto maxBytes = static_cast<size_t>(std::min(Size, int32_t{2} << BlockBits));
        States = std::make_unique_for_overwrite<State[]>(2 * maxBytes + 1);
        while ((size_t{1} << SlotBits) < maxBytes / 2)
            ++SlotBits;
        Restart(0);
    }

    Match LongestAt(int32_t i)
    {
        if (SearchStart(i) != Base)
            Restart(SearchStart(i));
        while (End < i)
            Append(In[End++]);
        return Walk(i);
    }

private:
    static constexpr int32_t None = -1;
    static constexpr uint32_t FreeKey = 0xFFFFFFFF; // states stay below 2^24

    struct State {
        int32_t Len; // length of the longest string of the state
        int32_t Link; // suffix link; None for the initial state
        int32_t FirstEnd; // input position of the last byte of the first occurrence
        int32_t Chain; // the state's newest transition in the hash table, None for none
        int32_t OneTarget; // the state's first transition, kept inline: most have one
        uint8_t OneByte;
    };
    // A transition (state, byte) -> Target of the hash table, Key being state << 8 | byte.
    struct Slot {
        uint32_t Key;
        int32_t Target;
    };
    // The hash-table transitions of one state, newest first, as slot numbers: only a split walks
    // them.
    struct ChainLink {
        uint32_t Slot;
        int32_t Next;
    };

    void Restart(int32_t base)
    {
        Base = End = base;
        StateCount = 0;
        Chain.clear();
        Slots.assign(size_t{1} << SlotBits, Slot{FreeKey, None});
        RootTargets.fill(None);
        Last = NewState(0, None, None);
    }

    State& At(int32_t state) { return States[static_cast<size_t>(state)]; }

    int32_t NewState(int32_t len, int32_t link, int32_t firstEnd)
    {
        States[static_cast<size_t>(StateCount)] = {len, link, firstEnd, None, None, 0};
        return StateCount++;
    }

    static uint32_t KeyOf(int32_t state, uint8_t byte) { return static_cast<uint32_t>(state) << 8 | byte; }

    // The hash-table slot holding (state, byte), or the free slot where it belongs: Fibonacci
    // hashing with linear probing. Nothing is removed, so a slot keeps its transition until Restart.
    Slot& SlotFor(int32_t state, uint8_t byte)
    {
        const uint32_t key = KeyOf(state, byte);
        const uint32_t mask = (uint32_t{1} << SlotBits) - 1;
        uint32_t slot = (key * 0x9E3779B1u) >> (32 - SlotBits);
        while (Slots[slot].Key != key && Slots[slot].Key != FreeKey)
            slot = (slot + 1) & mask;
        return Slots[slot];
    }

    // The target of (state, byte), to read or redirect; nullptr when there is no such transition.
    // The initial state has a direct table, a state's first transition lies in the state itself,
    // and only the others cost a hash lookup.
    int32_t* Transition(int32_t state, uint8_t byte)
    {
        if (state == 0)
            return RootTargets[byte] == None ? nullptr : &RootTargets[byte];
        State& s = At(state);
        if (s.OneTarget != None && s.OneByte == byte)
            return &s.OneTarget;
        if (s.Chain == None)
            return nullptr;
        Slot& slot = SlotFor(state, byte);
        return slot.Key == FreeKey ? nullptr : &slot.Target;
    }

    // Adds (state, byte) -> target, which must not exist yet.
    void Add(int32_t state, uint8_t byte, int32_t target)
    {
        if (state == 0) {
            RootTargets[byte] = target;
            return;
        }
        State& s = At(state);
        if (s.OneTarget == None) {
            s.OneTarget = target;
            s.OneByte = byte;
            return;
        }
        if (2 * (Chain.size() + 1) > Slots.size())
            Grow();
        Slot& slot = SlotFor(state, byte);
        slot = {KeyOf(state, byte), target};
        Chain.push_back({static_cast<uint32_t>(&slot - Slots.data()), s.Chain});
        s.Chain = static_cast<int32_t>(Chain.size() - 1);
    }

    // Doubles the hash table, keeping it at most half full, and moves every transition over.
    void Grow()
    {
        std::vector<Slot> old(size_t{2} << SlotBits, Slot{FreeKey, None});
        old.swap(Slots);
        ++SlotBits;
        for (ChainLink& link : Chain) {
            const Slot edge = old[link.Slot];
            Slot& slot = SlotFor(static_cast<int32_t>(edge.Key >> 8), static_cast<uint8_t>(edge.Key & 0xFF));
            slot = edge;
            link.Slot = static_cast<uint32_t>(&slot - Slots.data());
        }
    }

    // A new state for the strings of q up to p's length + 1, with q's transitions. q is never the
    // initial state.
    int32_t Split(int32_t p, int32_t q)
    {
        const int32_t clone = NewState(At(p).Len + 1, At(q).Link, At(q).FirstEnd);
        At(clone).OneTarget = At(q).OneTarget;
        At(clone).OneByte = At(q).OneByte;
        for (int32_t c = At(q).Chain; c != None; c = Chain[static_cast<size_t>(c)].Next) {
            const Slot edge = Slots[Chain[static_cast<size_t>(c)].Slot];
            Add(clone, static_cast<uint8_t>(edge.Key & 0xFF), edge.Target);
        }
        return clone;
    }

    // Extends the automaton by the byte at input position End - 1.
    void Append(uint8_t byte)
    {
        const int32_t cur = NewState(At(Last).Len + 1, 0, End - 1);
        int32_t p = Last;
        int32_t* target = nullptr;
        for (; p != None && !(target = Transition(p, byte)); p = At(p).Link)
            Add(p, byte, cur);
        Last = cur;
        if (p == None)
            return;
        const int32_t q = *target;
        if (At(p).Len + 1 == At(q).Len) {
            At(cur).Link = q;
            return;
        }
        const int32_t clone = Split(p, q);
        for (; p != None && (target = Transition(p, byte)) && *target == q; p = At(p).Link)
            *target = clone;
        At(q).Link = At(cur).Link = clone;
    }

    Match Walk(int32_t i)
    {
        const int32_t limit = std::min(MaxCount, Size - i);
        int32_t state = 0;
        int32_t length = 0;
        for (const int32_t* next; length < limit && (next = Transition(state, In[i + length])); ++length)
            state = *next;
        if (length == 0)
            return {};
        return {length, At(state).FirstEnd - length + 1};
    }

    const uint8_t* In;
    int32_t Size;
    int32_t Base = 0; // first input position in the automaton
    int32_t End = 0; // one past the last input position in the automaton
    int32_t Last = 0; // state of the whole text [Base, End)
    std::unique_ptr<State[]> States; // room for the 2N + 1 states that N bytes can need
    int32_t StateCount = 0;
    std::array<int32_t, 256> RootTargets;
    std::vector<Slot> Slots; // 2^SlotBits of them, at most half in use
    int32_t SlotBits = 4; // kept across restarts, as the next window needs as many
    std::vector<ChainLink> Chain;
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
    const uint32_t offset = p[0] | static_cast<uint32_t>(p[1]) << 8;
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
