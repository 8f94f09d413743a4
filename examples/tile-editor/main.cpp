// tile-editor: the example tile editor of Pixlark.
//   tile-editor [--screenshot FILE] [--exchange NAME] [TILES.2bpp]
// With a display it opens a window (SDL backend). With --screenshot, or without a display, it
// runs a short scripted session headless and writes the window as PNG to FILE (default
// tile-editor.png), printing where it went. TILES.2bpp defaults to the sample tile set
// (samples/tiles.2bpp). Every edit is published on the tile exchange NAME (default: the one the tile
// mirror follows), so a running tile-mirror shows it at once.
#include <examples/tile-editor/EditorForm.h>
#include <examples/tile-editor/Layout.h>
#include <examples/tile-editor/Session.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBTileExchanger.h>
#include <pixlark/GBTileSet.h>
#include <pixlark/GBTiles2bpp.h>
#include <platform/base/ProgramMain.h>
#include <platform/graphics/Png.h>
#include <platform/ui/FormProgram.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Usage = "tile-editor [--screenshot FILE] [--exchange NAME] [TILES.2bpp]";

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
        throw platform::EProgramError(platform::ExitUsage, "at most one tile file");
    if (!parsed.Positional.empty())
        options.TileFile = parsed.Positional.front();
    return options;
}

int Run(const TOptions& options)
{
    pixlark::TGBTileSet tiles;
    pixlark::Load2bppTiles(options.TileFile, tiles.Tiles);
    if (tiles.Tiles.GetCount() == 0)
        throw platform::EProgramError(platform::ExitFailure, options.TileFile + ": no tiles");

    // A screenshot is taken of the scripted session, which runs headless on any machine.
    platform::TFormProgram program(options.Screenshot.empty() ? "" : "headless");
    auto& form = program.CreateMainForm<tile_editor::TEditorForm>(tiles.Tiles);
    pixlark::TGBColorController controller(&form);
    controller.SetCGBSets(tile_editor::DemoColorSets);
    pixlark::GBColorController = &controller;
    form.ShowForm();
    form.Start();
    // Hooks the form, so it goes before the form does.
    auto exchanger = std::make_unique<pixlark::TGBTileExchanger>(&form, false);
    exchanger->TileData = &tiles.Tiles;
    exchanger->SetFileName(options.Exchange);
    exchanger->SetActive(true);
    form.Exchanger = exchanger.get();

    if (program.IsHeadless()) {
        platform::Application->ProcessMessages();
        tile_editor::RunScriptedSession(form);
        const std::string path = options.Screenshot.empty() ? "tile-editor.png" : options.Screenshot;
        platform::SaveSurfaceToPng(form.GetSurface(), path);
        std::cout << "tile-editor: screenshot of the scripted session written to " << path << "\n";
    } else {
        program.Run();
    }
    form.Exchanger = nullptr;
    exchanger.reset();
    // The views must not outlive the controller they read.
    program.FreeMainForm();
    pixlark::GBColorController = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::RunProgram(
        "tile-editor", [&] { return Run(ParseOptions(argc, argv)); }, Usage);
}
