// Pixlark and Corvane as packages: their registration tables against the pages and classes the
// libraries document, the units' dependency order against the sources' includes, loading and
// unloading the real libraries, and every registered class made by name with its properties.
#include <corvane/Corvane.h>
#include <pixlark/Pixlark.h>
#include <platform/base/Component.h>
#include <platform/base/ComponentRegistry.h>
#include <platform/base/Package.h>
#include <platform/base/Stream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The documented registration tables, in their order: unit, class, page.
struct TRow {
    // The order of the fields must match the braces of the table below. Package and Unit also form
    // the path of the unit's header, so their spelling has to follow the directory and file names.
    std::string Package, Unit, Class, Page;
};
// The order of the rows is part of what is tested. Rows of one page are compared as a sequence, so
// on the Extensions page TExpButton has to precede TGBShowCase, which follows from corvane being
// registered before pixlark.
const std::vector<TRow> DocumentedRows{
    {"corvane", "MRUList", "TMRUFileList", "My Controls"},
    {"corvane", "Impstringgrid", "TImpStringgrid", "Samples"},
    {"corvane", "ExpBtn", "TExpButton", "Extensions"},
    {"pixlark", "gbpgrd", "TGBPixelGrid", "Gameboy"},
    {"pixlark", "gbtlst", "TGBTileList", "Gameboy"},
    {"pixlark", "gbshow", "TGBShowCase", "Extensions"},
    {"pixlark", "gbcbtn", "TGBColorButton", "Gameboy"},
    {"pixlark", "MapGrid", "TMapGrid", "Gameboy"},
    {"pixlark", "GBPropEdit", "TGBPropEdit", "Gameboy"},
    {"pixlark", "ROMGrid", "TROMGrid", "Gameboy"},
    {"pixlark", "GBCartList", "TGBCartList", "Gameboy"},
    {"pixlark", "GBColorSetSelector", "TGBColorSetSelector", "Gameboy"},
    {"pixlark", "GBColorCombo", "TGBColorCombo", "Gameboy"},
    {"pixlark", "GBCCColGrid", "TGBCCColGrid", "Gameboy"},
    {"pixlark", "GammaPanel", "TGammaPanel", "Gameboy"},
};

// A unit exists once its header is in the tree; until then its row cannot be registered.
bool UnitExists(const TRow& Row)
{
    // The source directory is a macro supplied by the build, so the tree must still be present
    // when the test runs. The first row, for example, looks for corvane/MRUList.h below it.
    return std::filesystem::exists(std::string(PIXLARK_SOURCE_DIR) + "/" + Row.Package + "/" + Row.Unit + ".h");
}

// Registers both packages straight from their tables, without the library loader, and leaves none
// registered for the next test.
class PackagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // corvane goes first because pixlark requires it.
        RegisterPackage(corvane::PackageInfo());
        RegisterPackage(pixlark::PackageInfo());
    }
    void TearDown() override
    {
        // Takes them away in reverse order, the dependent package first. The check is needed
        // because a test may already have unregistered them itself.
        for (const char* name : {"pixlark", "corvane"})
            if (IsPackageLoaded(name))
                UnRegisterPackage(name);
    }
};

// Groups the documented rows by page and compares them with the palette, so a missing class, an
// extra class, a wrong page and a wrong order within a page all fail.
TEST_F(PackagesTest, EveryUnitThatExistsHasItsDocumentedRowOnItsPageInTableOrder)
{
    std::map<std::string, std::vector<std::string>> expected, pending;
    // The conditional yields one of the two maps itself, not a copy, so the class is appended to
    // expected or to pending directly.
    for (const TRow& row : DocumentedRows)
        (UnitExists(row) ? expected : pending)[row.Page].push_back(row.Class);
    std::map<std::string, std::vector<std::string>> registered;
    for (const TPalettePage& page : GetPalettePages())
        for (const TClassInfo* c : page.Classes)
            registered[page.Name].push_back(c->Name);
    EXPECT_EQ(registered, expected);

    // Rows without a header do not fail the test. They are gathered into one string that goes into
    // the test report and, if not empty, to the console.
    std::string missing;
    for (const auto& [page, classes] : pending)
        for (const std::string& c : classes)
            missing += " " + c + " (\"" + page + "\")";
    RecordProperty("not_registered_yet", missing);
    if (!missing.empty())
        std::cout << "Classes of the tables whose units do not exist yet:" << missing << "\n";
    // Once every unit exists, the result is also held against figures written out here, so a row
    // dropped from both the table and the package would still be noticed on these two pages.
    if (pending.empty()) {
        EXPECT_EQ(registered["Gameboy"].size(), 11u);
        EXPECT_EQ(registered["Extensions"], (std::vector<std::string>{"TExpButton", "TGBShowCase"}));
    }
}

