#include <platform/ui/MessagePointer.h>

#include <algorithm>
#include <vector>

namespace platform::detail {

namespace {

struct TEntry {
    uint32_t Token;
    const void* Pointer;
    const std::type_info* Type;
};

// The live tokens, few at a time (one per message in flight, nested sends included).
struct TPointerTable {
    std::vector<TEntry> Entries;
    uint32_t Last = 0;
};

TPointerTable& Table()
{
    static TPointerTable table;
    return table;
}

} // namespace

uint32_t RegisterMessagePointer(const void* Pointer, const std::type_info& Type)
{
    TPointerTable& t = Table();
    // Tokens count up and skip 0; after a wrap a number still in use is skipped too.
    do
        ++t.Last;
    while (t.Last == 0 ||
           std::any_of(t.Entries.begin(), t.Entries.end(), [&](const TEntry& e) { return e.Token == t.Last; }));
    t.Entries.push_back({t.Last, Pointer, &Type});
    return t.Last;
}

void UnregisterMessagePointer(uint32_t Token)
{
    auto& entries = Table().Entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const TEntry& e) { return e.Token == Token; }),
                  entries.end());
}

const void* FindMessagePointer(uint32_t Token, const std::type_info& Type)
{
    for (const TEntry& e : Table().Entries)
        if (e.Token == Token && *e.Type == Type)
            return e.Pointer;
    return nullptr;
}

} // namespace platform::detail
