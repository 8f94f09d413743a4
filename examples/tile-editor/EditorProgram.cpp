/*
 * Starts the editor and takes it down in a fixed order. The form comes first because the
 * controller, the exchanger and the renumbering notice are all constructed on it; the global
 * controller pointer is set before the form is shown and started.
 */
#include <examples/tile-editor/EditorProgram.h>

#include <examples/shared/TileRenumbering.h>
#include <examples/tile-editor/EditorForm.h>
#include <examples/tile-editor/Layout.h>

#include <corvane/AppMessage.h>
#include <pixlark/ColorController.h>
#include <pixlark/GBTileExchanger.h>

namespace tile_editor {

TEditorProgram::TEditorProgram(const TEditorProgramOptions& Options)
    : Program(Options.Backend), Form(&Program.CreateMainForm<TEditorForm>())
{
    Controller = std::make_unique<pixlark::TGBColorController>(Form);
    Controller->SetCGBSets(DemoColorSets);
    pixlark::GBColorController = Controller.get();
    Form->ShowForm();
    Form->Start();
    // Both hook the form, so they go before the form does, the later one first.
    Exchanger = std::make_unique<pixlark::TGBTileExchanger>(Form, false);
    // The exchanger gets its tile list and name before it is activated, and the form learns of it
    // last.
    Exchanger->TileData = &Form->GetTiles();
    Exchanger->SetFileName(Options.Exchange);
    Exchanger->SetActive(true);
    Form->Exchanger = Exchanger.get();
    Renumbering =
        std::make_unique<corvane::TAppMessage>(Form, examples_shared::TileRenumberMessageName(Options.Exchange));
    Renumbering->SetActive(true);
    Form->Renumbering = Renumbering.get();
}

TEditorProgram::~TEditorProgram()
{
    Form->Renumbering = nullptr;
    Renumbering.reset();
    Form->Exchanger = nullptr;
    Exchanger.reset();
    // The views must not outlive the controller they read.
    Program.FreeMainForm();
    // Controller is freed only after this body, when the members go, so the global never points at
    // a destroyed object.
    pixlark::GBColorController = nullptr;
}

} // namespace tile_editor