TEST_F(PackagesTest, EachRegistrationIsCreditedToItsPackageAndNamesAUnitOfIt)
{
    for (const TRow& row : DocumentedRows) {
        if (!UnitExists(row))
            continue;
        const TPaletteEntry* entry = FindPaletteEntry(row.Class);
        // This must be an ASSERT, since the next line dereferences the entry.
        ASSERT_NE(entry, nullptr) << row.Class;
        EXPECT_EQ(entry->Package, row.Package) << row.Class;
    }
    // The second half works from the packages' own tables: each registration has to name a unit
    // that the same package lists.
    for (const TPackageInfo* info : {&corvane::PackageInfo(), &pixlark::PackageInfo()})
        for (const TUnitRegistration& r : info->Registrations)
            EXPECT_TRUE(std::any_of(info->Units.begin(), info->Units.end(),
                                    [&](const TPackageUnit& u) { return u.Name == r.Unit; }))
                << r.Unit << " registers but is no unit of " << info->Name;
}

// Unregistering takes away every class the packages registered; a class its own unit registers
// for the library's lifetime (as the component stream reader needs) stays as it was before.
TEST_F(PackagesTest, UnregisteringReturnsTheClassRegistryToWhatItWasBefore)
{
    // Unregisters both packages, the dependent one first, and returns the documented classes that
    // can still be looked up by name.
    auto unload = [] {
        UnRegisterPackage("pixlark");
        UnRegisterPackage("corvane");
        std::vector<std::string> known;
        for (const TRow& row : DocumentedRows)
            if (GetClass(row.Class))
                known.push_back(row.Class);
        return known;
    };
    // The fixture has already registered everything, so the baseline is what remains after a first
    // unload. Classes that remain must be off the palette, and none of them may be a TGB class.
    const std::vector<std::string> before = unload();
    EXPECT_TRUE(GetPalettePages().empty());
    for (const std::string& c : before)
        EXPECT_EQ(FindPaletteEntry(c), nullptr);
    EXPECT_EQ(std::count_if(before.begin(), before.end(), [](const std::string& c) { return c.starts_with("TGB"); }),
              0);
    // SetUp is called by hand to register both again for a second round. That round must leave the
    // same classes as the first, and it ends with both packages unregistered, which TearDown
    // tolerates.
    SetUp();
    EXPECT_EQ(unload(), before);
}

// The units a unit's header (Ext ".h") or source (".cpp") includes from the two libraries, as
// "library/unit".
std::vector<std::string> IncludedUnits(const std::string& Library, const std::string& Unit, const char* Ext)
{
    // Group 1 captures the library and group 2 the unit. Includes of other directories do not
    // match, and the static keeps the expression from being compiled again on each call.
    static const std::regex include(R"(#include <(pixlark|corvane)/(\w+)\.h>)");
    std::vector<std::string> units;
    // If the file does not exist, the loop reads no line and the result is empty, so a unit
    // without a .cpp simply adds no includes.
    std::ifstream file(std::string(PIXLARK_SOURCE_DIR) + "/" + Library + "/" + Unit + Ext);
    // A source includes its own header, and that must not count as a dependency, hence the
    // comparison with Unit.
    for (std::string line; std::getline(file, line);)
        if (std::smatch m; std::regex_search(line, m, include) && m[2] != Unit)
            units.push_back(m[1].str() + "/" + m[2].str());
    return units;
}

