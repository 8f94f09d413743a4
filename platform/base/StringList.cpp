/*
 * Builds the list operations in two layers. The base class writes bulk work such as adding,
 * copying, searching and text conversion in terms of a few virtual methods, so a derived list
 * changes them by overriding those. The concrete list keeps its items in a vector, and while it is
 * sorted it refuses writes at a chosen index, leaving Add to find the place by binary search. That
 * search relies on the items being ordered by the current CompareStrings, so switching sorting on
 * or changing case sensitivity sorts again.
 */
#include <platform/base/StringList.h>

#include <platform/base/Exception.h>
#include <platform/base/StrUtils.h>

#include <algorithm>

namespace platform {

// ---- TStrings -------------------------------------------------------------------------------

int32_t TStrings::Add(const std::string& s)
{
    int32_t index = GetCount();
    Insert(index, s);
    return index;
}

int32_t TStrings::AddObject(const std::string& s, void* object)
{
    int32_t index = Add(s);
    // A negative index means Add ignored a duplicate; the object is then dropped and the item
    // already there keeps its own.
    if (index >= 0)
        PutObject(index, object);
    return index;
}

void TStrings::AddStrings(const TStrings& other)
{
    // The count is read once, so adding an unsorted list to itself ends after the original items.
    for (int32_t i = 0, n = other.GetCount(); i < n; ++i)
        AddObject(other.Get(i), other.GetObject(i));
}

void TStrings::Assign(const TStrings& other)
{
    // Without this test, Clear would empty the source before it is copied.
    if (&other == this)
        return;
    Clear();
    AddStrings(other);
}

int32_t TStrings::IndexOf(std::string_view s) const
{
    for (int32_t i = 0, n = GetCount(); i < n; ++i)
        if (CompareStrings(Get(i), s) == 0)
            return i;
    return -1;
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const { return CompareText(a, b); }

std::string TStrings::GetText() const
{
    std::string text;
    for (int32_t i = 0, n = GetCount(); i < n; ++i) {
        text += Get(i);
        text += '\n';
    }
    return text;
}

void TStrings::SetText(std::string_view text)
{
    Clear();
    size_t pos = 0;
    // The text "a\r\n\nb" gives "a", "" and "b". A line end at the very end adds no empty string,
    // so text from GetText does not gain one.
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        Add(std::string(text.substr(pos, end - pos)));
        pos = end;
        // Taking CR and then LF in one pass makes CR LF a single line end.
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
}

// ---- TStringList ----------------------------------------------------------------------------

void TStringList::CheckIndex(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

void TStringList::CheckUnsorted() const
{
    if (Sorted)
        throw EListError("Operation not allowed on sorted list");
}

std::string TStringList::Get(int32_t index) const
{
    CheckIndex(index);
    return Items[static_cast<size_t>(index)].Text;
}

void TStringList::Put(int32_t index, const std::string& s)
{
    CheckUnsorted();
    CheckIndex(index);
    Items[static_cast<size_t>(index)].Text = s;
}

void* TStringList::GetObject(int32_t index) const
{
    CheckIndex(index);
    return Items[static_cast<size_t>(index)].Object;
}

void TStringList::PutObject(int32_t index, void* object)
{
    CheckIndex(index);
    Items[static_cast<size_t>(index)].Object = object;
}

void TStringList::InsertItem(int32_t index, const std::string& s)
{
    // An index equal to the count passes here, unlike in CheckIndex, because it means appending.
    if (index < 0 || index > GetCount())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    GuardAllocation([&] { Items.insert(Items.begin() + index, Item{s, nullptr}); });
}

void TStringList::Insert(int32_t index, const std::string& s)
{
    CheckUnsorted();
    InsertItem(index, s);
}

void TStringList::Delete(int32_t index)
{
    CheckIndex(index);
    Items.erase(Items.begin() + index);
}

int32_t TStringList::Add(const std::string& s)
{
    if (!Sorted) {
        InsertItem(GetCount(), s);
        return GetCount() - 1;
    }
    int32_t index = 0;
    if (Find(s, index)) {
        if (Duplicates == dupIgnore)
            return -1;
        if (Duplicates == dupError)
            throw EListError("String list does not allow duplicates");
        // Find stops at the first equal item: adding "b" to a, b, b, c starts at 1 and moves on to
        // 3.
        while (index < GetCount() && CompareStrings(Items[static_cast<size_t>(index)].Text, s) == 0)
            ++index; // an accepted duplicate goes after its equals
    }
    InsertItem(index, s);
    return index;
}

int32_t TStringList::IndexOf(std::string_view s) const
{
    if (!Sorted)
        return TStrings::IndexOf(s);
    int32_t index = 0;
    return Find(s, index) ? index : -1;
}

// Needs items in CompareStrings order. On a miss, index is where s belongs: looking for "b" in a,
// c gives 1, and a string beyond all others gives the count.
bool TStringList::Find(std::string_view s, int32_t& index) const
{
    // Lower bound, so that among equal strings the first one is found.
    auto it = std::lower_bound(Items.begin(), Items.end(), s, [this](const Item& item, std::string_view key) {
        return CompareStrings(item.Text, key) < 0;
    });
    index = static_cast<int32_t>(it - Items.begin());
    return it != Items.end() && CompareStrings(it->Text, s) == 0;
}

void TStringList::Sort()
{
    // A stable sort keeps strings that compare equal, such as "B" and "b" when case is ignored, in
    // their earlier order.
    std::stable_sort(Items.begin(), Items.end(),
                     [this](const Item& a, const Item& b) { return CompareStrings(a.Text, b.Text) < 0; });
}

void TStringList::SetSorted(bool value)
{
    // A list already sorted is still in order, since Put and Insert raise on it. Switching off
    // leaves the items where they are.
    if (value && !Sorted)
        Sort();
    Sorted = value;
}

void TStringList::SetCaseSensitive(bool value)
{
    // Set before sorting, because Sort compares through this flag. Strings that become equal all
    // stay, whatever Duplicates says.
    CaseSensitive = value;
    if (Sorted)
        Sort();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const
{
    return CaseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

} // namespace platform
