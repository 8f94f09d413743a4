// TCollection: an ordered set of items of one item class that it owns, with change notification
// (Update) that a BeginUpdate / EndUpdate bracket defers; TCollectionItem: the item, which joins
// a collection when it is made and leaves it when it is freed. Component streams store a
// collection property as its items' published properties.
#pragma once

#include <platform/base/Persistent.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class TCollectionItem;

class TCollection : public TPersistent {
public:
    // An empty collection of items of AItemClass, which must be a concrete TCollectionItem class
    // (one with a virtual constructor), else EInvalidOperation.
    explicit TCollection(const TClassInfo& AItemClass);
    // Frees every item, without calling Update.
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    const TClassInfo& GetItemClass() const { return ItemClass; }
    int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
    // The item at index 0..Count-1; raises EListError outside, changing nothing.
    TCollectionItem* GetItem(int32_t Index) const;
    // Copies Value into the item at Index with the item's Assign.
    void SetItem(int32_t Index, const TCollectionItem& Value);

    // A new item of the item class, appended (its virtual constructor joins it to this collection).
    TCollectionItem* Add();
    // Frees the item at Index (EListError outside 0..Count-1).
    void Delete(int32_t Index);
    // Frees every item, last first; Update(nullptr) follows once.
    void Clear();

    // While at least one bracket is open, changes do not call Update; the outermost EndUpdate
    // calls Update(nullptr) once if anything changed meanwhile. Brackets nest.
    void BeginUpdate() { ++UpdateCount; }
    void EndUpdate();

    // From another collection: BeginUpdate, Clear, one new item per source item copied with the
    // item's Assign, EndUpdate. Other sources go to the base (EConvertError).
    void Assign(const TPersistent& Source) override;
    // The component or object that holds the collection; the base answers nullptr.
    TPersistent* GetOwner() const override { return nullptr; }

protected:
    friend class TCollectionItem;
    // Told of a change: Item changed, or nullptr when items came, went, moved or all changed.
    // The base does nothing. An Update that follows a new item's joining runs before the
    // item's own constructor has finished.
    virtual void Update(TCollectionItem*) {}
    // Calls Update(Item) now, or marks it for the end of the current bracket.
    void Changed(TCollectionItem* Item);

private:
    void InsertItem(TCollectionItem& Item);
    void RemoveItem(TCollectionItem& Item);

    const TClassInfo& ItemClass;
    std::vector<TCollectionItem*> Items;
    int32_t UpdateCount = 0;
    bool ChangedMeanwhile = false;
};

class TCollectionItem : public TPersistent {
public:
    // The virtual constructor: joins ACollection as its last item (nullptr: belongs to none).
    explicit TCollectionItem(TCollection* ACollection);
    // Leaves the collection, which calls Update(nullptr) (or defers it).
    ~TCollectionItem() override;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    TCollection* GetCollection() const { return Collection; }
    // Leaves the current collection and joins Value (nullptr: none) as its last item.
    void SetCollection(TCollection* Value);
    int32_t GetIndex() const; // position in the collection, -1 without one
    // Moves the item within its collection; Value is clamped into 0..Count-1.
    void SetIndex(int32_t Value);
    // The name a designer or a list shows; the base answers the class name.
    virtual std::string GetDisplayName() const { return ClassName(); }
    TPersistent* GetOwner() const override { return Collection; }

protected:
    // Tells the collection that this item changed: Update(this), or Update(nullptr) with AllItems
    // (at once, or at the end of an update bracket). Without a collection nothing happens.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* Collection = nullptr;
};

} // namespace platform
