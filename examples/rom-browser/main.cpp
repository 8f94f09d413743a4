// rom-browser: the example ROM browser of Pixlark.
//   rom-browser [--screenshot FILE] [FOLDER]
// Lists the Game Boy cartridge images (*.gb, *.gbc) of FOLDER (default: the working folder) and
// shows the selected one as tiles; see the keys at the top of BrowserForm.h. With a display it
// opens a window (SDL backend). With --screenshot, or without a display, it runs a short
// scripted session headless and writes the window as PNG to FILE (default rom-browser.png),
// printing where it went. An image above 16 MiB (MaxGBCartImageBytes) is refused, naming it.
#include <examples/rom-browser/BrowserForm.h>
#include <examples/rom-browser/Session.h>

#include <platform/base/ProgramMain.h>
#include <platform/graphics/Png.h>
#include <platform/ui/FormProgram.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Usage = "rom-browser [--screenshot FILE] [FOLDER]";

struct TOptions {
    std::string Screenshot; // empty: none asked for
    std::string Folder = ".";
};

TOptions ParseOptions(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    static constexpr std::string_view valueOptions[] = {"screenshot"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    TOptions options;
    if (const std::string* file = parsed.Find("screenshot"))
        options.Screenshot = *file;
    if (parsed.Positional.size() > 1)
        throw platform::EProgramError(platform::ExitUsage, "at most one folder");
    if (!parsed.Positional.empty())
        options.Folder = parsed.Positional.front();
    return options;
}

int Run(const TOptions& options)
{
    // A screenshot is taken of the scripted session, which runs headless on any machine.
    platform::TFormProgram program(options.Screenshot.empty() ? "" : "headless");
    auto& form = program.CreateMainForm<rom_browser::TBrowserForm>(options.Folder);
    form.ShowForm();
    form.Start();
    if (program.IsHeadless()) {
        platform::Application->ProcessMessages();
        rom_browser::RunScriptedSession(form);
        platform::Application->ProcessMessages();
        const std::string path = options.Screenshot.empty() ? "rom-browser.png" : options.Screenshot;
        platform::SaveSurfaceToPng(form.GetSurface(), path);
        std::cout << "rom-browser: screenshot of the scripted session written to " << path << "\n";
    } else {
        program.Run();
    }
    program.FreeMainForm();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::RunProgram(
        "rom-browser", [&] { return Run(ParseOptions(argc, argv)); }, Usage);
}
