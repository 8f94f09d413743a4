#include <platform/base/Exception.h>
#include <platform/base/GlobalMemory.h>

#include <map>
#include <new>
#include <vector>

namespace platform {

namespace {

struct TBlock {
    std::vector<uint8_t> Bytes; // one byte more than the size, so that even an empty block has an address
    size_t Size = 0;
    int32_t Locks = 0;
};

// The live blocks by handle number. Numbers only grow, so a freed handle never names a newer
// block. Never destroyed: the clipboard may free its block while the program's objects go at exit.
struct TBlockTable {
    std::map<uintptr_t, TBlock> Blocks;
    uintptr_t Last = 0;
};

TBlockTable& Table()
{
    static TBlockTable* table = new TBlockTable;
    return *table;
}

TBlock* Find(HGLOBAL Block)
{
    auto it = Table().Blocks.find(reinterpret_cast<uintptr_t>(Block));
    return it == Table().Blocks.end() ? nullptr : &it->second;
}

} // namespace

HGLOBAL GlobalAlloc(uint32_t, size_t Bytes)
{
    TBlock block;
    block.Size = Bytes;
    GuardAllocation([&] {
        if (Bytes >= block.Bytes.max_size())
            throw std::bad_alloc();
        block.Bytes.resize(Bytes + 1);
    });
    TBlockTable& table = Table();
    // Handle numbers step by 16, so that no handle looks like a small integer or a null pointer.
    uintptr_t number = table.Last + 16;
    GuardAllocation([&] { table.Blocks.emplace(number, std::move(block)); });
    table.Last = number;
    return reinterpret_cast<HGLOBAL>(number);
}

HGLOBAL GlobalFree(HGLOBAL Block)
{
    return Table().Blocks.erase(reinterpret_cast<uintptr_t>(Block)) == 1 ? nullptr : Block;
}

void* GlobalLock(HGLOBAL Block)
{
    TBlock* b = Find(Block);
    if (!b)
        return nullptr;
    ++b->Locks;
    return b->Bytes.data();
}

bool GlobalUnlock(HGLOBAL Block)
{
    TBlock* b = Find(Block);
    if (!b || b->Locks == 0)
        return false;
    return --b->Locks > 0;
}

size_t GlobalSize(HGLOBAL Block)
{
    TBlock* b = Find(Block);
    return b ? b->Size : 0;
}

} // namespace platform
