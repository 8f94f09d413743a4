// The tile editor as a program: the application on its backend, the editor's form as its main
// form, the one colour controller (with the editor's Game Boy Color colour sets), the tile
// exchange it publishes on and the renumbering notice beside it; freed in the order they need.
// The tile-editor program and the tests of the editor both start it this way.
#pragma once

#include <platform/ui/FormProgram.h>

#include <memory>
#include <string>

namespace corvane {
class TAppMessage;
}
namespace pixlark {
class TGBColorController;
class TGBTileExchanger;
} // namespace pixlark

namespace tile_editor {

class TEditorForm;

struct TEditorProgramOptions {
    std::string Backend; // "" for the usual choice, "headless", "sdl"
    std::string Exchange; // the tile exchange's name
};

class TEditorProgram {
public:
    explicit TEditorProgram(const TEditorProgramOptions& Options);
    ~TEditorProgram();
    TEditorProgram(const TEditorProgram&) = delete;
    TEditorProgram& operator=(const TEditorProgram&) = delete;

    TEditorForm& GetForm() const { return *Form; }
    platform::TFormProgram& GetProgram() { return Program; }

private:
    platform::TFormProgram Program;
    TEditorForm* Form;
    std::unique_ptr<pixlark::TGBColorController> Controller;
    std::unique_ptr<pixlark::TGBTileExchanger> Exchanger;
    std::unique_ptr<corvane::TAppMessage> Renumbering;
};

} // namespace tile_editor
