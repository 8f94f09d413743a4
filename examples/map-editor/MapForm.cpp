#include <examples/map-editor/MapForm.h>

#include <examples/map-editor/Layout.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBPropEdit.h>
#include <pixlark/MapGrid.h>
#include <pixlark/gbtlst.h>
#include <platform/base/StrUtils.h>
#include <platform/ui/Edit.h>
#include <platform/ui/Messages.h>
#include <platform/ui/ScrollBar.h>

#include <algorithm>
#include <optional>
#include <string>

namespace map_editor {

using namespace pixlark;

namespace {

constexpr uint8_t MirrorX = 0x10; // as the zoomed map grid reads a cell's flags
constexpr uint8_t MirrorY = 0x20;
constexpr int32_t PaletteSets = 8;

} // namespace

TMapForm::TMapForm(platform::TComponent* AOwner)
    : platform::TForm(AOwner), Exchanger(std::make_unique<TGBTileExchanger>(this, true)), Grid(new TMapGrid(this)),
      List(new TGBTileList(this)), ZoomBar(new platform::TScrollBar(this))
{
    Grid->SetParent(this);
    List->SetParent(this);
    ZoomBar->SetParent(this);
    MakeMap();
    Grid->SetBounds(Margin, Margin, GridWidth, GridHeight);
    Grid->Loaded();
    Grid->SetTileData(&Owned.Tiles);
    Grid->SetTileBounds(8, 8);
    Grid->OnBeforeSelect = [this](platform::TObject*, int32_t, int32_t, platform::TMouseButton Button, bool&, bool&) {
        SelectButton = Button;
    };
    Grid->OnAfterSelect = [this](platform::TObject*) {
        if (SelectButton == platform::mbLeft)
            FillZone();
        ShowCellValues();
    };
    // The grid keeps its mouse moves to itself; the keys act on the cell under the pointer.
    GridProc = Grid->WindowProc;
    Grid->WindowProc = [this](platform::TMessage& Message) {
        if (Message.Msg == platform::WM_MOUSEMOVE) {
            Pointer = platform::LParamToPoint(Message.LParam);
            PointerOnGrid = true;
        } else if (Message.Msg == platform::CM_MOUSELEAVE) {
            PointerOnGrid = false;
        }
        GridProc(Message);
    };
    List->SetTileSize(gbts8x8);
    List->OnKeyDown = [this](platform::TObject*, uint16_t& Key, platform::TShiftState) { HandleKey(Key); };
    List->OnKeyPress = [this](platform::TObject*, char& Key) { HandleChar(Key); };
    ZoomBar->SetParams(StartZoom, 0, TMapGrid::MaxZoom);
    ZoomBar->TabStop = false;
    ZoomBar->OnChange = [this](platform::TObject*) {
        Grid->SetZoomFactor(ZoomBar->GetPosition());
        UpdateCaption();
    };
    Exchanger->TileData = &Owned.Tiles;
    Exchanger->OnChange = [this](TGBTileExchangerChange Chg, int32_t TileNr) { Applied(Chg, TileNr); };
    AddStrips();
    LayOut();
    ShowCellValues();
}

void TMapForm::AddStrips()
{
    for (int32_t p = 0; p < Map.PropCount; ++p) {
        auto* strip = new TGBPropEdit(this);
        strip->SetParent(this);
        strip->SetParentColor(true);
        strip->Loaded();
        strip->PropIndex = p;
        strip->SetMapData(&Map);
        strip->GetEdit().SetMaxLength(5);
        strip->GetEdit().OnChange = [this, p](platform::TObject*) { ValueTyped(p); };
        Strips.push_back(strip);
    }
}

TMapForm::~TMapForm()
{
    Exchanger.reset();
    Grid->WindowProc = GridProc;
    Grid->SetTileData(nullptr);
    Grid->SetMapData(nullptr);
    List->SetTileData(nullptr);
}

// Every cell names a tile of the sample set at first (which tile follows the column and the
// row); two properties for the property strips.
void TMapForm::MakeMap()
{
    Map.SetBounds(MapWidth, MapHeight, false);
    for (int32_t r = 0; r < MapHeight; ++r)
        for (int32_t c = 0; c < MapWidth; ++c)
            Map.Cells[r * MapWidth + c] = {static_cast<uint16_t>((c + 2 * r) % 16), 0, 0, 0};
    for (const char* name : {"Solid", "Event"}) {
        TGBPropDef def{};
        def.Loc = Map.PropCount;
        def.Name.Assign(name);
        Map.InsertPropDef(Map.PropCount, def);
    }
}

void TMapForm::Start()
{
    List->SetTileData(&Owned.Tiles);
    List->RefreshList();
    List->SetSelTile(0);
    Grid->SetMapData(&Map);
    Grid->SetZoomFactor(ZoomBar->GetPosition());
    if (List->CanFocus())
        List->SetFocus();
    UpdateCaption();
}

void TMapForm::Follow(const std::string& Name)
{
    ExchangeName = Name;
    Exchanger->SetFileName(Name);
    Exchanger->SetActive(true);
    UpdateCaption();
}

void TMapForm::LayOut()
{
    int32_t tw = 0, th = 0;
    DetermineTileSize(List->GetTileSize(), tw, th);
    List->SetTileCount(std::max((GridHeight - 1) / (2 * th + 1), 1));
    List->SetBounds(Grid->GetLeft() + Grid->GetWidth() + Margin, Margin, List->GetWidth(), List->GetHeight());
    ZoomBar->SetBounds(Margin, Grid->GetTop() + Grid->GetHeight() + Margin, GridWidth, ZoomBar->GetHeight());
    // The strips in a column right of the list, all as wide as the longest name needs.
    int32_t right = List->GetLeft() + List->GetWidth(), stripWidth = 0;
    for (TGBPropEdit* strip : Strips)
        stripWidth = std::max(stripWidth, strip->GetMinWidth());
    for (size_t p = 0; p < Strips.size(); ++p) {
        Strips[p]->SetBounds(right + Margin, Margin + static_cast<int32_t>(p) * Strips[p]->GetHeight(), 0,
                             Strips[p]->GetHeight());
        Strips[p]->SetTotalWidth(stripWidth);
    }
    if (!Strips.empty())
        right += Margin + stripWidth;
    SetClientWidth(right + Margin);
    SetClientHeight(std::max(ZoomBar->GetTop() + ZoomBar->GetHeight(), List->GetTop() + List->GetHeight()) + Margin);
}

// The exchange may have replaced or freed records and changed the tile size; the views read the
// tile set again before they paint.
void TMapForm::Applied(TGBTileExchangerChange Chg, int32_t TileNr)
{
    switch (Chg) {
    case GBTETile:
        List->PaintTile(TileNr);
        Grid->PaintSelected(); // every cell that shows tile TileNr
        break;
    case GBTEPal:
    case GBTEColSets: RepaintAll(); break;
    case GBTETotal:
    case GBTEList:
    case GBTEDim: TileSetChanged(); break;
    }
}

void TMapForm::TileSetChanged()
{
    List->SetTileSize(Exchanger->GetTileSize());
    LayOut();
    List->RefreshList();
    Grid->SetTileBounds(Exchanger->GetTileWidth(), Exchanger->GetTileHeight());
    Grid->SetMapData(&Map); // lays the grid out for the new cell size
    Invalidate();
    UpdateCaption();
}

void TMapForm::RepaintAll()
{
    List->Paint();
    Grid->Paint();
}

void TMapForm::UpdateCaption()
{
    SetCaption("Map editor - zoom " + std::to_string(Grid->GetZoomFactor()) + " - " +
               (ExchangeName.empty() ? std::string("not following") : "following " + ExchangeName) + " - " +
               std::to_string(Owned.Tiles.GetCount()) + " tiles");
}

platform::TRect TMapForm::CellRect(int32_t Column, int32_t Row)
{
    const int32_t tw = Grid->GetTileWidth(), th = Grid->GetTileHeight(), zoom = Grid->GetZoomFactor();
    const int32_t cw = zoom > 0 ? zoom * tw : tw / 2, ch = zoom > 0 ? zoom * th : th / 2;
    return platform::Bounds(TMapGrid::AreaLeft + (Column - Grid->GetHorzBar().GetPosition()) * cw,
                            TMapGrid::AreaTop + (Row - Grid->GetVertBar().GetPosition()) * ch, cw, ch);
}

platform::TPoint TMapForm::CellCentre(int32_t Column, int32_t Row)
{
    const platform::TRect r = CellRect(Column, Row);
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

void TMapForm::FillZone()
{
    const int32_t tile = List->GetSelTile();
    if (tile < 0)
        return;
    // A zone dragged from left of or above the cells starts at -1.
    const int32_t left = std::max(Grid->GetSelZoneLeft(), 0), top = std::max(Grid->GetSelZoneTop(), 0);
    for (int32_t r = top; r <= Grid->GetSelZoneBottom(); ++r)
        for (int32_t c = left; c <= Grid->GetSelZoneRight(); ++c)
            Map.Cells[r * Map.Width + c].Tile = static_cast<uint16_t>(tile);
    Grid->PaintSelected();
}

int32_t TMapForm::StripCell() const
{
    const int32_t c = Grid->GetSelZoneLeft(), r = Grid->GetSelZoneTop();
    return c >= 0 && r >= 0 && c < Map.Width && r < Map.Height ? r * Map.Width + c : -1;
}

void TMapForm::ShowCellValues()
{
    const int32_t cell = StripCell();
    ShowingValues = true;
    for (size_t p = 0; p < Strips.size(); ++p)
        Strips[p]->GetEdit().SetText(cell < 0 ? std::string()
                                              : std::to_string(Map.GetPropData(static_cast<int32_t>(p))[cell]));
    ShowingValues = false;
}

// A number 0..65535 becomes the cell's value at once; other text is kept to be corrected.
void TMapForm::ValueTyped(int32_t Prop)
{
    const int32_t cell = StripCell();
    if (ShowingValues || cell < 0)
        return;
    const std::optional<int32_t> value = platform::TryStrToInt(Strips[Prop]->GetEdit().GetText());
    if (value && *value >= 0 && *value <= 0xFFFF)
        Map.GetPropData(Prop)[cell] = static_cast<uint16_t>(*value);
}

TGBMapCell* TMapForm::CellUnderPointer()
{
    int32_t column = 0, row = 0;
    // Left of and above the tile area lie the number strips.
    if (!PointerOnGrid || Pointer.X < TMapGrid::AreaLeft || Pointer.Y < TMapGrid::AreaTop ||
        !Grid->PointToCell(Pointer.X, Pointer.Y, column, row) || column >= Map.Width || row >= Map.Height)
        return nullptr;
    return &Map.Cells[row * Map.Width + column];
}

void TMapForm::EditCellUnderPointer(const std::function<void(TGBMapCell&)>& Edit)
{
    if (TGBMapCell* cell = CellUnderPointer()) {
        Edit(*cell);
        Grid->PaintSelected();
    }
}

void TMapForm::HandleKey(uint16_t Key)
{
    if (Key >= '1' && Key <= '5') {
        GBColorController->ColorMode = static_cast<TGBColorMode>(Key - '1');
        RepaintAll();
    } else if (Key == 'X' || Key == 'Y') {
        EditCellUnderPointer([Key](TGBMapCell& cell) { cell.Flags ^= Key == 'X' ? MirrorX : MirrorY; });
    } else if (Key == 'P') {
        EditCellUnderPointer([](TGBMapCell& cell) {
            const int32_t next = ((cell.Palette & 0x0F) + 1) % (PaletteSets + 1);
            cell.Palette = static_cast<uint16_t>((cell.Palette & ~0x0F) | next);
        });
    } else if (Key == 'R') {
        EditCellUnderPointer(
            [](TGBMapCell& cell) { cell.ColorGroup = static_cast<uint8_t>((cell.ColorGroup + 1) % 3); });
    } else if (Key == 'G' || Key == 'D' || Key == 'C') {
        bool& option = Key == 'G' ? Grid->Grid : Key == 'D' ? Grid->DoubleMarkers : Grid->PropColors;
        option = !option;
        Grid->Paint();
    }
}

void TMapForm::HandleChar(char Ch)
{
    if (Ch == '+' || Ch == '-')
        ZoomBar->SetPosition(ZoomBar->GetPosition() + (Ch == '+' ? 1 : -1));
}

void TMapForm::KeyDown(uint16_t& Key, platform::TShiftState Shift)
{
    HandleKey(Key);
    platform::TForm::KeyDown(Key, Shift);
}

void TMapForm::KeyPress(char& Key)
{
    HandleChar(Key);
    platform::TForm::KeyPress(Key);
}

} // namespace map_editor
