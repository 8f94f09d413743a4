// tile-editor: the example tile editor of Pixlark.
//   tile-editor [--screenshot FILE] [--exchange NAME] [TILES.2bpp]
// With a display it opens a window (SDL backend). With --screenshot, or without a display, it
// runs a short scripted session headless and writes the window as PNG to FILE (default
// tile-editor.png), printing where it went. TILES.2bpp defaults to the tile set shipped with
// the example. Every edit is published on the tile exchange NAME (default: the one the tile
// mirror follows), so a running tile-mirror shows it at once.
#include "EditorForm.h"
#include "Layout.h"
#include "Session.h"

#include <cli.h>
#include <tiles2bpp.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBTileExchanger.h>
#include <platform/graphics/Png.h>
#include <platform/ui/Application.h>

#include <iostream>
#include <memory>
#include <string>

namespace {

struct TOptions {
    std::string Screenshot; // empty: none asked for
    std::string TileFile = TILE_EDITOR_SAMPLE;
    std::string Exchange = tile_editor::ExchangeName;
};

TOptions ParseOptions(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    static constexpr std::string_view valueOptions[] = {"screenshot", "exchange"};
    const gbtool::ParsedArgs parsed = gbtool::ParseArgs(args, valueOptions);
    TOptions options;
    if (const std::string* file = parsed.Find("screenshot"))
        options.Screenshot = *file;
    if (const std::string* name = parsed.Find("exchange"))
        options.Exchange = *name;
    if (parsed.Positional.size() > 1)
        gbtool::UsageError("at most one tile file");
    if (!parsed.Positional.empty())
        options.TileFile = parsed.Positional.front();
    return options;
}

int Run(const TOptions& options)
{
    gbtool::OwnedTileSet tiles;
    gbtool::Decode2bpp(gbtool::ReadInput(options.TileFile), gbtool::DisplayName(options.TileFile), tiles);
    if (tiles.Tiles.GetCount() == 0)
        gbtool::Fail(gbtool::DisplayName(options.TileFile) + ": no tiles");

    platform::TApplication& app = *platform::Application;
    if (!options.Screenshot.empty())
        app.SetBackendName("headless");
    const bool scripted = !options.Screenshot.empty() || app.GetBackend().GetName() == "headless";

    auto* form = new tile_editor::TEditorForm(&app, tiles.Tiles);
    app.SetMainForm(form);
    pixlark::TGBColorController controller(form);
    controller.SetCGBSets(tile_editor::DemoColorSets);
    pixlark::GBColorController = &controller;
    form->ShowForm();
    form->Start();
    // Hooks the form, so it goes before the form does.
    auto exchanger = std::make_unique<pixlark::TGBTileExchanger>(form, false);
    exchanger->TileData = &tiles.Tiles;
    exchanger->SetFileName(options.Exchange);
    exchanger->SetActive(true);
    form->Exchanger = exchanger.get();

    if (scripted) {
        app.ProcessMessages();
        tile_editor::RunScriptedSession(*form);
        const std::string path = options.Screenshot.empty() ? "tile-editor.png" : options.Screenshot;
        platform::SaveSurfaceToPng(form->GetSurface(), path);
        std::cout << "tile-editor: screenshot of the scripted session written to " << path << "\n";
    } else {
        app.Run();
    }
    form->Exchanger = nullptr;
    exchanger.reset();
    // The views must not outlive the controller they read.
    delete form;
    pixlark::GBColorController = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return gbtool::RunProgram("tile-editor", [&] { return Run(ParseOptions(argc, argv)); });
}
