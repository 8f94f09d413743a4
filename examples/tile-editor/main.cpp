// tile-editor: the tile editor of Pixlark.
//   tile-editor [--exchange NAME] [--screenshot FILE] [DOCUMENT | TILES.2bpp | SHEET.png]
// With a display it opens a window (SDL backend) on the file named: a tile-set document, or 2bpp
// tiles or a PNG sheet as a new untitled document; without one, on the sample tile set
// (samples/tiles.2bpp). With --screenshot, or without a display, it runs a short scripted
// session headless and writes the window as PNG to FILE (default tile-editor.png), printing
// where it went. Every edit is published on the tile exchange NAME (default: the one the tile
// mirror and the map editor follow). The recent-files list lives in tile-editor.ini in the
// platform's ini folder (~/.config/pixlark).
#include <examples/tile-editor/EditorForm.h>
#include <examples/tile-editor/EditorProgram.h>
#include <examples/tile-editor/Layout.h>
#include <examples/tile-editor/Session.h>

#include <platform/base/ProgramMain.h>
#include <platform/graphics/Png.h>
#include <platform/ui/Application.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Usage =
    "tile-editor [--exchange NAME] [--screenshot FILE] [DOCUMENT | TILES.2bpp | SHEET.png]";

struct TOptions {
    std::string Screenshot; // empty: none asked for
    std::string TileFile = TILE_EDITOR_SAMPLE;
    std::string Exchange = tile_editor::ExchangeName;
};

TOptions ParseOptions(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    static constexpr std::string_view valueOptions[] = {"screenshot", "exchange"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    TOptions options;
    if (const std::string* file = parsed.Find("screenshot"))
        options.Screenshot = *file;
    if (const std::string* name = parsed.Find("exchange"))
        options.Exchange = *name;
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

    if (headless) {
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
