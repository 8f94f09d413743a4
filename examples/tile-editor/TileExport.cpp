/*
 * Turns the editor's tiles into the bytes of an export and asks the user for its options. Ask
 * builds the form from the initial options, runs it modally and reads the boxes back through
 * GetOptions. MakeTileExport then follows one of two paths: a rendered PNG sheet, or tile data
 * that is extracted, packed and formatted in that order.
 */
#include <examples/tile-editor/TileExport.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBPicture.h>
#include <platform/base/List.h>
#include <platform/graphics/Png.h>
#include <platform/ui/Application.h>
#include <platform/ui/ComboBox.h>
#include <platform/ui/Edit.h>

#include <memory>

namespace tile_editor {

using namespace pixlark;

namespace {

constexpr int32_t FormWidth = 300; // the labels' column and the boxes
constexpr int32_t SheetColumns = 16; // tiles across a PNG sheet

} // namespace

std::string ExportExtension(const TExportOptions& Options)
{
    if (Options.Kind == ekTileSheet)
        return ".png";
    switch (Options.Format) {
    case gbdfC: return ".c";
    case gbdfAsm: return ".asm";
    // Packing changes the extension of binary output only, as C and assembler files stay source
    // text around packed data.
    default: return Options.Packing == gbepPacked ? ".pack" : ".2bpp";
    }
}

std::vector<uint8_t> MakeTileExport(const TExportOptions& Options, const platform::TList& Tiles, TGBTileSize Size,
                                    const TGBColorController& Colors)
{
    // A sheet uses neither format, console, packing nor name, and tile data does not use the
    // colours.
    if (Options.Kind == ekTileSheet)
        return platform::EncodeSurfaceToPng(RenderTileSheet(Tiles, Size, Colors, SheetColumns));
    // Packing works on the raw tile bytes, before they become text.
    std::vector<uint8_t> data = PackExport(ExportTileData(Tiles, Size, Options.Target), Options.Packing);
    // Twelve packed tiles give "12 tiles, 2bpp, packed with GBPack".
    const std::string comment = std::to_string(Tiles.GetCount()) + " tiles, 2bpp" +
                                (Options.Packing == gbepPacked ? ", packed with GBPack" : "");
    return FormatDataArray(data, Options.Format, Options.Name, comment);
}

TExportForm::TExportForm(platform::TComponent* AOwner, const TExportOptions& Initial)
    : TDialogForm(AOwner, "Export", FormWidth)
{
    // The choices stand in the order of the enum values, because the value is passed as the
    // initial item index and GetOptions casts the index back. A new entry must keep both in step.
    KindBox = AddChoices("Export", {"Tile data (2bpp)", "Tile sheet (PNG)"}, Initial.Kind);
    FormatBox = AddChoices("Format", {"Binary", "C array", "Assembler"}, Initial.Format);
    // The box only tells DMG from GBC, so any GBC target comes back from GetOptions as gbetGBC.
    TargetBox = AddChoices("Console", {"DMG (384 tiles)", "GBC (768 tiles)"}, IsGBCTarget(Initial.Target) ? 1 : 0);
    PackingBox = AddChoices("Packing", {"Plain", "Packed with GBPack"}, Initial.Packing);
    NameBox = new platform::TEdit(this);
    NameBox->SetText(Initial.Name);
    AddRow("Name", *NameBox);
}

TExportOptions TExportForm::GetOptions() const
{
    TExportOptions options;
    // An index of -1, meaning no selection, becomes 0, the first choice.
    options.Kind = static_cast<TExportKind>(std::max(KindBox->GetItemIndex(), 0));
    options.Format = static_cast<TGBDataFormat>(std::max(FormatBox->GetItemIndex(), 0));
    options.Target = TargetBox->GetItemIndex() == 1 ? gbetGBC : gbetDMG;
    options.Packing = PackingBox->GetItemIndex() == 1 ? gbepPacked : gbepPlain;
    options.Name = NameBox->GetText();
    return options;
}

std::optional<TExportOptions> TExportForm::Ask(const TExportOptions& Initial)
{
    std::unique_ptr<TExportForm> form(new TExportForm(platform::Application, Initial));
    if (form->ShowModal() != platform::mrOk)
        return std::nullopt;
    // The boxes are read while the form still exists; it is deleted on return.
    return form->GetOptions();
}

} // namespace tile_editor
