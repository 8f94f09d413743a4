// The package machinery on packages of the test's own: the order of unit initialisation and
// finalisation, what a failed step undoes, required packages, and the palette pages afterwards.
#include <platform/base/Component.h>
#include <platform/base/ComponentRegistry.h>
#include <platform/base/Exception.h>
#include <platform/base/Package.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// The component class that the base package registers. Its ClassInfo is the identity by which the
// palette pages and GetClass refer to it.
class TKnob : public TComponent {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }
    using TComponent::TComponent;
};
// Derives from a class of base's unit a, which is why top, the package that registers it, requires
// that unit.
class TDial : public TKnob {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }
    using TKnob::TKnob;
};
const TClassInfo TKnob::ClassInfo = MakeClassInfo<TKnob>("TKnob", &TComponent::ClassInfo);
const TClassInfo TDial::ClassInfo = MakeClassInfo<TDial>("TDial", &TKnob::ClassInfo);

// What the units did, in order, and which step is to fail.
std::vector<std::string> Trace;
// SetUp clears it, and a cleared name matches no step, so all steps succeed unless a test sets it.
std::string FailingStep;

// The step name is a template argument, so each instance is a function without parameters whose
// address fits in a package's unit table.
template <const char* Step>
void Record()
{
    // Compares the characters, not the addresses. It throws before the step is recorded, so a
    // failed step does not appear in Trace.
    if (FailingStep == Step)
        throw EInvalidOperation(std::string(Step) + " failed");
    Trace.emplace_back(Step);
}

// Named arrays, because a string literal cannot be a template argument while an array with static
// storage can.
constexpr char InitA[] = "init A", InitB[] = "init B", InitC[] = "init C";
constexpr char FinA[] = "fin A", FinC[] = "fin C";
constexpr char RegisterKnob[] = "register knob", RegisterDial[] = "register dial";
constexpr char Controls[] = "Controls", Dials[] = "Dials";

// Records first, so if the register step is the one set to fail, the class is not registered.
template <const TClassInfo& Class, const char* Page, const char* Step>
void RecordAndRegister()
{
    Record<Step>();
    RegisterOneComponent<Class, Page>();
}

// Declared ahead because Base holds the addresses of these functions and their bodies in turn need
// Base.
void InitializeBase();
void FinalizeBase();

// Unit b has no finaliser, so an unload traces two steps for three units. Only unit a registers a
// component.
const TPackageInfo Base{
    "base",
    {{"a", Record<InitA>, Record<FinA>}, {"b", Record<InitB>, nullptr}, {"c", Record<InitC>, Record<FinC>}},
    {{FrameworkPackageName, {}}},
    {{"a", RecordAndRegister<TKnob::ClassInfo, Controls, RegisterKnob>}},
    InitializeBase,
    FinalizeBase,
};
void InitializeBase() { InitializeUnits(Base); }
void FinalizeBase() { FinalizeUnits(Base); }

// Has no units to initialise and no hooks, so its one traced step is the registration of TDial. It
// requires base for its unit a.
const TPackageInfo Top{
    "top",
    {},
    {{FrameworkPackageName, {}}, {"base", {"a"}}},
    {{"d", RecordAndRegister<TDial::ClassInfo, Dials, RegisterDial>}},
    nullptr,
    nullptr,
};

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Trace.clear();
        FailingStep.clear();
    }
    // Runs after a failed test too, so no package stays loaded for the next one. The order
    // matters: base refuses to unload while top is loaded.
    void TearDown() override
    {
        for (const char* name : {"top", "base"})
            if (IsPackageLoaded(name))
                UnRegisterPackage(name);
    }
    // Flattens the palette into "page: class" strings, keeping the order of the pages and of the
    // classes on each, so one comparison checks both.
    static std::vector<std::string> Pages()
    {
        std::vector<std::string> pages;
        for (const TPalettePage& p : GetPalettePages())
            for (const TClassInfo* c : p.Classes)
                pages.push_back(p.Name + ": " + c->Name);
        return pages;
    }
};

TEST_F(PackageTest, LoadInitialisesInTableOrderThenRegistersAndUnloadFinalisesInReverse)
{
    RegisterPackage(Base);
    EXPECT_EQ(Trace, (std::vector<std::string>{"init A", "init B", "init C", "register knob"}));
    EXPECT_EQ(Pages(), (std::vector<std::string>{"Controls: TKnob"}));
    // The lower-case spelling shows that class names are looked up without regard to case.
    EXPECT_EQ(GetClass("tknob"), &TKnob::ClassInfo);
    ASSERT_NE(FindPaletteEntry("TKnob"), nullptr);
    EXPECT_EQ(FindPaletteEntry("TKnob")->Package, "base");

    Trace.clear();
    UnRegisterPackage("base");
    EXPECT_EQ(Trace, (std::vector<std::string>{"fin C", "fin A"}));
    EXPECT_TRUE(Pages().empty());
    EXPECT_EQ(GetClass("TKnob"), nullptr);
    EXPECT_FALSE(IsPackageLoaded("base"));
}

