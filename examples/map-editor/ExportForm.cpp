/*
 * Shows an export choice in four list boxes and a name box and reads it back when the dialog is
 * accepted. The constructor fills the controls from the last choice, and Accept builds a new one
 * from them and checks it. Choice is replaced only after both checks pass, so a refused attempt
 * leaves the earlier choice as it was.
 */
#include <examples/map-editor/ExportForm.h>

#include <platform/ui/ComboBox.h>
#include <platform/ui/Edit.h>

namespace map_editor {

TExportForm::TExportForm(platform::TComponent* AOwner, const TExportChoice& AChoice)
    : TDialogForm(AOwner, "Export", 300), Choice(AChoice),
      What(AddChoices("Export", {"Tile numbers", "GBC attributes", "Picture (PNG)"}, AChoice.What)),
      Target(AddChoices("Console", {"DMG", "DMG background (32 x 32)", "GBC", "GBC background (32 x 32)"},
                        AChoice.Target)),
      Format(AddChoices("Format", {"Binary", "C array", "Assembler"}, AChoice.Format)),
      Packing(AddChoices("Packing", {"Plain", "Packed (GBPack)"}, AChoice.Packing)), Name(new platform::TEdit(this))
{
    AddRow("Array name", *Name);
    Name->SetText(AChoice.Name);
    SetActiveControl(What);
}

std::string TExportForm::Accept()
{
    TExportChoice chosen;
    // The list position is the enum value, so the texts in the constructor must stay in the order
    // of the enumerators: "Picture (PNG)" at index 2 is ewPicture.
    chosen.What = static_cast<TExportWhat>(What->GetItemIndex());
    chosen.Target = static_cast<pixlark::TGBExportTarget>(Target->GetItemIndex());
    chosen.Format = static_cast<pixlark::TGBDataFormat>(Format->GetItemIndex());
    chosen.Packing = static_cast<pixlark::TGBExportPacking>(Packing->GetItemIndex());
    chosen.Name = Name->GetText();
    if (chosen.What == ewAttributes && !pixlark::IsGBCTarget(chosen.Target))
        return "Attributes are for a GBC console.";
    // The name matters only where an array is written, so a picture or a binary export passes with
    // any name, even an empty one.
    if (chosen.What != ewPicture && chosen.Format != pixlark::gbdfBinary && !pixlark::IsDataArrayName(chosen.Name))
        return "An array name is a letter or _, then letters, digits and _.";
    Choice = chosen;
    return "";
}

} // namespace map_editor