// A unit comes after the units its header includes (what it is built on); its source may
// include any unit of the package, as units may use each other in their implementations.
TEST(PackageUnits, EveryUnitComesAfterTheUnitsItsHeaderIncludesAndTheTablesListEveryUnit)
{
    for (const TPackageInfo* info : {&corvane::PackageInfo(), &pixlark::PackageInfo()}) {
        // Holds the units already passed in table order. A unit is added after its own includes
        // are checked.
        std::vector<std::string> seen;
        for (const TPackageUnit& unit : info->Units) {
            std::vector<std::string> used = IncludedUnits(info->Name, unit.Name, ".h");
            // Marks the boundary in the combined list: entries before this index come from the
            // header, the rest from the source. Taking it after the source includes are appended
            // would apply the strict order rule to them too.
            const size_t inHeader = used.size();
            for (const std::string& u : IncludedUnits(info->Name, unit.Name, ".cpp"))
                used.push_back(u);
            for (size_t i = 0; i < used.size(); ++i) {
                const std::string library = used[i].substr(0, used[i].find('/'));
                const std::string name = used[i].substr(used[i].find('/') + 1);
                const bool listed = std::any_of(info->Units.begin(), info->Units.end(),
                                                [&](const TPackageUnit& u) { return u.Name == name; });
                // A header include within the package must name a unit that was passed earlier;
                // being listed further down is not enough.
                if (library == info->Name && i < inHeader) {
                    EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end())
                        << unit.Name << " of " << info->Name << " comes before " << name << ", which it includes";
                    continue;
                }
                // A source include within the package may point forward or backward, so it just
                // has to be listed somewhere.
                if (library == info->Name) {
                    EXPECT_TRUE(listed) << name;
                    continue;
                }
                // What is left crosses into the other library. The package must declare that
                // library as a requirement and name the very unit it includes.
                auto required = std::find_if(info->Requires.begin(), info->Requires.end(),
                                             [&](const TPackageRequirement& r) { return r.Package == library; });
                // Stops the test here if there is no such requirement, because the iterator is
                // dereferenced next.
                ASSERT_NE(required, info->Requires.end()) << info->Name << " includes " << used[i];
                EXPECT_NE(std::find(required->Units.begin(), required->Units.end(), name), required->Units.end())
                    << unit.Name << " includes " << used[i] << ", which " << info->Name << " does not list";
            }
            seen.push_back(unit.Name);
        }
        std::vector<std::string> headers;
        for (const auto& f : std::filesystem::directory_iterator(std::string(PIXLARK_SOURCE_DIR) + "/" + info->Name))
            if (f.path().extension() == ".h")
                headers.push_back(f.path().stem().string());
        // A directory is walked in no specified order, so both lists are sorted before comparing.
        // Sorting seen is harmless now that the order checks are done. A header without a table
        // entry, an entry without a header and a unit listed twice all make the lists differ.
        std::sort(headers.begin(), headers.end());
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, headers) << "the units of " << info->Name;
    }
}

// Uses no fixture, because it needs both packages absent at the start: it goes through the loader
// and watches the registry change.
TEST(PackageLibraries, LoadingTheLibrariesRegistersTheirClassesAndUnloadingTakesThemAway)
{
    // Loads in the wrong order on purpose. FAIL returns from the test, so if the load wrongly
    // succeeds, the steps below do not run on top of it.
    try {
        LoadPackage(PIXLARK_LIBRARY);
        FAIL() << "pixlark loaded without corvane";
    } catch (const EPackageError& e) {
        EXPECT_EQ(e.what(), std::string("Cannot load package ") + PIXLARK_LIBRARY +
                                ": Package corvane required by pixlark is not loaded");
    }
    // The refused load must not leave its classes behind.
    EXPECT_EQ(GetClass("TGBPixelGrid"), nullptr);

    // This test links both libraries, so the loader finds the same code and tables.
    EXPECT_EQ(&LoadPackage(CORVANE_LIBRARY), &corvane::PackageInfo());
    // Comparing addresses shows that the loader hands back the very table linked into the test,
    // not an equal one.
    EXPECT_EQ(&LoadPackage(PIXLARK_LIBRARY), &pixlark::PackageInfo());
    // The size is asserted before element 1 is read. Packages are listed in load order, so pixlark
    // comes second.
    ASSERT_EQ(GetLoadedPackages().size(), 2u);
    EXPECT_EQ(GetLoadedPackages()[1].File, PIXLARK_LIBRARY);
    EXPECT_NE(GetClass("TGBPixelGrid"), nullptr);
    // corvane cannot go while pixlark, which requires it, is still loaded. The unloading below
    // therefore runs in the opposite order to the loading.
    EXPECT_THROW(UnloadPackage("corvane"), EPackageError);

    UnloadPackage("pixlark");
    UnloadPackage("corvane");
    EXPECT_TRUE(GetLoadedPackages().empty());
    EXPECT_TRUE(GetPalettePages().empty());
    EXPECT_EQ(GetClass("TGBPixelGrid"), nullptr);
}

