// The package unit of Pixlark: the package information (its units in dependency order, the
// Corvane package it requires), the registration table of its components and palette pages,
// and Initialize / Finalize. A host that links Pixlark needs none of it to use the classes.
#pragma once

#include <platform/base/Package.h>

namespace pixlark {

// Valid while the library is loaded. The library also exports it to package loaders as the C
// function platform::PackageEntryName.
const platform::TPackageInfo& PackageInfo();

// Run the units' initialisations in dependency order, and their finalisations in reverse. The
// units' constants are initialised data, so neither has work to do today; the package loader
// calls them around every load.
void Initialize();
void Finalize();

} // namespace pixlark
