#include <pixlark/GBCartList.h>
#include <pixlark/Pixlark.h>
#include <pixlark/ROMGrid.h>
#include <pixlark/gbpgrd.h>
#include <pixlark/gbshow.h>
#include <pixlark/gbtlst.h>
#include <platform/base/ComponentRegistry.h>

namespace pixlark {

namespace {

constexpr char GameboyPage[] = "Gameboy";
constexpr char ExtensionsPage[] = "Extensions";

template <const platform::TClassInfo& Class, const char* Page>
constexpr platform::TUnitProc Register = platform::RegisterOneComponent<Class, Page>;

const platform::TPackageInfo Info{
    "pixlark",
    {
        {"gbconst"},        {"GBTileSet"},      {"GBTiles2bpp"},   {"ColorController"}, {"GBCCBitmap"},
        {"gbpgrd"},         {"gbtlst"},         {"gbshow"},        {"ROMGrid"},         {"CartInfo"},
        {"GBCartHeader"},   {"Resources"},      {"GBCartList"},    {"GBPack"},          {"GBDataArray"},
        {"GBExport"},       {"GBPicture"},      {"GBORecordFile"}, {"gbofile"},         {"ProGboFile"},
        {"GBDocumentFile"}, {"GBTileDocument"}, {"GBMapDocument"}, {"GBTileExchanger"}, {"Pixlark"},
    },
    {
        {platform::FrameworkPackageName, {}},
        {"corvane", {"mainlib", "ShadowCanvas", "AppMessage", "AppMem"}},
    },
    // The registration table: one class per unit. A unit whose component is not written yet
    // keeps its place as a comment; its row goes there when the class exists.
    {
        {"gbpgrd", Register<TGBPixelGrid::ClassInfo, GameboyPage>},
        {"gbtlst", Register<TGBTileList::ClassInfo, GameboyPage>},
        {"gbshow", Register<TGBShowCase::ClassInfo, ExtensionsPage>},
        // gbcbtn: TGBColorButton on "Gameboy"
        // MapGrid: TMapGrid on "Gameboy"
        // GBPropEdit: TGBPropEdit on "Gameboy"
        {"ROMGrid", Register<TROMGrid::ClassInfo, GameboyPage>},
        {"GBCartList", Register<TGBCartList::ClassInfo, GameboyPage>},
        // GBColorSetSelector: TGBColorSetSelector on "Gameboy"
        // GBColorCombo: TGBColorCombo on "Gameboy"
        // GBCCColGrid: TGBCCColGrid on "Gameboy"
        // GammaPanel: TGammaPanel on "Gameboy"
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
