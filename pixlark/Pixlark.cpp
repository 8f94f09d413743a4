/*
 * Describes the library to package loaders as one constant: its units, the packages it requires,
 * the registration procedure of each component unit, and the functions to run around a load. A
 * loader gets the constant through the exported entry point. The constant names Initialize and
 * Finalize, and these pass it back to the platform, which runs the units listed in it.
 */
#include <pixlark/GBCCColGrid.h>
#include <pixlark/GBCartList.h>
#include <pixlark/GBColorCombo.h>
#include <pixlark/GBColorSetSelector.h>
#include <pixlark/GBPropEdit.h>
#include <pixlark/GammaPanel.h>
#include <pixlark/MapGrid.h>
#include <pixlark/Pixlark.h>
#include <pixlark/ROMGrid.h>
#include <pixlark/gbcbtn.h>
#include <pixlark/gbpgrd.h>
#include <pixlark/gbshow.h>
#include <pixlark/gbtlst.h>
#include <platform/base/ComponentRegistry.h>

namespace pixlark {

namespace {

// A named array, because a string literal cannot be a template argument while the address of an
// array with static storage can.
constexpr char GameboyPage[] = "Gameboy";
constexpr char ExtensionsPage[] = "Extensions";

// Each pair of class and page gives a procedure of its own, so a table entry needs no hand-written
// function.
template <const platform::TClassInfo& Class, const char* Page>
constexpr platform::TUnitProc Register = platform::RegisterOneComponent<Class, Page>;

// Initialisation follows the order of the unit list and finalisation reverses it, so a unit goes
// after those it depends on, as MapGridArea stands before MapGrid. The registration table repeats
// unit names from this list.
const platform::TPackageInfo Info{
    "pixlark",
    {
        {"gbconst"},
        {"GBTileSet"},
        {"GBTiles2bpp"},
        {"ColorController"},
        {"GBCCBitmap"},
        {"gbpgrd"},
        {"gbtlst"},
        {"gbshow"},
        {"ROMGrid"},
        {"CartInfo"},
        {"GBCartHeader"},
        {"Resources"},
        {"GBCartList"},
        {"GBPack"},
        {"GBDataArray"},
        {"GBExport"},
        {"GBPicture"},
        {"GBORecordFile"},
        {"gbofile"},
        {"ProGboFile"},
        {"GBDocumentFile"},
        {"GBTileDocument"},
        {"GBMapDocument"},
        {"GBTileExchanger"},
        {"gbcbtn"},
        {"MapGridArea"},
        {"MapGrid"},
        {"GBPropEdit"},
        {"GBColorSetSelector"},
        {"GBColorCombo"},
        {"GBCCColGrid"},
        {"GammaPanel"},
        {"Pixlark"},
    },
    {
        {platform::FrameworkPackageName, {}},
        {"corvane", {"mainlib", "ShadowCanvas", "AppMessage", "AppMem"}},
    },
    // The registration table: one class per unit.
    {
        {"gbpgrd", Register<TGBPixelGrid::ClassInfo, GameboyPage>},
        {"gbtlst", Register<TGBTileList::ClassInfo, GameboyPage>},
        {"gbshow", Register<TGBShowCase::ClassInfo, ExtensionsPage>},
        {"gbcbtn", Register<TGBColorButton::ClassInfo, GameboyPage>},
        {"MapGrid", Register<TMapGrid::ClassInfo, GameboyPage>},
        {"GBPropEdit", Register<TGBPropEdit::ClassInfo, GameboyPage>},
        {"ROMGrid", Register<TROMGrid::ClassInfo, GameboyPage>},
        {"GBCartList", Register<TGBCartList::ClassInfo, GameboyPage>},
        {"GBColorSetSelector", Register<TGBColorSetSelector::ClassInfo, GameboyPage>},
        {"GBColorCombo", Register<TGBColorCombo::ClassInfo, GameboyPage>},
        {"GBCCColGrid", Register<TGBCCColGrid::ClassInfo, GameboyPage>},
        {"GammaPanel", Register<TGammaPanel::ClassInfo, GameboyPage>},
    },
    Initialize,
    Finalize,
};

} // namespace

const platform::TPackageInfo& PackageInfo() { return Info; }

void Initialize() { platform::InitializeUnits(Info); }

void Finalize() { platform::FinalizeUnits(Info); }

} // namespace pixlark

PLATFORM_PACKAGE_ENTRY(pixlark::PackageInfo)
