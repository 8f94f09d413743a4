// The component palette: the classes a package offers on named pages ("Gameboy", "Samples"),
// registered by the packages' Register routines and found again by name, page by page, to be
// listed or created. A class on a page is also in the class registry, so streams can make it.
#pragma once

#include <platform/base/Persistent.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One class on a page, with the package whose Register routine put it there ("" when the host
// registered it itself).
struct TPaletteEntry {
    std::string Page;
    const TClassInfo* Class = nullptr;
    std::string Package;
    bool AddedToClassRegistry = false; // false: the class was registered before (by its unit)
};

// A page and its classes, in the order they were registered.
struct TPalettePage {
    std::string Name;
    std::vector<const TClassInfo*> Classes;
};

// Puts each class on Page, after the classes already there, and registers it (RegisterClass).
// A class already on a page, or one with no virtual constructor, raises EInvalidOperation naming
// it; the classes before it in the list stay registered. Page names compare exactly.
void RegisterComponents(const std::string& Page, std::initializer_list<const TClassInfo*> Classes);

// A unit's Register routine that puts exactly one class on one page, for package tables.
template <const TClassInfo& Class, const char* Page>
void RegisterOneComponent()
{
    RegisterComponents(Page, {&Class});
}

// The pages in the order their first class arrived; empty pages do not exist.
std::vector<TPalettePage> GetPalettePages();
// The entry of the class of that name (ignoring case), or nullptr when no page holds it.
const TPaletteEntry* FindPaletteEntry(std::string_view ClassName);
// Takes every class Package registered off its page, and out of the class registry unless it
// was there before RegisterComponents (a unit's own TClassRegistration keeps it).
void UnRegisterPackageComponents(const std::string& Package);

// While one lives, RegisterComponents credits what it registers to Package (the package loader
// holds one around a package's Register routines). Scopes do not nest.
class TPackageRegistrationScope {
public:
    explicit TPackageRegistrationScope(const std::string& Package);
    ~TPackageRegistrationScope();
    TPackageRegistrationScope(const TPackageRegistrationScope&) = delete;
    TPackageRegistrationScope& operator=(const TPackageRegistrationScope&) = delete;
};

} // namespace platform
