#include <corvane/Corvane.h>
#include <platform/base/ComponentRegistry.h>

namespace corvane {

namespace {

const platform::TPackageInfo Info{
    "corvane",
    {{"mainlib"}, {"ShadowCanvas"}, {"AppMessage"}, {"AppMem"}, {"Corvane"}},
    {{platform::FrameworkPackageName, {}}},
    // The registration table: one class per unit. A unit whose component is not written yet
    // keeps its place as a comment; its row goes there when the class exists.
    {
        // MRUList: TMRUFileList on "My Controls"
        // Impstringgrid: TImpStringgrid on "Samples"
        // ExpBtn: TExpButton on "Extensions"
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