// The published properties each registered class declares itself, as a designer lists them.
const std::map<std::string, std::vector<std::string>> OwnProperties{
    {"TGBPixelGrid",
     {"TileSize: enumeration (gbts8x8, gbts8x16, gbts16x16, gbts32x32), no default (always stored)",
      "PixelSize: integer, no default (always stored)", "GridLines: boolean, no default (always stored)",
      "NibbleMarkers: boolean, no default (always stored)", "Freezed: boolean, no default (always stored)"}},
    {"TGBTileList",
     {"TileSize: enumeration (gbts8x8, gbts8x16, gbts16x16, gbts32x32), no default (always stored)",
      "TileCount: integer, no default (always stored)", "SelTile: integer, no default (always stored)",
      "Freezed: boolean, no default (always stored)", "TabStop: boolean, default false",
      "TabOrder: integer, default -1"}},
    {"TGBShowCase",
     {"TileSize: enumeration (gbts8x8, gbts8x16, gbts16x16, gbts32x32), no default (always stored)",
      "TileCount: integer, no default (always stored)", "Freezed: boolean, no default (always stored)"}},
    {"TROMGrid", {}},
    {"TMapGrid",
     {"Freezed: boolean, no default (always stored)", "ZoomFactor: integer, no default (always stored)",
      "TileWidth: integer, no default (always stored)", "TileHeight: integer, no default (always stored)",
      "Grid: boolean, no default (always stored)", "DoubleMarkers: boolean, no default (always stored)",
      "PropColors: boolean, no default (always stored)"}},
    {"TGBPropEdit", {"TotalWidth: integer, no default (always stored)"}},
    {"TGBColorSetSelector",
     {"SelColor: integer, no default (always stored)", "GBCFilter: boolean, no default (always stored)"}},
    {"TGBColorCombo",
     {"AddDefault: boolean, no default (always stored)", "SelColor: integer, no default (always stored)"}},
    {"TGammaPanel",
     {"FirstColor: colour, default $00000000", "LastRGB: integer, no default (always stored)",
      "SuppressChanges: boolean, no default (always stored)", "GBCFilter: boolean, no default (always stored)"}},
    {"TGBCCColGrid", {"PixelSize: integer, no default (always stored)"}},
    {"TGBColorButton", {"Caption: string, no default (always stored)", "Color: colour, no default (always stored)"}},
    {"TMRUFileList",
     {"Maximum: integer, default 5", "RemoveOnClick: boolean, default true", "UseSubmenu: boolean, default false",
      "InsertSeparator: boolean, default true", "SubmenuName: string, no default (always stored)",
      "FileMenu: component reference, stored when present", "AutoSave: boolean, default true",
      "AutoSaveName: string, no default (always stored)", "AutoSaveKey: string, no default (always stored)",
      "MaxCaptionWidth: integer, default 200"}},
    {"TImpStringgrid", {"ColCount: integer, default 5"}},
    {"TExpButton", {"KeepColor: boolean, no default (always stored)"}},
    {"TGBCartList", {"TabStop: boolean, default false", "taborder: integer, default -1"}},
};

