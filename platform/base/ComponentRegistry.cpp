/*
 * Keeps one program-wide list of palette entries in registration order, from which pages are
 * assembled on request. RegisterComponents checks each class, adds it to the class registry and
 * records the package name current at that moment, which TPackageRegistrationScope sets and
 * clears. UnRegisterPackageComponents later uses that name and the entry's flag to undo the work.
 */
#include <platform/base/ComponentRegistry.h>
#include <platform/base/Exception.h>
#include <platform/base/StrUtils.h>

#include <algorithm>
#include <list>

namespace platform {

namespace {

// A list, so that the entries FindPaletteEntry hands out stay where they are while others come
// and go.
std::list<TPaletteEntry>& Palette()
{
    // Built on first call, so it is ready even for a registration made during static
    // initialisation.
    static std::list<TPaletteEntry> entries;
    return entries;
}

std::string& RegisteringPackage()
{
    static std::string package;
    return package;
}

void RegisterComponent(const std::string& Page, const TClassInfo& Class)
{
    // Both checks come before any change, so a refused class leaves no trace. Names that differ
    // only in case collide.
    if (const TPaletteEntry* known = FindPaletteEntry(Class.Name))
        throw EInvalidOperation("Class " + Class.Name + " is already registered on page \"" + known->Page + "\"");
    if (!Class.NewComponent)
        throw EInvalidOperation("Class " + Class.Name + " cannot be registered on page \"" + Page +
                                "\": it has no constructor for a component");
    // Must be asked before RegisterClass, after which the class would seem to have been there
    // already.
    const bool added = GetClass(Class.Name) != &Class;
    RegisterClass(Class);
    Palette().push_back({Page, &Class, RegisteringPackage(), added});
}

} // namespace

void RegisterComponents(const std::string& Page, std::initializer_list<const TClassInfo*> Classes)
{
    for (const TClassInfo* c : Classes)
        RegisterComponent(Page, *c);
}

std::vector<TPalettePage> GetPalettePages()
{
    std::vector<TPalettePage> pages;
    for (const TPaletteEntry& e : Palette()) {
        auto page = std::find_if(pages.begin(), pages.end(), [&](const TPalettePage& p) { return p.Name == e.Page; });
        // A page is created by its first class, which fixes the page order: entries on A, B, A
        // give A with two classes, then B.
        if (page == pages.end())
            page = pages.insert(pages.end(), TPalettePage{e.Page, {}});
        page->Classes.push_back(e.Class);
    }
    return pages;
}

const TPaletteEntry* FindPaletteEntry(std::string_view ClassName)
{
    for (const TPaletteEntry& e : Palette())
        if (SameText(e.Class->Name, ClassName))
            return &e;
    return nullptr;
}

void UnRegisterPackageComponents(const std::string& Package)
{
    Palette().remove_if([&](const TPaletteEntry& e) {
        if (e.Package != Package)
            return false;
        if (e.AddedToClassRegistry)
            UnRegisterClass(*e.Class);
        return true;
    });
}

TPackageRegistrationScope::TPackageRegistrationScope(const std::string& Package) { RegisteringPackage() = Package; }

// Empties the name instead of restoring an earlier one, so an inner scope would end the outer
// one's credit too.
TPackageRegistrationScope::~TPackageRegistrationScope() { RegisteringPackage().clear(); }

} // namespace platform
