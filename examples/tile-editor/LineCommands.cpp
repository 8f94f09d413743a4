/*
 * Answers the editor's own line commands from the form's current state. A line enters through the
 * public Run, passes to the shared driver and comes back through OnCommand to the private Run,
 * which prints one answer or declines the word.
 */
#include <examples/tile-editor/LineCommands.h>

#include <examples/tile-editor/EditorForm.h>

#include <pixlark/gbconst.h>
#include <platform/base/List.h>

namespace tile_editor {

using examples_shared::TLineDriver;

TLineCommands::TLineCommands(TEditorForm& AForm) : Form(AForm), Driver(AForm)
{
    // The callback captures this, so the object must stay at its address while the driver can call
    // it.
    Driver.OnCommand = [this](const std::string& Command, std::istringstream& Words) { return Run(Command, Words); };
}

bool TLineCommands::Run(const std::string& Command, std::istringstream&)
{
    if (Command == "tiles") {
        const std::string& file = Form.GetFileName();
        TLineDriver::Print("tiles " + std::to_string(Form.GetTiles().GetCount()) + " " +
                           std::to_string(Form.SelectedIndex()) + " " +
                           std::string(pixlark::GBTileSizeNames[Form.GetTileSize()].substr(4)) +
                           (Form.IsModified() ? " modified " : " saved ") + (file.empty() ? std::string("-") : file));
    } else if (Command == "status") {
        TLineDriver::Print("status " + Form.GetStatusText());
    } else {
        // False tells the driver that the word is not one of the editor's own.
        return false;
    }
    return true;
}

} // namespace tile_editor
