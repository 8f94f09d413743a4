// TList: the platform's list of untyped pointers. It owns none of its items; a tile set is a
// TList whose item N points to the record of tile N.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class TList {
public:
    TList() = default;
    virtual ~TList() = default;
    TList(const TList&) = default;
    TList& operator=(const TList&) = default;

    int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
    // Grows with nullptr items or drops trailing items (which are not freed).
    void SetCount(int32_t count);

    // Item access; an index outside 0..Count-1 raises EListError.
    void* Get(int32_t index) const;
    void Put(int32_t index, void* item);
    void* operator[](int32_t index) const { return Get(index); }

    int32_t Add(void* item); // appends; returns the new item's index
    void Insert(int32_t index, void* item); // index may equal Count (append)
    void Delete(int32_t index);
    void Clear() { Items.clear(); }
    int32_t IndexOf(const void* item) const; // first occurrence, or -1
    int32_t Remove(const void* item); // deletes the first occurrence; returns its index or -1
    void* First() const { return Get(0); }
    void* Last() const { return Get(GetCount() - 1); }
    void Exchange(int32_t a, int32_t b);
    void Move(int32_t from, int32_t to);

    std::vector<void*>::const_iterator begin() const { return Items.begin(); }
    std::vector<void*>::const_iterator end() const { return Items.end(); }

private:
    void CheckIndex(int32_t index) const;
    std::vector<void*> Items;
};

} // namespace platform
