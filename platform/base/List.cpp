/*
 * Keeps an ordered list of untyped pointers in Items. It neither follows nor frees them, so
 * removing an item leaves the object it points to alive. Positions count from 0 and are checked
 * before Items changes.
 */
#include <platform/base/List.h>

#include <platform/base/Exception.h>
#include <platform/base/StrUtils.h>

#include <algorithm>

namespace platform {

void TList::CheckIndex(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

void TList::SetCount(int32_t count)
{
    if (count < 0)
        throw EListError("List count out of bounds (" + IntToStr(count) + ")");
    // Growing fills the new places with nullptr; shrinking drops pointers from the end.
    GuardAllocation([&] { Items.resize(static_cast<size_t>(count), nullptr); });
}

void* TList::Get(int32_t index) const
{
    CheckIndex(index);
    return Items[static_cast<size_t>(index)];
}

void TList::Put(int32_t index, void* item)
{
    CheckIndex(index);
    Items[static_cast<size_t>(index)] = item;
}

int32_t TList::Add(void* item)
{
    GuardAllocation([&] { Items.push_back(item); });
    return GetCount() - 1;
}

void TList::Insert(int32_t index, void* item)
{
    // An index equal to the count is allowed and appends, so CheckIndex would be too strict here.
    if (index < 0 || index > GetCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    GuardAllocation([&] { Items.insert(Items.begin() + index, item); });
}

void TList::Delete(int32_t index)
{
    CheckIndex(index);
    Items.erase(Items.begin() + index);
}

int32_t TList::IndexOf(const void* item) const
{
    auto it = std::find(Items.begin(), Items.end(), item);
    return it == Items.end() ? -1 : static_cast<int32_t>(it - Items.begin());
}

int32_t TList::Remove(const void* item)
{
    // Only the first match is removed.
    int32_t index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

void TList::Exchange(int32_t a, int32_t b)
{
    CheckIndex(a);
    CheckIndex(b);
    std::swap(Items[static_cast<size_t>(a)], Items[static_cast<size_t>(b)]);
}

void TList::Move(int32_t from, int32_t to)
{
    if (from == to)
        return;
    void* item = Get(from);
    // Checked before the erase, so a bad target loses no item.
    CheckIndex(to);
    Items.erase(Items.begin() + from);
    // The item ends at index to: for A B C D, Move(0, 2) erases to B C D, then gives B C A D.
    Items.insert(Items.begin() + to, item);
}

} // namespace platform
