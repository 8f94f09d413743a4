// Component packages: a library that describes itself in a package information table (its
// units in dependency order, the packages it requires) and is loaded at run time (dlopen), its
// units initialised and its components registered on their palette pages; unloading undoes it.
#pragma once

#include <platform/base/Exception.h>

#include <string>
#include <vector>

namespace platform {

// A package that cannot be loaded or unloaded; the message names the package or file and why
// (with the dynamic loader's own words when it refused).
class EPackageError : public Exception {
public:
    using Exception::Exception;
};

using TUnitProc = void (*)();

// One unit of a package. Either routine may be null: most units have no work to do at load time
// (their constants are initialised data).
struct TPackageUnit {
    std::string Name;
    TUnitProc Initialization = nullptr;
    TUnitProc Finalization = nullptr;
};

// A unit's Register routine, which puts the unit's component on its page (RegisterComponents).
struct TUnitRegistration {
    std::string Unit;
    TUnitProc Register = nullptr;
};

// A package this one needs loaded first, and the units it takes from it (the framework's are not
// listed: a package takes whatever it needs of the platform).
struct TPackageRequirement {
    std::string Package;
    std::vector<std::string> Units;
};

// What a package tells the loader about itself. Initialize and Finalize are the package's own
// (normally InitializeUnits / FinalizeUnits of this table).
struct TPackageInfo {
    std::string Name;
    std::vector<TPackageUnit> Units; // in dependency order: every unit after the units it uses
    std::vector<TPackageRequirement> Requires;
    std::vector<TUnitRegistration> Registrations; // in palette order
    TUnitProc Initialize = nullptr;
    TUnitProc Finalize = nullptr;
};

// The name of the C function a package library exports: `const TPackageInfo* NAME()`, valid
// while the library is loaded.
inline constexpr char PackageEntryName[] = "PlatformPackageInfo";
using TPackageEntry = const TPackageInfo* (*)();

// Defines a package library's entry, answering &InfoFunction(). Every package library exports
// an entry of this one name, so no header declares it: loaders find it with dlsym.
#define PLATFORM_PACKAGE_ENTRY(InfoFunction)                                                                           \
    extern "C" __attribute__((visibility("default"))) const ::platform::TPackageInfo* PlatformPackageInfo()            \
    {                                                                                                                  \
        return &InfoFunction();                                                                                        \
    }

// The platform itself: the framework package every package requires, always loaded.
inline constexpr char FrameworkPackageName[] = "platform";

// Run the units' initialisations in table order; when one raises, the ones already run are
// finalised in reverse and the exception passes on. FinalizeUnits runs them all in reverse.
void InitializeUnits(const TPackageInfo& Info);
void FinalizeUnits(const TPackageInfo& Info);

// A loaded package: its table, and the file it came from ("" when registered from a linked
// library).
struct TLoadedPackage {
    const TPackageInfo* Info = nullptr;
    std::string File;
};

// Registers a package whose library is already in the process: checks that every package it
// requires is loaded ("Package corvane required by pixlark is not loaded"), runs Initialize,
// then each Register routine in table order. A failure undoes what was done and raises EPackageError; a package
// of that name already loaded raises too.
void RegisterPackage(const TPackageInfo& Info);
// Takes the package's components off the palette and runs Finalize. A package that another
// loaded one requires, or one that is not loaded, raises EPackageError and stays as it is.
void UnRegisterPackage(const std::string& Name);

// Loads the package library File (a path, never a name to search for) and registers it. Loading
// runs the library's code: only ever pass a file the user chose. A library the dynamic loader
// refuses (a missing library it needs, a bad file), one without a package entry of its own, or a
// failed registration raises EPackageError and leaves the library unloaded.
const TPackageInfo& LoadPackage(const std::string& File);
// Unregisters the package and unloads its library.
void UnloadPackage(const std::string& Name);

// The loaded packages in loading order (the framework package is not listed).
std::vector<TLoadedPackage> GetLoadedPackages();
bool IsPackageLoaded(const std::string& Name); // the framework package always is

} // namespace platform
