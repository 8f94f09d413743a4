// What the tile editor exports, and the small modal form that asks how: the tile data for a
// console build (2bpp, as binary, a C array or assembler lines, plain or packed with GBPack, for
// the DMG's or the GBC's tile memory), or the tile set as a PNG sheet in the current colours.
#pragma once

#include <examples/shared/DialogForm.h>

#include <pixlark/GBDataArray.h>
#include <pixlark/GBExport.h>
#include <pixlark/gbconst.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class TComboBox;
class TEdit;
class TList;
} // namespace platform
namespace pixlark {
class TGBColorController;
}

namespace tile_editor {

enum TExportKind : uint8_t { ekTileData, ekTileSheet };

struct TExportOptions {
    TExportKind Kind = ekTileData;
    pixlark::TGBDataFormat Format = pixlark::gbdfBinary;
    pixlark::TGBExportTarget Target = pixlark::gbetDMG;
    pixlark::TGBExportPacking Packing = pixlark::gbepPlain;
    std::string Name = "tiles"; // the array's name in C and assembler
};

// The extension an export of these options is usually saved with (".2bpp", ".c", ...).
std::string ExportExtension(const TExportOptions& Options);

// The bytes of the export. Raises what the units raise when the console cannot take it
// (pixlark::EGBExport with its budget message, EGBDataArray for a bad name).
std::vector<uint8_t> MakeTileExport(const TExportOptions& Options, const platform::TList& Tiles,
                                    pixlark::TGBTileSize Size, const pixlark::TGBColorController& Colors);

// The export options form: four choices and the array name; Enter or OK takes them, Escape or
// Cancel does not.
class TExportForm : public examples_shared::TDialogForm {
public:
    TExportForm(platform::TComponent* AOwner, const TExportOptions& Initial);
    TExportOptions GetOptions() const;

    platform::TComboBox& GetKindBox() const { return *KindBox; }
    platform::TComboBox& GetFormatBox() const { return *FormatBox; }
    platform::TComboBox& GetTargetBox() const { return *TargetBox; }
    platform::TComboBox& GetPackingBox() const { return *PackingBox; }
    platform::TEdit& GetNameBox() const { return *NameBox; }

    // Shows the form modally: the options chosen, or nothing when the user cancelled.
    static std::optional<TExportOptions> Ask(const TExportOptions& Initial);

private:
    platform::TComboBox* KindBox;
    platform::TComboBox* FormatBox;
    platform::TComboBox* TargetBox;
    platform::TComboBox* PackingBox;
    platform::TEdit* NameBox;
};

} // namespace tile_editor
