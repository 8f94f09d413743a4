// map-editor: the example map editor of Pixlark.
//   map-editor [--exchange NAME] [--screenshot FILE] [--commands] [--settings FILE] [--at X,Y]
//              [MAP DOCUMENT | TILES.2bpp]
// It follows the tile exchange NAME (default: the one the example tile editor publishes on), so
// edits in a running tile-editor show in its map at once. A map document (a GBO file, see
// docs/documents.md) is opened with the tile-set document it refers to; a 2bpp file (default:
// the sample tile set samples/tiles.2bpp) is the tile set of a map of its own until a tile
// editor publishes one. With a display it opens a window (SDL backend). With --screenshot it
// runs a short scripted session headless and writes the window as PNG to FILE. Without a
// display (and without --screenshot) it runs headless and takes commands on standard input, one
// a line (examples/map-editor/LineCommands.h); --commands takes them in a window too (to drive
// it from a script on a display). The recent files are kept in the ini file FILE (default
// map-editor.ini in the settings folder, see platform::IniFileFolder). It prints "ready PID" once
// it follows the exchange. --at places the window's top-left corner on the screen.
#include <examples/map-editor/Layout.h>
#include <examples/map-editor/LineCommands.h>
#include <examples/map-editor/MapForm.h>
#include <examples/map-editor/Session.h>
#include <examples/shared/WindowPlace.h>

#include <pixlark/ColorController.h>
#include <platform/base/ProgramMain.h>
#include <platform/graphics/Png.h>
#include <platform/ui/FormProgram.h>
#include <platform/ui/LineInput.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Usage = "map-editor [--exchange NAME] [--screenshot FILE] [--commands] [--settings FILE] "
                                   "[--at X,Y] [MAP DOCUMENT | TILES.2bpp]";

struct TOptions {
    std::string Exchange = map_editor::DefaultExchange;
    std::string Screenshot; // empty: none asked for
    std::string File = MAP_EDITOR_SAMPLE;
    bool Commands = false; // line commands also in a window
    std::string Settings; // empty: the default
    std::optional<platform::TPoint> At; // where the window goes on the screen
};

TOptions ParseOptions(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    static constexpr std::string_view valueOptions[] = {"exchange", "screenshot", "settings", "at"};
    static constexpr std::string_view flagOptions[] = {"commands"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions, flagOptions);
    if (parsed.Positional.size() > 1)
        throw platform::EProgramError(platform::ExitUsage, "at most one map document or tile file");
    TOptions options;
    if (const std::string* name = parsed.Find("exchange"))
        options.Exchange = *name;
    if (const std::string* file = parsed.Find("screenshot"))
        options.Screenshot = *file;
    options.Commands = parsed.Find("commands") != nullptr;
    if (const std::string* file = parsed.Find("settings"))
        options.Settings = *file;
    if (const std::string* at = parsed.Find("at"))
        options.At = examples_shared::ParseWindowPlace(*at);
    if (!parsed.Positional.empty())
        options.File = parsed.Positional.front();
    return options;
}

// A map document is a GBO file of version 1; anything else is taken as 2bpp tiles.
bool IsMapDocument(const std::string& file)
{
    char signature[4] = {};
    std::ifstream in(file, std::ios::binary);
    return in.read(signature, sizeof signature) && std::string(signature, 4) == "GBO1";
}

void WriteSessionScreenshot(map_editor::TMapForm& form, const std::string& file)
{
    platform::Application->ProcessMessages();
    map_editor::RunScriptedSession(form);
    platform::Application->ProcessMessages();
    platform::SaveSurfaceToPng(form.GetSurface(), file);
    std::cout << "map-editor: screenshot of the scripted session written to " << file << "\n";
}

// The window until it is closed; headless, the commands of standard input until "quit" or its
// end.
void Serve(platform::TFormProgram& program, std::optional<map_editor::TLineCommands>& runner)
{
    std::optional<platform::TLineInput> commands;
    if (runner)
        commands.emplace(
            STDIN_FILENO, [&](const std::string& line) { runner->Run(line); },
            [] { platform::Application->Terminate(); });
    std::printf("ready %d\n", static_cast<int>(getpid()));
    std::fflush(stdout);
    program.Run();
}

int Run(const TOptions& options)
{
    // A screenshot is taken of the scripted session, which runs headless on any machine.
    platform::TFormProgram program(options.Screenshot.empty() ? "" : "headless");
    auto& form = program.CreateMainForm<map_editor::TMapForm>();
    if (!options.Settings.empty())
        form.UseSettings(options.Settings);
    const bool document = IsMapDocument(options.File);
    if (!document)
        form.GetFile().UseTiles2bpp(options.File);
    pixlark::TGBColorController controller(&form);
    controller.SetCGBSets(map_editor::StartColorSets);
    controller.ColorMode = pixlark::gbcmGBC;
    pixlark::GBColorController = &controller;
    form.Start();
    // Line by line from here on, so that what opening the document reports is answered too.
    std::optional<map_editor::TLineCommands> runner;
    if (options.Screenshot.empty() && (program.IsHeadless() || options.Commands))
        runner.emplace(form);
    const bool opened = !document || form.OpenDocument(options.File);
    if (opened) {
        form.Follow(options.Exchange);
        if (options.At)
            form.SetBounds(options.At->X, options.At->Y, form.GetWidth(), form.GetHeight());
        form.ShowForm();
        if (options.Screenshot.empty())
            Serve(program, runner);
        else
            WriteSessionScreenshot(form, options.Screenshot);
    }
    runner.reset(); // it refers to the form
    // The views must not outlive the controller they read.
    program.FreeMainForm();
    pixlark::GBColorController = nullptr;
    if (!opened)
        throw platform::EProgramError(platform::ExitFailure, options.File + ": no map document could be opened");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::RunProgram(
        "map-editor", [&] { return Run(ParseOptions(argc, argv)); }, Usage);
}
