// The compressor's previous match search, an online suffix automaton, kept beside the library's
// suffix trees so that the benchmark shows both for one release; the streams must not differ.
// FIXME: drop this header and its benchmarks in the release after the suffix trees ship.
#pragma once

#include "../tests/pixlark/GBPackOracle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gbpack_automaton {

constexpr int32_t MaxCount = 64; // matches are capped at 64 bytes
constexpr int32_t BlockBits = 15; // 32 KiB blocks bound the search for long inputs

// The first position a copy starting at i may take its source from (every one up to 64 KiB,
// then the start of the 32 KiB block before i's own).
constexpr int32_t SearchStart(int32_t i) { return std::max(0, (i >> BlockBits) - 1) << BlockBits; }

using gbpack_oracle::Match;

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

// The stream the encoder's rules give with this search.
inline gbpack_oracle::Bytes Pack(std::span<const uint8_t> in)
{
    EarlierMatchFinder finder(in.data(), static_cast<int32_t>(in.size()));
    return gbpack_oracle::PackWith(in, [&finder](int32_t i) { return finder.LongestAt(i); });
}

} // namespace gbpack_automaton
