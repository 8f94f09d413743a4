/*
 * Describes the library to the framework in one constant record, Info, which PackageInfo hands
 * out. The record holds pointers to Initialize and Finalize, and these in turn pass the same
 * record back to the framework.
 */
#include <corvane/Corvane.h>
#include <corvane/ExpBtn.h>
#include <corvane/Impstringgrid.h>
#include <corvane/MRUList.h>
#include <platform/base/ComponentRegistry.h>

namespace corvane {

namespace {

constexpr char MyControlsPage[] = "My Controls";
constexpr char SamplesPage[] = "Samples";
constexpr char ExtensionsPage[] = "Extensions";

// A string literal cannot be a template argument, so the page names above are named constant
// arrays.
template <const platform::TClassInfo& Class, const char* Page>
constexpr platform::TUnitProc Register = platform::RegisterOneComponent<Class, Page>;

// A new unit belongs after the units it uses, because this order is the order of initialisation.
const platform::TPackageInfo Info{
    "corvane",
    {
        {"mainlib"},
        {"ShadowCanvas"},
        {"AppMessage"},
        {"AppMem"},
        {"MRUList"},
        {"ImpGridColumns"},
        {"ImpGridInplaceEdit"},
        {"Impstringgrid"},
        {"ExpBtn"},
        {"Corvane"},
    },
    {{platform::FrameworkPackageName, {}}},
    // The registration table: one class per unit.
    {
        {"MRUList", Register<TMRUFileList::ClassInfo, MyControlsPage>},
        {"Impstringgrid", Register<TImpStringgrid::ClassInfo, SamplesPage>},
        {"ExpBtn", Register<TExpButton::ClassInfo, ExtensionsPage>},
    },
    Initialize,
    Finalize,
};

} // namespace

const platform::TPackageInfo& PackageInfo() { return Info; }

void Initialize() { platform::InitializeUnits(Info); }

void Finalize() { platform::FinalizeUnits(Info); }

} // namespace corvane

PLATFORM_PACKAGE_ENTRY(corvane::PackageInfo)
