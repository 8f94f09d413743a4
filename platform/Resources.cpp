/*
 * Keeps named bitmaps and cursors that are built on first lookup. Names are upper-cased both on
 * adding and on finding, so their case does not matter.
 */
#include <platform/Resources.h>
#include <platform/StrUtils.h>

namespace platform {

void TResourceModule::AddBitmap(const std::string& name, std::function<TBitmapResource()> make)
{
    // Adding a name again replaces its entry and frees an image already made, so pointers from
    // earlier lookups end there.
    Bitmaps[UpperCase(name)] = {std::move(make), nullptr};
}

void TResourceModule::AddCursor(const std::string& name, std::function<TCursorImage()> make)
{
    Cursors[UpperCase(name)] = {std::move(make), nullptr};
}

template <class T>
const T* TResourceModule::Find(const std::map<std::string, TEntry<T>>& entries, const std::string& name)
{
    auto it = entries.find(UpperCase(name));
    if (it == entries.end())
        return nullptr;
    // Made once; later lookups return the same pointer.
    if (!it->second.Made)
        it->second.Made = std::make_unique<T>(it->second.Make());
    return it->second.Made.get();
}

const TBitmapResource* TResourceModule::FindBitmap(const std::string& name) const { return Find(Bitmaps, name); }

const TCursorImage* TResourceModule::FindCursor(const std::string& name) const { return Find(Cursors, name); }

HCURSOR LoadCursorA(HINSTANCE module, const std::string& name) { return module ? module->FindCursor(name) : nullptr; }

} // namespace platform
