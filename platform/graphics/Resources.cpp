/*
 * Registers maker functions under upper-cased names and runs one only when its resource is first
 * looked up. Bitmaps and cursors share one lookup, which stores the result in the map entry and
 * returns a pointer the module still owns.
 */
#include <platform/base/StrUtils.h>
#include <platform/graphics/Resources.h>

#include <iterator>

namespace platform {

void TResourceModule::AddBitmap(const std::string& name, std::function<TBitmapResource()> make)
{
    // Replaces an entry of the same name, made bitmap included, so pointers found earlier for it
    // become invalid.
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
    // Made is mutable, so this const lookup can fill it; if Make throws, it stays null and the
    // next lookup retries.
    if (!it->second.Made)
        it->second.Made = std::make_unique<T>(it->second.Make());
    return it->second.Made.get();
}

const TBitmapResource* TResourceModule::FindBitmap(const std::string& name) const { return Find(Bitmaps, name); }

const TCursorImage* TResourceModule::FindCursor(const std::string& name) const { return Find(Cursors, name); }

namespace {

// The classic arrow, pointing up-left: '#' black, '.' white, ' ' transparent.
TCursorImage Arrow()
{
    static constexpr const char* art[] = {
        "#",        "##",        "#.#",       "#..#",       "#...#",       "#....#",
        "#.....#",  "#......#",  "#.......#", "#........#", "#.........#", "#......#####",
        "#...#..#", "#..# #..#", "#.#  #..#", "##    #..#", "#     #..#",  "       ##",
    };
    TCursorImage arrow{32, 32, {0, 0}, std::vector<uint8_t>(32 * 32, 0)};
    // Row 2, "#.#", writes 1, 2, 1 at indices 64 to 66; pixels outside the art stay 0.
    for (size_t y = 0; y < std::size(art); ++y)
        for (size_t x = 0; art[y][x]; ++x)
            arrow.Pixels[y * 32 + x] = art[y][x] == '#' ? 1 : art[y][x] == '.' ? 2 : 0;
    return arrow;
}

} // namespace

HCURSOR LoadCursorA(HINSTANCE module, const std::string& name)
{
    if (module)
        return module->FindCursor(name);
    // Runs once, so the arrow is registered before the first lookup.
    static const TResourceModule* system = [] {
        static TResourceModule m("system");
        m.AddCursor(IDC_ARROW, Arrow);
        return &m;
    }();
    return system->FindCursor(name);
}

} // namespace platform
