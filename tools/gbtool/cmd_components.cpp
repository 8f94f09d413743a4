// gbtool components: the component palette of the packages, page by page, each class with the
// published properties a form stores of it: those of the libraries gbtool is built with, or of
// the package libraries the user names.
#include <tools/gbtool/commands.h>

#include <corvane/Corvane.h>
#include <pixlark/Pixlark.h>
#include <platform/base/ComponentRegistry.h>
#include <platform/base/Package.h>

#include <array>
#include <iostream>

namespace gbtool {

namespace {

// NameOf picks the text of one item, so the same template serves units and requirements, whose
// names sit in different fields. The comma goes in front of an item once text is non-empty, and an
// empty list gives an empty string.
template <class T, class Name>
std::string JoinNames(const std::vector<T>& Items, Name NameOf)
{
    std::string text;
    for (const T& item : Items)
        text += (text.empty() ? "" : ", ") + std::string(NameOf(item));
    return text;
}

void PrintPackage(const platform::TPackageInfo& Info)
{
    std::cout << "package " << Info.Name
              << "\n  units: " << JoinNames(Info.Units, [](const platform::TPackageUnit& u) { return u.Name; })
              << "\n  requires: "
              << JoinNames(Info.Requires, [](const platform::TPackageRequirement& r) { return r.Package; }) << "\n";
}

// The palette entry is dereferenced unchecked, so Class has to be on the palette. RunComponents
// keeps to this by taking its classes from the palette pages.
void PrintClass(const platform::TClassInfo& Class)
{
    std::cout << "  " << Class.Name << " (package " << platform::FindPaletteEntry(Class.Name)->Package << ")\n";
    for (const platform::TPropInfo* p : Class.AllProperties())
        std::cout << "    " << platform::DescribeProperty(*p) << "\n";
}

// Walks all the options because --package may be repeated, and loads each file. One such option is
// enough to replace the default pair: corvane and pixlark are registered here only when no package
// was named.
void LoadPackages(const platform::TProgramArgs& Parsed)
{
    bool named = false;
    for (const auto& [option, file] : Parsed.Options)
        if (option == "package") {
            platform::LoadPackage(file);
            named = true;
        }
    if (!named) {
        platform::RegisterPackage(corvane::PackageInfo());
        platform::RegisterPackage(pixlark::PackageInfo());
    }
}

} // namespace

int RunComponents(Args args)
{
    static constexpr std::array<std::string_view, 1> valueOptions{"package"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    if (!parsed.Positional.empty())
        UsageError("expected no operands (--package FILE names a package library)");
    // Only EPackageError is turned into the command's own failure; other exceptions pass through.
    // Fail does not return, so nothing is listed after a package was refused.
    try {
        LoadPackages(parsed);
    } catch (const platform::EPackageError& e) {
        Fail(e.what());
    }
    // Reads the registry rather than the options, so loading has to come first, and named and
    // built-in packages print alike.
    for (const platform::TLoadedPackage& p : platform::GetLoadedPackages())
        PrintPackage(*p.Info);
    for (const platform::TPalettePage& page : platform::GetPalettePages()) {
        std::cout << "page \"" << page.Name << "\"\n";
        for (const platform::TClassInfo* c : page.Classes)
            PrintClass(*c);
    }
    return ExitOk;
}

} // namespace gbtool
