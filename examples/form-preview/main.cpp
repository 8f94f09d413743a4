// form-preview: shows a form stored as a component stream, knowing its components only through
// the packages that register them.
//   form-preview [--package FILE]... [--screenshot FILE] FORM.stream
// Loads each --package FILE in the order given (default: the Corvane and Pixlark libraries of this
// build), reads the form, making every component by its class name from the registry, and shows
// it: in a window, or with --screenshot (or without a display) as a PNG of the form. Loading a
// package runs its code, so the packages are only ever the files named on the command line, never
// anything a form names. A damaged form, an unknown class or a property of the wrong kind is
// refused naming the class, property and stream offset, and nothing is shown.
#include <platform/base/ComponentStream.h>
#include <platform/base/Package.h>
#include <platform/base/ProgramMain.h>
#include <platform/base/Stream.h>
#include <platform/graphics/Png.h>
#include <platform/ui/FormProgram.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Usage = "form-preview [--package FILE]... [--screenshot FILE] FORM.stream";

struct TOptions {
    std::vector<std::string> Packages;
    std::string Screenshot; // empty: none asked for
    std::string Form;
};

TOptions ParseOptions(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    static constexpr std::string_view valueOptions[] = {"package", "screenshot"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    TOptions options;
    for (const auto& [option, value] : parsed.Options)
        if (option == "package")
            options.Packages.push_back(value);
    if (options.Packages.empty())
        options.Packages = {FORM_PREVIEW_CORVANE, FORM_PREVIEW_PIXLARK};
    if (const std::string* file = parsed.Find("screenshot"))
        options.Screenshot = *file;
    if (parsed.Positional.size() != 1)
        throw platform::EProgramError(platform::ExitUsage, "expected one form file");
    options.Form = parsed.Positional.front();
    return options;
}

// The form of the file, read whole before anything is shown. The reader frees what it made when
// it refuses the stream, so a refused form leaves nothing behind.
platform::TForm* ReadForm(const std::string& File)
{
    platform::TFileStream stream(File, platform::fmOpenRead);
    std::unique_ptr<platform::TComponent> root;
    try {
        root.reset(platform::ReadComponentStream(stream, nullptr));
    } catch (const platform::EComponentStreamError& e) {
        throw platform::EProgramError(platform::ExitFailure, File + ": " + e.what());
    }
    auto* form = dynamic_cast<platform::TForm*>(root.get());
    if (!form)
        throw platform::EProgramError(platform::ExitFailure,
                                      File + ": the stream holds a " + root->ClassName() + ", not a form");
    root.release();
    return form;
}

void Show(platform::TFormProgram& Program, platform::TForm& Form, const TOptions& Options)
{
    Form.ShowForm();
    if (!Program.IsHeadless()) {
        Program.Run();
        return;
    }
    platform::Application->ProcessMessages();
    const std::string path = Options.Screenshot.empty() ? "form-preview.png" : Options.Screenshot;
    platform::SaveSurfaceToPng(Form.GetSurface(), path);
    std::cout << "form-preview: " << Options.Form << " written to " << path << "\n";
}

int Run(const TOptions& Options)
{
    platform::TFormProgram program(Options.Screenshot.empty() ? "" : "headless");
    for (const std::string& file : Options.Packages)
        platform::LoadPackage(file);
    platform::TForm* form = ReadForm(Options.Form);
    platform::Application->SetMainForm(form);
    Show(program, *form, Options);
    // The form's code lives in the packages: it goes first.
    program.FreeMainForm();
    const std::vector<platform::TLoadedPackage> loaded = platform::GetLoadedPackages();
    for (auto p = loaded.rbegin(); p != loaded.rend(); ++p)
        platform::UnloadPackage(p->Info->Name);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::RunProgram(
        "form-preview", [&] { return Run(ParseOptions(argc, argv)); }, Usage);
}