TEST_F(PackageTest, AFailedInitialisationFinalisesTheUnitsBeforeItAndLoadsNothing)
{
    FailingStep = InitC;
    try {
        RegisterPackage(Base);
        FAIL() << "loaded";
    } catch (const EPackageError& e) {
        EXPECT_STREQ(e.what(), "Package base cannot be initialised: init C failed");
    }
    // Unit c failed, so its own finaliser does not run. The units before it are undone in reverse:
    // b has nothing to run, which leaves "fin A". Registration is not reached.
    EXPECT_EQ(Trace, (std::vector<std::string>{"init A", "init B", "fin A"}));
    EXPECT_FALSE(IsPackageLoaded("base"));
    EXPECT_TRUE(Pages().empty());
}

TEST_F(PackageTest, AFailedRegistrationLeavesThePackageUnloaded)
{
    RegisterComponents("Elsewhere", {&TDial::ClassInfo}); // the host's own: top cannot register it
    RegisterPackage(Base);
    Trace.clear();
    try {
        RegisterPackage(Top);
        FAIL() << "loaded";
    } catch (const EPackageError& e) {
        EXPECT_STREQ(
            e.what(),
            "Package top cannot register its components: Class TDial is already registered on page \"Elsewhere\"");
    }
    EXPECT_FALSE(IsPackageLoaded("top"));
    EXPECT_EQ(Pages(), (std::vector<std::string>{"Elsewhere: TDial", "Controls: TKnob"}));
    // TDial was registered directly and not by a package, so TearDown, which unloads packages,
    // would leave it for the tests that follow.
    UnRegisterPackageComponents("");
    EXPECT_EQ(GetClass("TDial"), nullptr);
}

TEST_F(PackageTest, ARequiredPackageMustBeLoadedFirstAndUnloadedLast)
{
    try {
        RegisterPackage(Top);
        FAIL() << "loaded without base";
    } catch (const EPackageError& e) {
        EXPECT_STREQ(e.what(), "Package base required by top is not loaded");
    }
    // The requirement is checked before any step of top, so the failure has nothing to undo.
    EXPECT_TRUE(Trace.empty()) << "nothing of top may run";

    RegisterPackage(Base);
    RegisterPackage(Top);
    EXPECT_EQ(Pages(), (std::vector<std::string>{"Controls: TKnob", "Dials: TDial"}));
    try {
        UnRegisterPackage("base");
        FAIL() << "unloaded under top";
    } catch (const EPackageError& e) {
        EXPECT_STREQ(e.what(), "Package base cannot be unloaded: top requires it");
    }
    EXPECT_TRUE(IsPackageLoaded("base"));
    ASSERT_EQ(GetLoadedPackages().size(), 2u);
    // Packages are listed in the order they were loaded, so top comes after base.
    EXPECT_EQ(GetLoadedPackages()[1].Info, &Top);
    EXPECT_THROW(RegisterPackage(Top), EPackageError) << "already loaded";
}

TEST_F(PackageTest, PackageFilesTheLoaderRefusesNameTheFileAndTheReason)
{
    const struct {
        std::string File;
        std::string Message;
    } cases[] = {
        {"/nonexistent/libnone.so",
         "Cannot load package /nonexistent/libnone.so: /nonexistent/libnone.so: cannot open shared object file: No "
         "such file or directory"},
        // A real library without an entry of its own (the C library's dependencies have none).
        {"libm.so.6",
         "Cannot load package libm.so.6: it is not a package (it exports no PlatformPackageInfo of its own)"},
    };
    for (const auto& c : cases) {
        try {
            LoadPackage(c.File);
            ADD_FAILURE() << c.File << " loaded";
        } catch (const EPackageError& e) {
            // The whole message is compared, including the text that the dynamic loader gives for
            // the missing file.
            EXPECT_EQ(e.what(), c.Message);
        }
    }
    EXPECT_TRUE(GetLoadedPackages().empty());
}

TEST(ComponentRegistry, PagesKeepTheirFirstRegistrationOrderAndRefuseClassesWithoutConstructors)
{
    RegisterComponents("Second", {&TDial::ClassInfo});
    RegisterComponents("First", {&TKnob::ClassInfo});
    const std::vector<TPalettePage> pages = GetPalettePages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Name, "Second");
    EXPECT_EQ(pages[1].Classes, (std::vector<const TClassInfo*>{&TKnob::ClassInfo}));
    // TKnob is already on page "First", and a class may be on one page only, so a different page
    // name does not help.
    EXPECT_THROW(RegisterComponents("Third", {&TKnob::ClassInfo}), EInvalidOperation);
    EXPECT_THROW(RegisterComponents("Third", {&TPersistent::ClassInfo}), EInvalidOperation);
    UnRegisterPackageComponents("");
    EXPECT_TRUE(GetPalettePages().empty());
    EXPECT_EQ(GetClass("TKnob"), nullptr);
}

} // namespace
