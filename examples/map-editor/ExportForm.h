// File, Export...: what to export (tile numbers, GBC attribute bytes or a picture of the map),
// for which console, in which form and under which array name. The file is asked for next.
#pragma once

#include <examples/map-editor/MapExport.h>
#include <examples/shared/DialogForm.h>

namespace platform {
class TComboBox;
class TEdit;
} // namespace platform

namespace map_editor {

class TExportForm : public examples_shared::TDialogForm {
public:
    // Shows Choice as it was last time.
    TExportForm(platform::TComponent* AOwner, const TExportChoice& Choice);

    // The choice; valid after ShowModal returned mrOk.
    const TExportChoice& GetChoice() const { return Choice; }

protected:
    std::string Accept() override;

private:
    TExportChoice Choice;
    platform::TComboBox* What;
    platform::TComboBox* Target;
    platform::TComboBox* Format;
    platform::TComboBox* Packing;
    platform::TEdit* Name;
};

} // namespace map_editor