// Every class on the palette needs an entry in OwnProperties, even an empty one as for TROMGrid,
// so registering a new class means extending that map.
TEST_F(PackagesTest, EveryRegisteredClassIsMadeByNameAndListsItsPublishedProperties)
{
    for (const TPalettePage& page : GetPalettePages())
        for (const TClassInfo* c : page.Classes) {
            SCOPED_TRACE(c->Name);
            std::unique_ptr<TComponent> made(FindClass(c->Name).NewComponent(nullptr));
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->ClassName(), c->Name);
            // Identity is checked here as well as the name: the component must report the same
            // class record that the palette holds.
            EXPECT_EQ(&made->ClassType(), c);
            // FindProperty also reaches inherited properties, whereas the Properties list walked
            // below holds those the class declares itself.
            ASSERT_TRUE(c->FindProperty("Tag")) << "the inherited properties";
            std::vector<std::string> own;
            for (const TPropInfo& p : c->Properties)
                own.push_back(DescribeProperty(p));
            auto known = OwnProperties.find(c->Name);
            ASSERT_NE(known, OwnProperties.end()) << "no expected property list";
            // Texts and order must both match, so reordering a class's properties fails here just
            // as a changed type or default does.
            EXPECT_EQ(own, known->second);
        }
}

TEST_F(PackagesTest, PropertiesWithoutDefaultsAreStoredAndReadBackThroughTheRegistry)
{
    // Declared outside the block so that it outlives the grid. The grid is gone before reading
    // starts, and the values checked later can only come from the stream.
    TMemoryStream stream;
    {
        std::unique_ptr<TComponent> grid(FindClass("TGBPixelGrid").NewComponent(nullptr));
        const TClassInfo& info = grid->ClassType();
        // Enumerations are set by zero-based position: 2 is gbts16x16 in the list gbts8x8,
        // gbts8x16, gbts16x16, gbts32x32.
        info.FindProperty("TileSize")->SetOrdinal(*grid, 2);
        info.FindProperty("PixelSize")->SetOrdinal(*grid, 6);
        info.FindProperty("Freezed")->SetOrdinal(*grid, 1);
        stream.WriteComponent(*grid);
    }
    // Property names are stored as plain text, so a search through the raw bytes shows whether one
    // was written.
    const std::vector<uint8_t>& bytes = stream.GetBytes();
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("GridLines"), std::string::npos) << "false, but with no default it is stored";

    // Writing leaves the position at the end, so the stream has to be rewound before the component
    // can be read.
    stream.Seek(0, soBeginning);
    std::unique_ptr<TComponent> read(stream.ReadComponent(nullptr));
    const TClassInfo& info = read->ClassType();
    EXPECT_EQ(read->ClassName(), "TGBPixelGrid");
    EXPECT_EQ(info.FindProperty("TileSize")->GetOrdinal(*read), 2);
    EXPECT_EQ(info.FindProperty("PixelSize")->GetOrdinal(*read), 6);
    EXPECT_EQ(info.FindProperty("Freezed")->GetOrdinal(*read), 1);
    // 16 x 16 tile pixels of 6 screen pixels and the frame.
    EXPECT_EQ(info.FindProperty("Width")->GetOrdinal(*read), 97);
}

// Gives each view a small, accepted size first, then an excessive one, and checks that the refusal
// leaves the earlier state in place.
TEST_F(PackagesTest, SizesPastTheSurfaceBoundAreRefusedAndChangeNothing)
{
    const struct {
        const char* Class;
        const char* Property;
        int64_t Value;
    } cases[] = {
        {"TGBPixelGrid", "PixelSize", 40'000'000}, // 32 x 40 million pixels a side
        {"TGBTileList", "TileCount", 1'347'682'314}, // the rows' height overflowed 32 bits
        {"TGBShowCase", "TileCount", 20'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Class);
        std::unique_ptr<TComponent> view(FindClass(c.Class).NewComponent(nullptr));
        const TClassInfo& info = view->ClassType();
        const TPropInfo& prop = *info.FindProperty(c.Property);
        // The largest tile size applies to all three cases and has to be set before the width is
        // noted, since it affects the size of the view.
        info.FindProperty("TileSize")->SetOrdinal(*view, 3); // 32 x 32
        prop.SetOrdinal(*view, 4);
        // Noted after the accepted value 4 is in place, as the reference for the check after the
        // exception.
        const int64_t width = info.FindProperty("Width")->GetOrdinal(*view);
        EXPECT_THROW(prop.SetOrdinal(*view, c.Value), EOutOfResources);
        // The property must still read 4 and the width must be unchanged, so a setter may not
        // leave a new value behind when the size is refused.
        EXPECT_EQ(prop.GetOrdinal(*view), 4);
        EXPECT_EQ(info.FindProperty("Width")->GetOrdinal(*view), width);
    }
}

} // namespace
