/*
 * Keeps an ordered list of owned items whose joining and leaving is done by the items themselves.
 * Add has the item class construct an item with this collection, and its constructor reaches
 * InsertItem through SetCollection; deleting an item reaches RemoveItem the same way, so no caller
 * erases from Items after a delete. Both paths end in Changed, which calls Update at once or,
 * while UpdateCount is above zero, leaves a flag for EndUpdate.
 */
#include <platform/base/Collection.h>
#include <platform/base/Exception.h>
#include <platform/base/StrUtils.h>

#include <algorithm>

namespace platform {

namespace {

// Closes an update bracket also when the work inside raises.
class TUpdateBracket {
public:
    explicit TUpdateBracket(TCollection& ACollection) : Collection(ACollection) { Collection.BeginUpdate(); }
    ~TUpdateBracket() { Collection.EndUpdate(); }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    TCollection& Collection;
};

} // namespace

TCollection::TCollection(const TClassInfo& AItemClass) : ItemClass(AItemClass)
{
    // Checked once here because Add calls NewItem without testing it.
    if (!ItemClass.NewItem)
        throw EInvalidOperation(ItemClass.Name + " cannot be the item class of a collection");
}

TCollection::~TCollection()
{
    UpdateCount = 1; // the items' leaving calls no Update of a collection being destroyed
    // Each delete also takes the item out of Items through its destructor, which is what ends the
    // loop.
    while (!Items.empty())
        delete Items.back();
}

TCollectionItem* TCollection::GetItem(int32_t Index) const
{
    if (Index < 0 || Index >= GetCount())
        throw EListError("Collection index out of bounds (" + IntToStr(Index) + ")");
    return Items[static_cast<size_t>(Index)];
}

void TCollection::SetItem(int32_t Index, const TCollectionItem& Value) { GetItem(Index)->Assign(Value); }

TCollectionItem* TCollection::Add() { return ItemClass.NewItem(this); }

void TCollection::Delete(int32_t Index) { delete GetItem(Index); }

void TCollection::Clear()
{
    TUpdateBracket bracket(*this);
    while (!Items.empty())
        delete Items.back();
}

void TCollection::EndUpdate()
{
    // With two brackets open and a change made, the first call goes from 2 to 1 and returns, the
    // second reaches 0 and goes on. A call without an open bracket does nothing.
    if (UpdateCount == 0 || --UpdateCount > 0 || !ChangedMeanwhile)
        return;
    // Cleared before the call, since an Update that opens and closes a bracket of its own would
    // otherwise find the flag set and call itself again.
    ChangedMeanwhile = false;
    Update(nullptr);
}

void TCollection::Assign(const TPersistent& Source)
{
    const auto* source = dynamic_cast<const TCollection*>(&Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Clear would free the very items about to be copied.
    if (source == this)
        return;
    // Keeps the count above zero when Clear closes its own bracket, so Update waits for the
    // copies.
    TUpdateBracket bracket(*this);
    Clear();
    for (const TCollectionItem* item : source->Items)
        Add()->Assign(*item);
}

void TCollection::Changed(TCollectionItem* Item)
{
    if (UpdateCount > 0) {
        ChangedMeanwhile = true;
        return;
    }
    Update(Item);
}

void TCollection::InsertItem(TCollectionItem& Item)
{
    // Appended before the item's pointer is set: if this raises, the item does not claim a
    // collection that lacks it.
    GuardAllocation([&] { Items.push_back(&Item); });
    Item.Collection = this;
    Changed(nullptr);
}

void TCollection::RemoveItem(TCollectionItem& Item)
{
    // From the end: items mostly go last first (Clear, destruction).
    auto it = std::find(Items.rbegin(), Items.rend(), &Item);
    // A reverse iterator's base is one place past its element, hence the step: for the last of 3
    // items base is position 3, and after next it is 2.
    if (it != Items.rend())
        Items.erase(std::next(it).base());
    Item.Collection = nullptr;
    Changed(nullptr);
}

TCollectionItem::TCollectionItem(TCollection* ACollection) { SetCollection(ACollection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* Value)
{
    if (Value == Collection)
        return;
    if (Collection)
        Collection->RemoveItem(*this);
    if (Value)
        Value->InsertItem(*this);
}

int32_t TCollectionItem::GetIndex() const
{
    if (!Collection)
        return -1;
    const auto& items = Collection->Items;
    return static_cast<int32_t>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int32_t Value)
{
    const int32_t current = GetIndex();
    if (current < 0)
        return;
    auto& items = Collection->Items;
    const int32_t target = std::clamp(Value, 0, static_cast<int32_t>(items.size()) - 1);
    if (target == current)
        return;
    // Erasing first makes target the final position: moving A to 2 in A B C D gives B C D, then B
    // C A D.
    items.erase(items.begin() + current);
    items.insert(items.begin() + target, this);
    Collection->Changed(nullptr);
}

void TCollectionItem::Changed(bool AllItems)
{
    if (Collection)
        Collection->Changed(AllItems ? nullptr : this);
}

} // namespace platform
