// tile-mirror: follows a running tile editor and shows the tile set it publishes.
//   tile-mirror [--exchange NAME] [--screenshot FILE]
// NAME is the exchange to follow (default: the one the example tile editor publishes on). With
// a display it opens a window (SDL backend). Without one, or with --screenshot, it runs headless
// and takes commands on standard input, one a line:
//   dump   prints "tiles COUNT WxH", then "tile N PIXELS WORD" for each tile (the W x H pixel
//          values, one digit each, row by row, and the colour-set word), then "end"
//   quit   writes the window to FILE (if asked) and exits; so does the end of the input
// It prints "ready PID" once it follows the exchange.
#include <examples/tile-mirror/MirrorForm.h>

#include <examples/tile-editor/Layout.h>

#include <pixlark/ColorController.h>
#include <pixlark/gbtlst.h>
#include <platform/base/ProgramMain.h>
#include <platform/graphics/Png.h>
#include <platform/ui/FormProgram.h>
#include <platform/ui/LineInput.h>

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Usage = "tile-mirror [--exchange NAME] [--screenshot FILE]";

struct TOptions {
    std::string Exchange = tile_editor::ExchangeName;
    std::string Screenshot; // empty: none asked for
};

TOptions ParseOptions(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    static constexpr std::string_view valueOptions[] = {"exchange", "screenshot"};
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, valueOptions);
    if (!parsed.Positional.empty())
        throw platform::EProgramError(platform::ExitUsage, "no file arguments");
    TOptions options;
    if (const std::string* name = parsed.Find("exchange"))
        options.Exchange = *name;
    if (const std::string* file = parsed.Find("screenshot"))
        options.Screenshot = *file;
    return options;
}

void Dump(tile_mirror::TMirrorForm& form)
{
    const pixlark::TGBTileExchanger& exchanger = form.GetExchanger();
    const platform::TList& tiles = *form.GetList().GetTileData();
    const int32_t w = exchanger.GetTileWidth();
    const int32_t h = exchanger.GetTileHeight();
    std::printf("tiles %d %dx%d\n", tiles.GetCount(), w, h);
    for (int32_t n = 0; n < tiles.GetCount(); ++n) {
        const auto& tile = *static_cast<const pixlark::TGBTile*>(tiles.Get(n));
        std::string pixels;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                pixels += static_cast<char>('0' + tile.Pixels[y * 32 + x]);
        std::printf("tile %d %s %u\n", n, pixels.c_str(), pixlark::GetColorSetWord(tile));
    }
    std::printf("end\n");
    std::fflush(stdout);
}

// Writes the window to `screenshot` (if asked) and ends the program.
void Quit(tile_mirror::TMirrorForm& form, const std::string& screenshot)
{
    if (!screenshot.empty()) {
        platform::Application->ProcessMessages();
        platform::SaveSurfaceToPng(form.GetSurface(), screenshot);
    }
    platform::Application->Terminate();
}

int Run(const TOptions& options)
{
    // A screenshot is taken headless, where the commands come from standard input.
    platform::TFormProgram program(options.Screenshot.empty() ? "" : "headless");
    auto& form = program.CreateMainForm<tile_mirror::TMirrorForm>();
    pixlark::TGBColorController controller(&form);
    controller.ColorMode = pixlark::gbcmGBC;
    pixlark::GBColorController = &controller;
    form.Follow(options.Exchange);
    form.ShowForm();

    // Headless, the commands come from standard input, one a line.
    std::optional<platform::TLineInput> commands;
    if (program.IsHeadless())
        commands.emplace(
            STDIN_FILENO,
            [&](const std::string& line) {
                if (line == "dump")
                    Dump(form);
                else if (line == "quit")
                    Quit(form, options.Screenshot);
            },
            [&] { Quit(form, options.Screenshot); });
    std::printf("ready %d\n", static_cast<int>(getpid()));
    std::fflush(stdout);
    program.Run();
    // The views must not outlive the controller they read.
    program.FreeMainForm();
    pixlark::GBColorController = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return platform::RunProgram(
        "tile-mirror", [&] { return Run(ParseOptions(argc, argv)); }, Usage);
}
