/*
 * Keeps the process's list of loaded packages and takes packages into it and out again.
 * LoadPackage opens a library, gets its information table through the exported entry and hands it
 * to AddPackage, which RegisterPackage also uses for a library already linked in. AddPackage
 * checks the name and requirements, initialises the package, registers its components and then
 * lists it, undoing earlier steps when a component registration fails. Removal takes the
 * components off first, then finalises, then closes the library, since the table and its routines
 * live in that library.
 */
#include <platform/base/ComponentRegistry.h>
#include <platform/base/Package.h>

#include <algorithm>
#include <dlfcn.h>
#include <link.h>

namespace platform {

namespace {

// Info points at the package's own table, not a copy, so the record must be gone before the
// library is closed.
struct TPackageRecord {
    const TPackageInfo* Info;
    std::string File;
    void* Handle; // nullptr for a package registered from a linked library
};

// Built on the first call, so a registration made before main finds it constructed. Adding or
// erasing a record can invalidate iterators from FindRecord.
std::vector<TPackageRecord>& Packages()
{
    static std::vector<TPackageRecord> packages;
    return packages;
}

std::vector<TPackageRecord>::iterator FindRecord(const std::string& Name)
{
    auto& packages = Packages();
    return std::find_if(packages.begin(), packages.end(),
                        [&](const TPackageRecord& r) { return r.Info->Name == Name; });
}

// Requirements are not loaded on demand: the first one missing raises, so the caller loads
// packages in dependency order.
void CheckRequirements(const TPackageInfo& Info)
{
    for (const TPackageRequirement& r : Info.Requires)
        if (!IsPackageLoaded(r.Package))
            throw EPackageError("Package " + r.Package + " required by " + Info.Name + " is not loaded");
}

void RegisterUnits(const TPackageInfo& Info)
{
    const TPackageRegistrationScope scope(Info.Name);
    try {
        for (const TUnitRegistration& r : Info.Registrations)
            r.Register();
    } catch (const std::exception& e) {
        // Routines before the failing one may have registered components; they come off by package
        // name before AddPackage runs Finalize.
        UnRegisterPackageComponents(Info.Name);
        throw EPackageError("Package " + Info.Name + " cannot register its components: " + e.what());
    }
}

void AddPackage(const TPackageInfo& Info, const std::string& File, void* Handle)
{
    // Both checks come before Initialize, so a refused package has run none of its table's
    // routines and needs no undoing.
    if (FindRecord(Info.Name) != Packages().end())
        throw EPackageError("Package " + Info.Name + " is already loaded");
    CheckRequirements(Info);
    if (Info.Initialize) {
        // No Finalize follows a failed Initialize, so Initialize has to undo its own partial work,
        // as InitializeUnits does.
        try {
            Info.Initialize();
        } catch (const std::exception& e) {
            throw EPackageError("Package " + Info.Name + " cannot be initialised: " + e.what());
        }
    }
    try {
        RegisterUnits(Info);
    } catch (...) {
        if (Info.Finalize)
            Info.Finalize();
        throw;
    }
    // Listed last, so IsPackageLoaded still answers false for this package while its own
    // Initialize and Register routines run.
    Packages().push_back({&Info, File, Handle});
}

// dlsym also searches the libraries a library needs: the entry must be the file's own, or a
// library that merely links a package would pass for that package.
bool IsOwnSymbol(void* Handle, void* Symbol)
{
    link_map* library = nullptr;
    link_map* holder = nullptr;
    Dl_info where;
    if (dlinfo(Handle, RTLD_DI_LINKMAP, &library) != 0 ||
        !dladdr1(Symbol, &where, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP))
        return false;
    // The dynamic loader keeps one link_map for a loaded library, so equal pointers mean the
    // symbol is defined in the file behind Handle.
    return library == holder;
}

const TPackageInfo& PackageInfoOf(void* Handle)
{
    // The messages below begin with "it" because LoadPackage puts "Cannot load package FILE: " in
    // front of them.
    void* symbol = dlsym(Handle, PackageEntryName);
    if (!symbol || !IsOwnSymbol(Handle, symbol))
        throw EPackageError(std::string("it is not a package (it exports no ") + PackageEntryName + " of its own)");
    const TPackageInfo* info = reinterpret_cast<TPackageEntry>(symbol)();
    if (!info)
        throw EPackageError(std::string("it is not a package (its ") + PackageEntryName + " gives no information)");
    return *info;
}

} // namespace

void InitializeUnits(const TPackageInfo& Info)
{
    size_t done = 0;
    try {
        for (; done < Info.Units.size(); ++done)
            if (Info.Units[done].Initialization)
                Info.Units[done].Initialization();
    } catch (...) {
        // done is the index of the unit that raised, which is not finalised itself. If unit 2
        // raises, the loop finalises unit 1, then unit 0.
        while (done-- > 0)
            if (Info.Units[done].Finalization)
                Info.Units[done].Finalization();
        throw;
    }
}

void FinalizeUnits(const TPackageInfo& Info)
{
    for (auto unit = Info.Units.rbegin(); unit != Info.Units.rend(); ++unit)
        if (unit->Finalization)
            unit->Finalization();
}

void RegisterPackage(const TPackageInfo& Info) { AddPackage(Info, "", nullptr); }

void UnRegisterPackage(const std::string& Name)
{
    auto record = FindRecord(Name);
    if (record == Packages().end())
        throw EPackageError("Package " + Name + " is not loaded");
    for (const TPackageRecord& other : Packages())
        for (const TPackageRequirement& r : other.Info->Requires)
            if (r.Package == Name)
                throw EPackageError("Package " + Name + " cannot be unloaded: " + other.Info->Name + " requires it");
    // Fetched before the erase, which invalidates record. The table is not part of the record and
    // stays valid until the library is closed.
    const TPackageInfo& info = *record->Info;
    Packages().erase(record);
    UnRegisterPackageComponents(info.Name);
    if (info.Finalize)
        info.Finalize();
}

const TPackageInfo& LoadPackage(const std::string& File)
{
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the library's symbols, such as the shared entry name, from resolving references in
    // libraries loaded later.
    void* handle = dlopen(File.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw EPackageError("Cannot load package " + File + ": " + dlerror());
    try {
        const TPackageInfo& info = PackageInfoOf(handle);
        auto known = FindRecord(info.Name);
        // Opening a loaded library again adds a reference, which dlclose drops. Another library
        // using the same package name has a different table address and raises in AddPackage.
        if (known != Packages().end() && known->Info == &info) {
            dlclose(handle); // the same library, already loaded: nothing to do
            return info;
        }
        AddPackage(info, File, handle);
        return info;
    } catch (const std::exception& e) {
        dlclose(handle);
        throw EPackageError("Cannot load package " + File + ": " + e.what());
    }
}

void UnloadPackage(const std::string& Name)
{
    auto record = FindRecord(Name);
    // Read before UnRegisterPackage erases the record. An unknown name leaves nullptr here and
    // raises in the next call.
    void* handle = record == Packages().end() ? nullptr : record->Handle;
    UnRegisterPackage(Name);
    if (handle)
        dlclose(handle);
}

std::vector<TLoadedPackage> GetLoadedPackages()
{
    // The Info pointers are not copies of the tables: an entry's pointer dangles once that
    // package's library is unloaded.
    std::vector<TLoadedPackage> loaded;
    for (const TPackageRecord& r : Packages())
        loaded.push_back({r.Info, r.File});
    return loaded;
}

bool IsPackageLoaded(const std::string& Name)
{
    return Name == FrameworkPackageName || FindRecord(Name) != Packages().end();
}

} // namespace platform
