// map-editor: the example map editor of Pixlark.
//   map-editor [--exchange NAME] [--screenshot FILE] [TILES.2bpp]
// It follows the tile exchange NAME (default: the one the example tile editor publishes on), so
// edits in a running tile-editor show in its map at once; TILES.2bpp (default: the sample tile
// set samples/tiles.2bpp) is its tile set until a tile editor publishes one. With a display it
// opens a window (SDL backend). With --screenshot it runs a short scripted session headless and
// writes the window as PNG to FILE. Without a display (and without --screenshot) it runs headless
// and takes commands on standard input, one a line:
//   cell C R   prints "cell C R X Y W H TILE FLAGS PALETTE VALUES...": where map cell (C, R)
//              shows in the window (top-left X, Y and size W x H, window client pixels), the
//              tile number, flags and palette word it holds and its value of each property
//   session    runs the scripted session (as for --screenshot) and prints "session done"
//   shot FILE  writes the window as PNG to FILE and prints "shot FILE"
//   quit       exits; so does the end of the input
// It prints "ready PID" once it follows the exchange.
#include <examples/map-editor/Layout.h>
#include <examples/map-editor/MapForm.h>
#include <examples/map-editor/Session.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBTiles2bpp.h>
#include <pixlark/MapGrid.h>
#include <platform/base/ProgramMain.h>
#include <platform/graphics/Png.h>
#include <platform/ui/FormProgram.h>
#include <platform/ui/LineInput.h>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Usage = "map-editor [--exchange NAME] [--screenshot FILE] [TILES.2bpp]";

struct TOptions {
    std::string Exchange = map_editor::DefaultExchange;
    std::string Screenshot; // empty: none asked for
    std::string TileFile = MAP_EDITOR_SAMPLE;
};

TOptions ParseOptions(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    static constexpr std::string_view valueOptions[] = {"exchange", "screenshot"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    if (parsed.Positional.size() > 1)
        throw platform::EProgramError(platform::ExitUsage, "at most one tile file");
    TOptions options;
    if (const std::string* name = parsed.Find("exchange"))
        options.Exchange = *name;
    if (const std::string* file = parsed.Find("screenshot"))
        options.Screenshot = *file;
    if (!parsed.Positional.empty())
        options.TileFile = parsed.Positional.front();
    return options;
}

// One command of standard input (see the top of this file).
void RunCommand(map_editor::TMapForm& form, const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "cell") {
        int32_t c = -1, r = -1;
        words >> c >> r;
        const pixlark::TGBMapType& map = form.GetMap();
        if (c < 0 || r < 0 || c >= map.Width || r >= map.Height) {
            std::printf("error: no cell (%d, %d) in the %d x %d map\n", c, r, map.Width, map.Height);
        } else {
            const int32_t index = r * map.Width + c;
            const pixlark::TGBMapCell& cell = map.Cells[index];
            const platform::TRect place = form.CellRect(c, r);
            const platform::TPoint grid{form.GetGrid().GetLeft(), form.GetGrid().GetTop()};
            std::printf("cell %d %d %d %d %d %d %u %u %u", c, r, grid.X + place.Left, grid.Y + place.Top, place.Width(),
                        place.Height(), cell.Tile, cell.Flags, cell.Palette);
            for (int32_t p = 0; p < map.PropCount; ++p)
                std::printf(" %u", map.GetPropData(p)[index]);
            std::printf("\n");
        }
    } else if (command == "session") {
        map_editor::RunScriptedSession(form);
        std::printf("session done\n");
    } else if (command == "shot") {
        std::string file;
        words >> file;
        platform::Application->ProcessMessages();
        platform::SaveSurfaceToPng(form.GetSurface(), file);
        std::printf("shot %s\n", file.c_str());
    } else if (command == "quit") {
        platform::Application->Terminate();
    }
    std::fflush(stdout);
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
void Serve(platform::TFormProgram& program, map_editor::TMapForm& form)
{
    std::optional<platform::TLineInput> commands;
    if (program.IsHeadless())
        commands.emplace(
            STDIN_FILENO, [&](const std::string& line) { RunCommand(form, line); },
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
    pixlark::Load2bppTiles(options.TileFile, form.GetTiles());
    pixlark::TGBColorController controller(&form);
    controller.SetCGBSets(map_editor::StartColorSets);
    controller.ColorMode = pixlark::gbcmGBC;
    pixlark::GBColorController = &controller;
    form.Start();
    form.Follow(options.Exchange);
    form.ShowForm();

    if (options.Screenshot.empty())
        Serve(program, form);
    else
        WriteSessionScreenshot(form, options.Screenshot);
    // The views must not outlive the controller they read.
    program.FreeMainForm();
    pixlark::GBColorController = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::RunProgram(
        "map-editor", [&] { return Run(ParseOptions(argc, argv)); }, Usage);
}
