// The package unit of Corvane: the package information (its units in dependency order; it
// requires only the framework), the registration table of its components and palette pages,
// and Initialize / Finalize. A host that links Corvane needs none of it to use the classes.
#pragma once

#include <platform/base/Package.h>

namespace corvane {

// Valid while the library is loaded. The library also exports it to package loaders as the C
// function platform::PackageEntryName.
const platform::TPackageInfo& PackageInfo();

// Run the units' initialisations in dependency order, and their finalisations in reverse.
void Initialize();
void Finalize();

} // namespace corvane
