#include <examples/tile-editor/TileExport.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBPicture.h>
#include <platform/base/List.h>
#include <platform/graphics/Png.h>
#include <platform/ui/Application.h>
#include <platform/ui/ComboBox.h>
#include <platform/ui/Edit.h>
#include <platform/ui/Label.h>
#include <platform/ui/Messages.h>
#include <platform/ui/SpeedButton.h>

#include <memory>

namespace tile_editor {

using namespace pixlark;

namespace {

constexpr int32_t RowHeight = 28;
constexpr int32_t LabelWidth = 70;
constexpr int32_t BoxWidth = 200;
constexpr int32_t SheetColumns = 16; // tiles across a PNG sheet

} // namespace

std::string ExportExtension(const TExportOptions& Options)
{
    if (Options.Kind == ekTileSheet)
        return ".png";
    switch (Options.Format) {
    case gbdfC: return ".c";
    case gbdfAsm: return ".asm";
    default: return Options.Packing == gbepPacked ? ".pack" : ".2bpp";
    }
}

std::vector<uint8_t> MakeTileExport(const TExportOptions& Options, const platform::TList& Tiles, TGBTileSize Size,
                                    const TGBColorController& Colors)
{
    if (Options.Kind == ekTileSheet)
        return platform::EncodeSurfaceToPng(RenderTileSheet(Tiles, Size, Colors, SheetColumns));
    std::vector<uint8_t> data = PackExport(ExportTileData(Tiles, Size, Options.Target), Options.Packing);
    const std::string comment = std::to_string(Tiles.GetCount()) + " tiles, 2bpp" +
                                (Options.Packing == gbepPacked ? ", packed with GBPack" : "");
    return FormatDataArray(data, Options.Format, Options.Name, comment);
}

TExportForm::TExportForm(platform::TComponent* AOwner, const TExportOptions& Initial) : platform::TForm(AOwner)
{
    SetCaption("Export");
    KindBox = AddChoice(0, "Export", {"Tile data (2bpp)", "Tile sheet (PNG)"}, Initial.Kind);
    FormatBox = AddChoice(1, "Format", {"Binary", "C array", "Assembler"}, Initial.Format);
    TargetBox = AddChoice(2, "Console", {"DMG (384 tiles)", "GBC (768 tiles)"}, IsGBCTarget(Initial.Target) ? 1 : 0);
    PackingBox = AddChoice(3, "Packing", {"Plain", "Packed with GBPack"}, Initial.Packing);
    auto* label = new platform::TLabel(this);
    label->SetParent(this);
    label->SetCaption("Name");
    label->SetBounds(8, 8 + 4 * RowHeight + 4, LabelWidth, 17);
    NameBox = new platform::TEdit(this);
    NameBox->SetParent(this);
    NameBox->SetBounds(8 + LabelWidth, 8 + 4 * RowHeight, BoxWidth, 22);
    NameBox->SetText(Initial.Name);
    // Enter and Escape answer wherever the focus is.
    for (platform::TWinControl* box :
         {static_cast<platform::TWinControl*>(KindBox), static_cast<platform::TWinControl*>(FormatBox),
          static_cast<platform::TWinControl*>(TargetBox), static_cast<platform::TWinControl*>(PackingBox),
          static_cast<platform::TWinControl*>(NameBox)})
        box->OnKeyDown = [this](platform::TObject*, uint16_t& Key, platform::TShiftState) { Answer(Key); };
    const int32_t buttonsTop = 8 + 5 * RowHeight + 4;
    int32_t left = 8 + LabelWidth + BoxWidth - 2 * 80 - 8;
    for (auto [caption, result] : {std::pair{"OK", platform::mrOk}, std::pair{"Cancel", platform::mrCancel}}) {
        auto* button = new platform::TSpeedButton(this);
        button->SetParent(this);
        button->SetCaption(caption);
        button->SetBounds(left, buttonsTop, 80, 24);
        const platform::TModalResult r = result;
        button->OnClick = [this, r](platform::TObject*) { ModalResult = r; };
        left += 88;
    }
    SetClientWidth(8 + LabelWidth + BoxWidth + 8);
    SetClientHeight(buttonsTop + 24 + 8);
}

platform::TComboBox* TExportForm::AddChoice(int32_t Row, const std::string& Label,
                                            std::initializer_list<const char*> Entries, int32_t Chosen)
{
    auto* label = new platform::TLabel(this);
    label->SetParent(this);
    label->SetCaption(Label);
    label->SetBounds(8, 8 + Row * RowHeight + 4, LabelWidth, 17);
    auto* box = new platform::TComboBox(this);
    box->SetParent(this);
    box->SetBounds(8 + LabelWidth, 8 + Row * RowHeight, BoxWidth, 22);
    for (const char* entry : Entries)
        box->GetItems().Add(entry);
    box->SetItemIndex(Chosen);
    return box;
}

TExportOptions TExportForm::GetOptions() const
{
    TExportOptions options;
    options.Kind = static_cast<TExportKind>(std::max(KindBox->GetItemIndex(), 0));
    options.Format = static_cast<TGBDataFormat>(std::max(FormatBox->GetItemIndex(), 0));
    options.Target = TargetBox->GetItemIndex() == 1 ? gbetGBC : gbetDMG;
    options.Packing = PackingBox->GetItemIndex() == 1 ? gbepPacked : gbepPlain;
    options.Name = NameBox->GetText();
    return options;
}

void TExportForm::Answer(uint16_t Key)
{
    if (Key == platform::VK_RETURN)
        ModalResult = platform::mrOk;
    else if (Key == platform::VK_ESCAPE)
        ModalResult = platform::mrCancel;
}

void TExportForm::KeyDown(uint16_t& Key, platform::TShiftState Shift)
{
    Answer(Key);
    platform::TForm::KeyDown(Key, Shift);
}

std::optional<TExportOptions> TExportForm::Ask(const TExportOptions& Initial)
{
    std::unique_ptr<TExportForm> form(new TExportForm(platform::Application, Initial));
    if (form->ShowModal() != platform::mrOk)
        return std::nullopt;
    return form->GetOptions();
}

} // namespace tile_editor
