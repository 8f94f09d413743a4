// tile-editor: the tile editor of Pixlark.
//   tile-editor [--exchange NAME] [--screenshot FILE] [--commands] [--at X,Y]
//               [DOCUMENT | TILES.2bpp | SHEET.png]
// With a display it opens a window (SDL backend) on the file named: a tile-set document, or 2bpp
// tiles or a PNG sheet as a new untitled document; without one, on the sample tile set
// (samples/tiles.2bpp). With --screenshot, or without a display, it runs a short scripted
// session headless and writes the window as PNG to FILE (default tile-editor.png), printing
// where it went. Every edit is published on the tile exchange NAME (default: the one the tile
// mirror and the map editor follow). The recent-files list lives in tile-editor.ini in the
// platform's ini folder (~/.config/pixlark). --commands takes line commands on standard input
// (examples/tile-editor/LineCommands.h), headless without a display, in the window with one, and
// prints "ready PID" once it listens. --at places the window's top-left corner on the screen.
#include <examples/tile-editor/EditorForm.h>
#include <examples/tile-editor/EditorProgram.h>
#include <examples/tile-editor/Layout.h>
#include <examples/tile-editor/Session.h>

#include <platform/base/ProgramMain.h>
#include <platform/graphics/Png.h>
#include <platform/ui/Application.h>
#include <platform/ui/LineInput.h>

#include <examples/shared/WindowPlace.h>
#include <examples/tile-editor/LineCommands.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Usage = "tile-editor [--exchange NAME] [--screenshot FILE] [--commands] [--at X,Y] "
                                   "[DOCUMENT | TILES.2bpp | SHEET.png]";

struct TOptions {
    std::string Screenshot; // empty: none asked for
    std::string TileFile = TILE_EDITOR_SAMPLE;
    std::string Exchange = tile_editor::ExchangeName;
    bool Commands = false; // line commands on standard input
    std::optional<platform::TPoint> At; // where the window goes on the screen
};

TOptions ParseOptions(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    static constexpr std::string_view valueOptions[] = {"screenshot", "exchange", "at"};
    static constexpr std::string_view flagOptions[] = {"commands"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions, flagOptions);
    TOptions options;
    if (const std::string* file = parsed.Find("screenshot"))
        options.Screenshot = *file;
    if (const std::string* name = parsed.Find("exchange"))
        options.Exchange = *name;
    options.Commands = parsed.Find("commands") != nullptr;
    if (const std::string* at = parsed.Find("at"))
        options.At = examples_shared::ParseWindowPlace(*at);
    if (options.Commands && !options.Screenshot.empty())
        throw platform::EProgramError(platform::ExitUsage, "--commands and --screenshot exclude each other");
    if (parsed.Positional.size() > 1)
        throw platform::EProgramError(platform::ExitUsage, "at most one file");
    if (!parsed.Positional.empty())
        options.TileFile = parsed.Positional.front();
    return options;
}

int Run(const TOptions& options)
{
    // A screenshot is taken of the scripted session, which runs headless on any machine and
    // keeps no recent files.
    tile_editor::TEditorProgramOptions start;
    start.Backend = options.Screenshot.empty() ? "" : "headless";
    start.Exchange = options.Exchange;
    tile_editor::TEditorProgram editor(start);
    tile_editor::TEditorForm& form = editor.GetForm();
    const bool headless = editor.GetProgram().IsHeadless();
    if (!headless)
        form.UseRecentFiles("tile-editor.ini");
    form.LoadFile(options.TileFile);
    if (options.At)
        form.SetBounds(options.At->X, options.At->Y, form.GetWidth(), form.GetHeight());

    if (options.Commands) {
        tile_editor::TLineCommands runner(form);
        platform::TLineInput commands(
            STDIN_FILENO, [&](const std::string& line) { runner.Run(line); },
            [] { platform::Application->Terminate(); });
        std::printf("ready %d\n", static_cast<int>(getpid()));
        std::fflush(stdout);
        editor.GetProgram().Run();
    } else if (headless) {
        platform::Application->ProcessMessages();
        tile_editor::RunScriptedSession(form);
        const std::string path = options.Screenshot.empty() ? "tile-editor.png" : options.Screenshot;
        platform::SaveSurfaceToPng(form.GetSurface(), path);
        std::cout << "tile-editor: screenshot of the scripted session written to " << path << "\n";
    } else {
        editor.GetProgram().Run();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::RunProgram(
        "tile-editor", [&] { return Run(ParseOptions(argc, argv)); }, Usage);
}
