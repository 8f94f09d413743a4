/*
 * Connects the map document, its undo history and the tile exchange to the views that show and
 * edit them. Mouse selections, keys, menu entries and typed values become edits, each made on the
 * map and recorded in History; the views, caption, menu and status line are then refreshed. Grid,
 * List and Exchanger hold pointers to the map and tiles inside File, so contents are swapped or
 * rewritten in place and the pointers are cleared on destruction. Call Start after construction to
 * attach the map to the grid, and Follow to join an exchange.
 */
#include <examples/map-editor/MapForm.h>

#include <examples/map-editor/ExportForm.h>
#include <examples/map-editor/Layout.h>
#include <examples/map-editor/PropDefsForm.h>
#include <examples/map-editor/SizeForm.h>

#include <corvane/MRUList.h>
#include <corvane/mainlib.h>
#include <pixlark/ColorController.h>
#include <pixlark/GBPropEdit.h>
#include <pixlark/GBTileDocument.h>
#include <pixlark/GBTileSet.h>
#include <pixlark/MapGrid.h>
#include <pixlark/gbtlst.h>
#include <platform/base/FileReplacement.h>
#include <platform/base/StrUtils.h>
#include <platform/ui/Edit.h>
#include <platform/ui/FileDialog.h>
#include <platform/ui/Label.h>
#include <platform/ui/Menus.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Messages.h>
#include <platform/ui/ScrollBar.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace map_editor {

using namespace pixlark;

namespace {

constexpr uint8_t MirrorX = 0x10; // as the zoomed map grid reads a cell's flags
constexpr uint8_t MirrorY = 0x20;
// The number of palettes a cell can choose from; the P key steps through these and "no override".
constexpr int32_t PaletteSets = 8;
constexpr int32_t StatusHeight = 18;
constexpr const char* MapExtension = ".tilemap";
constexpr const char* TileSetExtension = ".tiles";
constexpr int32_t MsgConfirm = 0, MsgError = 1; // the kinds of corvane::Msg

using platform::scCtrl;
using platform::scShift;

} // namespace

// Creates the views and wires their events. The list gets its tiles and the grid its map only in
// Start.
TMapForm::TMapForm(platform::TComponent* AOwner)
    : platform::TForm(AOwner), Exchanger(std::make_unique<TGBTileExchanger>(this, true)), Grid(new TMapGrid(this)),
      List(new TGBTileList(this)), ZoomBar(new platform::TScrollBar(this)), Status(new platform::TLabel(this)),
      Menu(new platform::TMainMenu(this)), Recent(new corvane::TMRUFileList(this))
{
    // The menu comes first because SetFileMenu and UpdateMenu below use the entries it stores in
    // Items.
    MakeMenu();
    Grid->SetParent(this);
    List->SetParent(this);
    ZoomBar->SetParent(this);
    Status->SetParent(this);
    Status->SetAutoSize(false);
    MakeStartMap();
    Grid->SetBounds(Margin, Margin, GridWidth, GridHeight);
    Grid->Loaded();
    Grid->SetTileData(&GetTiles());
    Grid->SetTileBounds(8, 8);
    // OnAfterSelect is not told the button, so it is noted here for it. While DocumentReplaced
    // places the selection, the button counts as the right one, which selects without filling.
    Grid->OnBeforeSelect = [this](platform::TObject*, int32_t, int32_t, platform::TMouseButton Button, bool&, bool&) {
        SelectButton = PlacingSelection ? platform::mbRight : Button;
    };
    Grid->OnAfterSelect = [this](platform::TObject*) {
        // Filling comes before the values are shown. A right-button selection only picks the cell
        // whose values the strips show.
        if (SelectButton == platform::mbLeft)
            FillZone();
        ShowCellValues();
    };
    // The grid keeps its mouse moves to itself; the keys act on the cell under the pointer.
    GridProc = Grid->WindowProc;
    // The fields are set before the grid's own procedure runs, because that call can lead to a
    // selection and so to FillZone, which reads DragFilled. The status line is written after it,
    // so it shows the cell as the grid's handling left it.
    Grid->WindowProc = [this](platform::TMessage& Message) {
        if (Message.Msg == platform::WM_MOUSEMOVE) {
            Pointer = platform::LParamToPoint(Message.LParam);
            PointerOnGrid = true;
        } else if (Message.Msg == platform::CM_MOUSELEAVE) {
            PointerOnGrid = false;
        } else if (Message.Msg == platform::WM_LBUTTONDOWN) {
            DragFilled = false; // a new drag: its fills make one step
        }
        GridProc(Message);
        if (Message.Msg == platform::WM_MOUSEMOVE || Message.Msg == platform::CM_MOUSELEAVE)
            ShowStatus();
    };
    List->SetTileSize(gbts8x8);
    // Start gives the list the focus, so its key events are passed on to the same handlers as the
    // form's own.
    List->OnKeyDown = [this](platform::TObject*, uint16_t& Key, platform::TShiftState) { HandleKey(Key); };
    List->OnKeyPress = [this](platform::TObject*, char& Key) { HandleChar(Key); };
    ZoomBar->SetParams(StartZoom, 0, TMapGrid::MaxZoom);
    ZoomBar->TabStop = false;
    // The bar's position is the zoom factor, with 0 for half size. The menu and the + and - keys
    // move the bar rather than the grid, so the two cannot drift apart.
    ZoomBar->OnChange = [this](platform::TObject*) {
        Grid->SetZoomFactor(ZoomBar->GetPosition());
        UpdateCaption();
    };
    Exchanger->TileData = &GetTiles();
    Exchanger->OnChange = [this](TGBTileExchangerChange Chg, int32_t TileNr) { Applied(Chg, TileNr); };
    Recent->AutoSave = false; // kept when a file is opened or saved, not at every start and end
    Recent->AutoSaveName = SettingsFile;
    Recent->SetFileMenu(Items.Quit);
    Recent->SetMaxCaptionWidth(0); // numbered entries: Alt+F, then the number opens one
    Recent->OnMRUItemClick = [this](platform::TObject*, std::string FileName) { OpenRecent(FileName); };
    LoadRecentFiles();
    // Closing asks the same question as New and Open; a cancelled or failed save keeps the window
    // open.
    OnCloseQuery = [this](platform::TObject*, bool& CanClose) { CanClose = AskToDiscard(); };
    RebuildStrips();
    ShowCellValues();
    UpdateMenu();
}

TMapForm::~TMapForm()
{
    RenumberMessage.reset(); // activated after the exchanger's message, so it goes first
    Exchanger.reset();
    // The replacement procedure captures this form, so the grid gets its own back. The map and
    // tiles are members of File and are destroyed before the base class, so the views let go of
    // them here.
    Grid->WindowProc = GridProc;
    Grid->SetTileData(nullptr);
    Grid->SetMapData(nullptr);
    List->SetTileData(nullptr);
}

void TMapForm::MakeMenu()
{
    // Adds one entry and returns it, so that entries whose caption, tick or state changes later
    // can be kept in Items. Without a Run the entry gets no click handler, as for the menu titles
    // and the "-" lines.
    const auto add = [this](platform::TMenuItem* Parent, const std::string& Caption, platform::TShortCut Key,
                            std::function<void()> Run) {
        auto* item = new platform::TMenuItem(this);
        item->SetCaption(Caption);
        item->SetShortCut(Key);
        if (Run)
            item->OnClick = [Run](platform::TObject*) { Run(); };
        Parent->Add(item);
        return item;
    };
    const auto menu = [&](const std::string& Caption) { return add(Menu->GetItems(), Caption, 0, nullptr); };
    platform::TMenuItem* file = menu("&File");
    add(file, "&New", scCtrl | 'N', [this] { NewMap(); });
    add(file, "&Open...", scCtrl | 'O', [this] { OpenMap(); });
    add(file, "&Save", scCtrl | 'S', [this] { SaveMap(); });
    add(file, "Save &As...", scCtrl | scShift | 'S', [this] { SaveMapAs(); });
    add(file, "-", 0, nullptr);
    add(file, "&Export...", scCtrl | 'E', [this] { ExportMap(); });
    Items.Quit = add(file, "&Quit", scCtrl | 'Q', [this] { Close(); });
    platform::TMenuItem* edit = menu("&Edit");
    Items.Undo = add(edit, "&Undo", scCtrl | 'Z', [this] { Undo(); });
    Items.Redo = add(edit, "&Redo", scCtrl | 'Y', [this] { Redo(); });
    platform::TMenuItem* map = menu("&Map");
    add(map, "&Size...", scCtrl | 'M', [this] { ChooseMapSize(); });
    add(map, "&Tile-set document...", scCtrl | 'T', [this] { ChooseTileSet(); });
    add(map, "&Property definitions...", scCtrl | 'P', [this] { EditPropertyDefinitions(); });
    platform::TMenuItem* view = menu("&View");
    // The View entries call the key handlers with the matching character, so menu and keyboard
    // share one path. The letter passed is the plain key, not the shortcut: "Property colours" has
    // Ctrl+L but sends 'C'.
    add(view, "Zoom &in", scCtrl | platform::VK_UP, [this] { HandleChar('+'); });
    add(view, "Zoom &out", scCtrl | platform::VK_DOWN, [this] { HandleChar('-'); });
    add(view, "-", 0, nullptr);
    Items.Grid = add(view, "&Grid lines", scCtrl | 'G', [this] { HandleKey('G'); });
    Items.DoubleMarkers = add(view, "&Double markers", scCtrl | 'D', [this] { HandleKey('D'); });
    Items.PropColors = add(view, "Property &colours", scCtrl | 'L', [this] { HandleKey('C'); });
    SetMenu(Menu);
}

// Every cell names a tile of the sample set at first (which tile follows the column and the
// row); two properties for the property strips.
void TMapForm::MakeStartMap()
{
    TGBMapType& map = GetMap();
    map.SetBounds(MapWidth, MapHeight, false);
    // Going one row down shifts the pattern by two tiles, and it wraps at 16: cell (3, 4) gets
    // tile 3 + 8 = 11, and cell (10, 5) gets 20 % 16 = 4.
    for (int32_t r = 0; r < MapHeight; ++r)
        for (int32_t c = 0; c < MapWidth; ++c)
            map.Cells[r * MapWidth + c] = {static_cast<uint16_t>((c + 2 * r) % 16), 0, 0, 0};
    for (const char* name : {"Solid", "Event"}) {
        TGBPropDef def = MakePropDef(name, pkNumber, 0xFFFF, 0);
        // Loc equals the property's index, here and in EditPropertyDefinitions.
        def.Loc = map.PropCount;
        map.InsertPropDef(map.PropCount, def);
    }
}

// Attaches the tiles to the list and the map to the grid, then applies the zoom the bar already
// holds. The focus goes to the list only if it can take it, as it may not while the window is
// hidden.
void TMapForm::Start()
{
    List->SetTileData(&GetTiles());
    List->RefreshList();
    List->SetSelTile(0);
    Grid->SetMapData(&GetMap());
    Grid->SetZoomFactor(ZoomBar->GetPosition());
    if (List->CanFocus())
        List->SetFocus();
    UpdateCaption();
    ShowStatus();
}

// Leaves the current exchange and joins the one called Name. The renumber listener is dropped
// first, since its message name is built from the exchange name and the new one is made only after
// joining.
void TMapForm::Follow(const std::string& Name)
{
    RenumberMessage.reset();
    ExchangeName = Name;
    Exchanger->SetFileName(Name);
    // Joining an exchange whose block another follower made, before any tile editor published,
    // brings an empty tile set and blank colours: the editor keeps its own then.
    TGBTileSet brought;
    TGBTileDocument colors;
    // The current colours are saved before joining, because joining can overwrite the shared
    // colour controller.
    colors.TakeColors(*GBColorController);
    // Joining writes into a temporary set, so the editor's own tiles survive an empty exchange.
    // Joining makes Applied ignore the changes reported meanwhile.
    Exchanger->TileData = &brought.Tiles;
    Joining = true;
    Exchanger->SetActive(true);
    Joining = false;
    Exchanger->TileData = &GetTiles();
    if (brought.Tiles.GetCount() > 0) {
        // The records are swapped inside the same list object, so the pointers the views and the
        // exchanger hold to GetTiles() stay good.
        std::swap(brought.Tiles, GetTiles());
        File.Tiles.TileSize = Exchanger->GetTileSize();
        TileSetChanged();
    } else {
        colors.ApplyColors(*GBColorController);
    }
    RenumberMessage =
        std::make_unique<corvane::TAppMessage>(this, examples_shared::TileRenumberMessageName(ExchangeName));
    RenumberMessage->OnAppMessage = [this](platform::TMessage& Message) {
        // A message that does not decode to a notice changes nothing.
        if (auto notice = examples_shared::TTileRenumber::FromMessage(Message.WParam, Message.LParam))
            Renumber(*notice);
        Message.Result = 1;
    };
    RenumberMessage->SetActive(true);
    UpdateCaption();
}

// Places every view from the list's tile size and the strips, then fits the window around them.
// The list must already have its new tile size, which is why TileSetChanged sets that first.
void TMapForm::LayOut()
{
    int32_t tw = 0, th = 0;
    DetermineTileSize(List->GetTileSize(), tw, th);
    // A list row takes twice the tile height plus one pixel. Tiles 8 high give 399 / 17 = 23 rows,
    // tiles 16 high give 399 / 33 = 12, and there is at least one row however tall the tile is.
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
    const int32_t strips = Strips.empty() ? 0 : Strips.back()->GetTop() + Strips.back()->GetHeight();
    // The lowest edge of the zoom bar, the list and the strips, whichever reaches furthest, so the
    // status line lies below all three.
    const int32_t bottom =
        std::max({ZoomBar->GetTop() + ZoomBar->GetHeight(), List->GetTop() + List->GetHeight(), strips});
    // The right edge counts as at least GridWidth + Margin = 568, which gives a status line at
    // least 560 wide and a client area at least 576 wide.
    Status->SetBounds(Margin, bottom + Margin / 2, std::max(right, GridWidth + Margin) - Margin, StatusHeight);
    SetClientWidth(std::max(right, GridWidth + Margin) + Margin);
    SetClientHeight(Status->GetTop() + StatusHeight + Margin / 2);
}

// The exchange may have replaced or freed records and changed the tile size; the views read the
// tile set again before they paint.
void TMapForm::Applied(TGBTileExchangerChange Chg, int32_t TileNr)
{
    if (Joining)
        return; // Follow takes what joining brought
    // A change to one tile repaints only what shows it, and a colour change repaints the views as
    // they are. A change to the count, the list or the dimensions can alter the layout, so the
    // tile size is taken over and everything is laid out again.
    switch (Chg) {
    case GBTETile:
        List->PaintTile(TileNr);
        Grid->PaintSelected(); // every cell that shows tile TileNr
        break;
    case GBTEPal:
    case GBTEColSets: RepaintAll(); break;
    case GBTETotal:
    case GBTEList:
    case GBTEDim:
        File.Tiles.TileSize = Exchanger->GetTileSize();
        TileSetChanged();
        break;
    }
}

// Brings all views in line with the tile set and tile size in File. The list's size is set before
// LayOut, which reads it, and the grid gets its tile bounds before SetMapData lays it out.
void TMapForm::TileSetChanged()
{
    int32_t tw = 0, th = 0;
    DetermineTileSize(File.Tiles.TileSize, tw, th);
    List->SetTileSize(File.Tiles.TileSize);
    LayOut();
    List->RefreshList();
    // A selection beyond the new set falls back to tile 0, or to -1 when there are no tiles;
    // FillZone does nothing for a negative selection.
    if (List->GetSelTile() >= GetTiles().GetCount() || List->GetSelTile() < 0)
        List->SetSelTile(GetTiles().GetCount() > 0 ? 0 : -1);
    Grid->SetTileBounds(tw, th);
    Grid->SetMapData(&GetMap()); // lays the grid out for the new cell size
    Invalidate();
    UpdateCaption();
    ShowStatus();
}

// A tile-set document was read: its tiles, tile size and colours take over.
void TMapForm::ApplyTileDocument()
{
    // With no tiles, as after a tile set that could not be read, the colours in use are kept.
    if (GetTiles().GetCount() > 0 && GBColorController)
        File.Tiles.ApplyColors(*GBColorController);
    TileSetChanged();
}

void TMapForm::RepaintAll()
{
    List->Paint();
    Grid->Paint();
}

void TMapForm::UpdateCaption()
{
    // The caption shows the file, the unsaved mark, the zoom, the exchange and the tile count, so
    // whatever changes one of these has to call UpdateCaption.
    SetCaption(File.DisplayName() + (IsModified() ? " *" : "") + " - Map editor - zoom " +
               std::to_string(Grid->GetZoomFactor()) + " - " +
               (ExchangeName.empty() ? std::string("not following") : "following " + ExchangeName) + " - " +
               std::to_string(GetTiles().GetCount()) + " tiles");
}

void TMapForm::UpdateMenu()
{
    // The history gives null when there is nothing to undo or redo; the entry then loses the
    // step's name and is disabled.
    const TMapStep* undo = History.NextUndo();
    const TMapStep* redo = History.NextRedo();
    Items.Undo->SetCaption(undo ? "&Undo " + undo->What : std::string("&Undo"));
    Items.Undo->SetEnabled(undo != nullptr);
    Items.Redo->SetCaption(redo ? "&Redo " + redo->What : std::string("&Redo"));
    Items.Redo->SetEnabled(redo != nullptr);
    Items.Grid->SetChecked(Grid->Grid);
    Items.DoubleMarkers->SetChecked(Grid->DoubleMarkers);
    Items.PropColors->SetChecked(Grid->PropColors);
}

const std::string& TMapForm::GetStatusText() const { return StatusText; }

void TMapForm::SetNote(const std::string& Text)
{
    Note = Text;
    ShowStatus();
}

void TMapForm::ShowError(const std::string& Text) { corvane::Msg(Text, MsgError, platform::MB_OK); }

// "cell (3, 4): tile 6, mirrored left-right, GBC palette 2, group 1, Solid 0, Event 3", then
// the last note.
void TMapForm::ShowStatus()
{
    const TGBMapType& map = GetMap();
    std::string text;
    if (const int32_t index = CellUnderPointer(); index >= 0) {
        const TGBMapCell& cell = map.Cells[index];
        text = "cell (" + std::to_string(index % map.Width) + ", " + std::to_string(index / map.Width) + "): tile " +
               std::to_string(cell.Tile);
        if (cell.Flags & MirrorX)
            text += ", mirrored left-right";
        if (cell.Flags & MirrorY)
            text += ", mirrored top-bottom";
        // The low four bits hold 0 for no override and otherwise the palette number plus one, so a
        // stored 3 is shown as palette 2.
        if (cell.Palette & 0x0F)
            text += ", GBC palette " + std::to_string((cell.Palette & 0x0F) - 1);
        if (cell.ColorGroup)
            text += ", group " + std::to_string(cell.ColorGroup);
        for (int32_t p = 0; p < map.PropCount; ++p)
            text += ", " + map.PropDefs[p].Name.Str() + " " + std::to_string(map.GetPropData(p)[index]);
    } else {
        text = std::to_string(map.Width) + " x " + std::to_string(map.Height) + " cells";
    }
    // The note stays behind the cell text while the pointer moves, until a valid typed value or a
    // newly opened or created map clears it.
    if (!Note.empty())
        text += " - " + Note;
    StatusText = text;
    Status->SetCaption(text);
}

platform::TRect TMapForm::CellRect(int32_t Column, int32_t Row)
{
    // Gives the cell's place in the grid's client pixels, allowing for scrolling. With 8 x 8 tiles
    // at zoom 2 a cell is 16 x 16, so column 7 with the bar at 5 starts at AreaLeft + 2 * 16. Zoom
    // 0 halves the tile instead: 4 x 4. A cell scrolled out of view gets a place outside the tile
    // area.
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

// ---- Edits and their history ----

void TMapForm::EditCells(const std::string& What, const std::vector<int32_t>& Cells,
                         const std::function<void(TGBMapCell&)>& Edit, TEditJoin Join)
{
    // Applies Edit to each listed cell and keeps the cell from before and after, which is what
    // undo and redo need. The indexes must lie inside the map, as nothing checks them here.
    TMapStep step;
    step.What = What;
    for (int32_t index : Cells) {
        TGBMapCell& cell = GetMap().Cells[index];
        const TGBMapCell before = cell;
        Edit(cell);
        step.Cells.push_back({index, before, cell});
    }
    // ejNewStep always records a step of its own. ejJoinLast first tries to add the cells to the
    // last step and records a new one only when the history declines.
    if (Join == ejNewStep || !History.ExtendCells(step.Cells))
        History.Record(std::move(step));
    Grid->PaintSelected();
    UpdateCaption();
    UpdateMenu();
    ShowStatus();
}

void TMapForm::EditWhole(const std::string& What, const std::function<void(TGBMapType&)>& Edit)
{
    // For edits that can change the size or the properties, where a list of cells would not be
    // enough: the whole map is copied before and after. Edit must do all its work on the map it is
    // given, between the two copies.
    TMapStep step;
    step.What = What;
    step.Before = TMapSnapshot::Take(GetMap());
    Edit(GetMap());
    step.After = TMapSnapshot::Take(GetMap());
    History.Record(std::move(step));
    MapChanged();
}

// Full refresh after a change that may have altered the size or the properties. The strips are
// rebuilt first, because ShowCellValues reads property p for strip p and the two counts must
// agree.
void TMapForm::MapChanged()
{
    RebuildStrips();
    Grid->SetMapData(&GetMap()); // lays the grid out for the map's size
    Grid->Invalidate();
    ShowCellValues();
    UpdateCaption();
    UpdateMenu();
    ShowStatus();
}

void TMapForm::Undo()
{
    // A step may have changed anything from one value to the map's size, so the full refresh
    // follows; with nothing to undo the views are left alone.
    if (History.Undo(GetMap()))
        MapChanged();
}

void TMapForm::Redo()
{
    if (History.Redo(GetMap()))
        MapChanged();
}

// Puts the list's selected tile into every cell of the grid's selection.
void TMapForm::FillZone()
{
    const int32_t tile = List->GetSelTile();
    if (tile < 0)
        return;
    // A zone dragged from left of or above the cells starts at -1.
    const TGBMapType& map = GetMap();
    const int32_t left = std::max(Grid->GetSelZoneLeft(), 0), top = std::max(Grid->GetSelZoneTop(), 0);
    std::vector<int32_t> cells;
    // The zone is also cut at the far edges: in a map 20 wide, a zone reaching to column 25 fills
    // up to column 19.
    for (int32_t r = top; r <= std::min(Grid->GetSelZoneBottom(), map.Height - 1); ++r)
        for (int32_t c = left; c <= std::min(Grid->GetSelZoneRight(), map.Width - 1); ++c)
            cells.push_back(r * map.Width + c);
    // One drag can report several growing selections. The first fill after the button goes down
    // makes the step and the later ones join it, so a single undo takes back the whole drag.
    EditCells(
        "Fill zone", cells, [tile](TGBMapCell& cell) { cell.Tile = static_cast<uint16_t>(tile); },
        DragFilled ? ejJoinLast : ejNewStep);
    DragFilled = true;
}

// Makes one strip for each property, in the order of the definitions. All are made anew because
// each handler keeps its property's index, which another set of definitions would make wrong.
void TMapForm::RebuildStrips()
{
    for (TGBPropEdit* strip : Strips)
        delete strip;
    Strips.clear();
    TGBMapType& map = GetMap();
    for (int32_t p = 0; p < map.PropCount; ++p) {
        auto* strip = new TGBPropEdit(this);
        strip->SetParent(this);
        strip->SetParentColor(true);
        strip->Loaded();
        strip->PropIndex = p;
        strip->SetMapData(&map);
        strip->GetLabel().GetFont().SetColor(ColorOf(map.PropDefs[p]));
        // Values are 16 bits wide, so five digits are enough for the largest, 65535.
        strip->GetEdit().SetMaxLength(5);
        strip->GetEdit().OnChange = [this, p](platform::TObject*) { ValueTyped(p); };
        Strips.push_back(strip);
    }
    LayOut();
}

// The index of the cell whose values the strips show, the top-left one of the selection, or -1
// when that lies outside the map.
int32_t TMapForm::StripCell() const
{
    const TGBMapType& map = File.Doc.Map;
    const int32_t c = Grid->GetSelZoneLeft(), r = Grid->GetSelZoneTop();
    return c >= 0 && r >= 0 && c < map.Width && r < map.Height ? r * map.Width + c : -1;
}

void TMapForm::ShowCellValues()
{
    const int32_t cell = StripCell();
    // Once the boxes are filled anew, the next number typed starts a step of its own.
    // ShowingValues keeps ValueTyped from taking the SetText calls below for typing.
    TypingValue = false;
    ShowingValues = true;
    for (size_t p = 0; p < Strips.size(); ++p)
        Strips[p]->GetEdit().SetText(cell < 0 ? std::string()
                                              : std::to_string(GetMap().GetPropData(static_cast<int32_t>(p))[cell]));
    ShowingValues = false;
}

// A number in the property's range becomes the cell's value at once; other text is kept to be
// corrected, and the status line says what the property takes.
void TMapForm::ValueTyped(int32_t Prop)
{
    const int32_t cell = StripCell();
    if (ShowingValues || cell < 0)
        return;
    const TGBPropDef& def = GetMap().PropDefs[Prop];
    const std::string text = Strips[Prop]->GetEdit().GetText();
    const std::optional<int32_t> value = platform::TryStrToInt(text);
    // Rejected text leaves the stored value alone. An empty box gets no message, since it is
    // usually about to be filled. With a largest value of 255, typing 300 stores 3, then 30, and
    // keeps 30 when the last digit is refused.
    if (!value || *value < 0 || *value > LargestOf(def)) {
        if (!text.empty())
            SetNote(def.Name.Str() + " takes 0 to " + std::to_string(LargestOf(def)));
        return;
    }
    uint16_t& stored = GetMap().GetPropData(Prop)[cell];
    // The change is built before the new value is stored, so that it carries the old one for undo.
    const TValueChange change{Prop, cell, stored, static_cast<uint16_t>(*value)};
    // The reference points into the map's own property data, so this assignment is the edit
    // itself.
    stored = change.After;
    // The digits typed into one box one after the other are one edit.
    if (!TypingValue || !History.ExtendValue(change)) {
        TMapStep step;
        step.What = "Value of " + def.Name.Str();
        step.Values.push_back(change);
        History.Record(std::move(step));
    }
    TypingValue = true;
    // The text is valid now, so a message about the allowed range no longer applies.
    Note.clear();
    UpdateCaption();
    UpdateMenu();
    ShowStatus();
}

// Works from the last pointer position the grid reported and gives -1 when the pointer has left
// the grid, is over the number strips or lies beyond the last column or row. The keys that edit a
// cell and the status line both depend on it.
int32_t TMapForm::CellUnderPointer() const
{
    const TGBMapType& map = File.Doc.Map;
    int32_t column = 0, row = 0;
    // Left of and above the tile area lie the number strips.
    if (!PointerOnGrid || Pointer.X < TMapGrid::AreaLeft || Pointer.Y < TMapGrid::AreaTop ||
        !Grid->PointToCell(Pointer.X, Pointer.Y, column, row) || column >= map.Width || row >= map.Height)
        return -1;
    return row * map.Width + column;
}

// Handles plain keys from the list and the form, and the View menu's entries. X, Y, P and R change
// the cell under the pointer and do nothing without one; the digits, G, D and C only change how
// the map is shown.
void TMapForm::HandleKey(uint16_t Key)
{
    const int32_t cell = CellUnderPointer();
    if (Key >= '1' && Key <= '5') {
        // Keys 1 to 5 become colour modes 0 to 4, so 3 chooses mode 2. The controller is shared by
        // the views, hence the repaint of both.
        GBColorController->ColorMode = static_cast<TGBColorMode>(Key - '1');
        RepaintAll();
    } else if ((Key == 'X' || Key == 'Y') && cell >= 0) {
        // The flag bit is flipped, so pressing the same key twice restores the cell, while the
        // other flags stay as they are.
        EditCells(Key == 'X' ? "Mirror left-right" : "Mirror top-bottom", {cell},
                  [Key](TGBMapCell& c) { c.Flags ^= Key == 'X' ? MirrorX : MirrorY; });
    } else if (Key == 'P' && cell >= 0) {
        EditCells("Palette override", {cell}, [](TGBMapCell& c) {
            // Steps the low four bits through 0 to 8 and back to 0, where 0 is no override and 1
            // to 8 are palettes 0 to 7. The higher bits are kept: 0x12 becomes 0x13, and 0x18
            // becomes 0x10.
            const int32_t next = ((c.Palette & 0x0F) + 1) % (PaletteSets + 1);
            c.Palette = static_cast<uint16_t>((c.Palette & ~0x0F) | next);
        });
    } else if (Key == 'R' && cell >= 0) {
        // Goes round the groups 0, 1, 2 and back to 0.
        EditCells("Colour group", {cell},
                  [](TGBMapCell& c) { c.ColorGroup = static_cast<uint8_t>((c.ColorGroup + 1) % 3); });
    } else if (Key == 'G' || Key == 'D' || Key == 'C') {
        // The reference picks the grid's own option, so flipping it changes the grid directly.
        // UpdateMenu then moves the tick in the View menu.
        bool& option = Key == 'G' ? Grid->Grid : Key == 'D' ? Grid->DoubleMarkers : Grid->PropColors;
        option = !option;
        Grid->Paint();
        UpdateMenu();
    }
}

void TMapForm::HandleChar(char Ch)
{
    // Takes characters rather than key codes, so both the main keyboard and the number pad work.
    // The grid follows through the bar's OnChange.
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

// ---- The tile editor's renumbering ----

// Cells whose tile was deleted show tile 0: the tile set's first tile is the one a map is most
// likely to use as its blank, and a number the set still holds keeps the map exportable. The
// history is rewritten the same way, so an undo never brings back a number of the old set. The
// renumbering is no step of its own: undoing it would point cells at the wrong pictures.
void TMapForm::Renumber(const examples_shared::TTileRenumber& Notice)
{
    int32_t deleted = 0;
    // The map is compared with a copy from before, since a notice may touch no tile number that
    // the map uses.
    const TMapSnapshot before = TMapSnapshot::Take(GetMap());
    RenumberMap(Notice, GetMap(), &deleted);
    const bool changed = !(TMapSnapshot::Take(GetMap()) == before);
    // Done even when the map did not change: older steps may hold numbers that no cell has now.
    History.Renumber(Notice);
    // The saved file still has the old numbers, so undoing back to the saved step no longer gives
    // the map as it is on disk.
    if (changed)
        History.MarkUnsaveable();
    if (deleted > 0)
        SetNote(std::to_string(deleted) +
                (deleted == 1 ? " cell showed a deleted tile and shows" : " cells showed deleted tiles and show") +
                " tile 0 now");
    // The changed tile set follows through the exchange; the grid paints then.
    Grid->Invalidate();
    UpdateCaption();
    ShowStatus();
}

// ---- Documents ----

bool TMapForm::AskToDiscard()
{
    // Returns true when the caller may replace or close the map. Yes counts only if the save
    // succeeds, so a failed save or a cancelled file dialog stops the caller; No goes on without
    // saving, and Cancel stops.
    if (!IsModified())
        return true;
    const int32_t answer =
        corvane::Msg("Save the changes to " + File.DisplayName() + "?", MsgConfirm, platform::MB_YESNOCANCEL);
    if (answer == platform::IDYES)
        return SaveMap();
    return answer == platform::IDNO;
}

// Call after File holds another map. The history goes first because its steps describe the old
// map's cells, and the caption and menu refreshed by MapChanged read it.
void TMapForm::DocumentReplaced()
{
    History.Clear();
    Note.clear();
    MapChanged();
    PlacingSelection = true; // the grid reports it as a left-button selection: no fill
    // Selecting the first cell gives the strips a cell that exists in the new map, whatever the
    // old selection was.
    Grid->SetSelZone(0, 0);
    PlacingSelection = false;
}

void TMapForm::NewMap()
{
    if (!AskToDiscard())
        return;
    // Only the map is replaced; the tiles and the tile-set document stay for the new one.
    File.New(NewMapSide, NewMapSide);
    DocumentReplaced();
}

bool TMapForm::OpenDocument(const std::string& FileName)
{
    std::string tileSetProblem;
    try {
        // An exception means the map itself could not be read and the old one is still open. A
        // returned text means the map did open and only its tiles are missing, so the method
        // carries on and returns true.
        tileSetProblem = File.Open(FileName);
    } catch (const platform::Exception& e) {
        ShowError(e.what());
        return false;
    }
    Remember(File.GetFileName());
    ApplyTileDocument();
    DocumentReplaced();
    // Reported last, so the message comes up over the map that was opened.
    if (!tileSetProblem.empty())
        ShowError(tileSetProblem + "\nThe map shows no tiles until its tile-set document is chosen (Map, Tile-set "
                                   "document).");
    return true;
}

void TMapForm::OpenMap()
{
    if (!AskToDiscard())
        return;
    platform::TFileDialogOptions options;
    options.Title = "Open map document";
    options.FileName = File.GetFileName();
    options.Extensions = {MapExtension};
    options.MustExist = true;
    if (const std::optional<std::string> chosen = platform::PromptForFileName(GetHandle(), options))
        OpenDocument(*chosen);
}

void TMapForm::OpenRecent(const std::string& FileName)
{
    if (AskToDiscard())
        OpenDocument(FileName);
}

bool TMapForm::SaveTo(const std::string& FileName)
{
    try {
        // An empty name means the map's current file; SaveMap passes it when there is one.
        if (FileName.empty())
            File.Save();
        else
            File.SaveAs(FileName);
    } catch (const platform::Exception& e) {
        ShowError(e.what());
        return false;
    }
    // Reached only after the file was written, so a failed save leaves the map marked as modified.
    History.MarkSaved();
    Remember(File.GetFileName());
    UpdateCaption();
    return true;
}

// A map that has no file yet is sent to the file dialog instead.
bool TMapForm::SaveMap() { return File.GetFileName().empty() ? SaveMapAs() : SaveTo(""); }

bool TMapForm::SaveMapAs()
{
    platform::TFileDialogOptions options;
    options.Title = "Save map document";
    options.FileName = File.GetFileName().empty() ? std::string("map") + MapExtension : File.GetFileName();
    options.Extensions = {MapExtension};
    options.DefaultExtension = MapExtension;
    options.ConfirmOverwrite = true;
    const std::optional<std::string> chosen = platform::PromptForFileName(GetHandle(), options);
    // Cancelling the dialog gives false, just like a failed save, and AskToDiscard then keeps the
    // map open.
    return chosen && SaveTo(*chosen);
}

void TMapForm::UseSettings(const std::string& FileName)
{
    Recent->AutoSaveName = FileName;
    LoadRecentFiles();
}

void TMapForm::LoadRecentFiles()
{
    // Only reads the list; Remember writes it.
    try {
        Recent->Load();
    } catch (const platform::Exception&) {
        // No settings folder (no home): the list starts empty and is not kept.
        Recent->AutoSaveName.clear();
    }
}

void TMapForm::Remember(const std::string& FileName)
{
    // The newest file goes to the top. The list still works in this session when there is nowhere
    // to keep it, which an empty AutoSaveName says.
    Recent->InsertItem(0, FileName);
    if (Recent->AutoSaveName.empty())
        return;
    // Callers are in the middle of opening or saving a map, so a list that cannot be written must
    // not throw through them.
    try {
        Recent->Save();
    } catch (const platform::Exception& e) {
        SetNote(std::string("recent files not kept: ") + e.what());
    }
}

void TMapForm::ChooseTileSet()
{
    platform::TFileDialogOptions options;
    options.Title = "Tile-set document of the map";
    options.FileName = File.GetTileSetFile();
    options.Extensions = {TileSetExtension};
    options.MustExist = true;
    const std::optional<std::string> chosen = platform::PromptForFileName(GetHandle(), options);
    if (!chosen)
        return;
    try {
        // Raises before anything has changed if the document cannot be read, so returning after
        // the message leaves the old tile set in use.
        File.UseTileSet(*chosen);
    } catch (const platform::Exception& e) {
        ShowError(e.what());
        return;
    }
    History.MarkUnsaveable(); // the map refers to another tile set now
    ApplyTileDocument();
    UpdateCaption();
}

// All the form's own dialogs are shown through here, so that OnDialogShown hears of each one by
// its caption. The handler refers to Dialog, which the caller keeps until ShowModal has returned.
platform::TModalResult TMapForm::RunDialog(platform::TForm& Dialog)
{
    Dialog.OnShow = [this, &Dialog](platform::TObject*) {
        if (OnDialogShown)
            OnDialogShown(Dialog.GetText());
    };
    return Dialog.ShowModal();
}

void TMapForm::ChooseMapSize()
{
    TMapSizeForm dialog(nullptr, GetMap().Width, GetMap().Height);
    if (RunDialog(dialog) != platform::mrOk)
        return;
    // The dialog is read only after OK, and cancelling returns above, so no step is recorded then.
    EditWhole("Map size", [&](TGBMapType& map) { map.SetBounds(dialog.GetMapWidth(), dialog.GetMapHeight(), true); });
}

// The edited definitions replace the old ones as one step: a kept property keeps its values
// (cut to its new largest value), a new one starts at 0 everywhere.
void TMapForm::EditPropertyDefinitions()
{
    TPropDefsForm dialog(nullptr, GetMap());
    if (RunDialog(dialog) != platform::mrOk)
        return;
    EditWhole("Property definitions", [&](TGBMapType& map) {
        // The new properties are put together in a copy and written to the map in one go. Cells
        // and size are carried over from the copy; only the definitions and their values are built
        // again.
        const TMapSnapshot before = TMapSnapshot::Take(map);
        TMapSnapshot after = before;
        after.Defs.clear();
        after.Values.clear();
        after.InitVals.clear();
        for (const TPropRow& row : dialog.GetRows()) {
            TGBPropDef def = row.Def;
            // A row's position in the dialog becomes the property's index, so moved or deleted
            // rows leave no gaps.
            def.Loc = static_cast<int32_t>(after.Defs.size());
            after.Defs.push_back(def);
            std::vector<uint16_t> values(before.Cells.size(), 0);
            std::vector<uint16_t> initial(static_cast<size_t>(before.TileCount), 0);
            // From is the property's old index, or negative for a new one. With rows whose From is
            // 1 and -1, the first takes over old property 1, the second starts at 0, and old
            // property 0 is gone.
            if (row.From >= 0) {
                values = before.Values[row.From];
                initial = before.InitVals[row.From];
            }
            // A value of 300 becomes 255 when the new largest value is 255, so no cell holds more
            // than its property allows.
            for (uint16_t& v : values)
                v = std::min(v, LargestOf(def));
            after.Values.push_back(std::move(values));
            after.InitVals.push_back(std::move(initial));
        }
        after.Restore(map);
    });
}

void TMapForm::ExportMap()
{
    TExportForm dialog(nullptr, LastChoice);
    if (RunDialog(dialog) != platform::mrOk)
        return;
    // Kept even if the export is refused or cancelled later, so the dialog opens with the same
    // choice next time.
    LastChoice = dialog.GetChoice();
    std::vector<uint8_t> bytes;
    try {
        // The bytes are made before a file is asked for, so a map the console cannot hold is
        // refused without a file dialog and without touching any file.
        bytes = MakeExport(LastChoice, {GetMap(), GetTiles(), File.Tiles.TileSize, *GBColorController});
    } catch (const platform::Exception& e) {
        ShowError(std::string("The map cannot be exported: ") + e.what());
        return;
    }
    platform::TFileDialogOptions options;
    options.Title = "Export to";
    const std::string extension = ExportExtension(LastChoice);
    // Proposes the last exported file, else the map's own, else "map", with the extension of this
    // choice: town.tilemap exported as a C array is offered as town.c.
    std::filesystem::path proposed = LastExport.empty() ? File.GetFileName() : LastExport;
    if (proposed.empty())
        proposed = "map";
    options.FileName = proposed.replace_extension(extension).string();
    options.Extensions = {extension};
    options.DefaultExtension = extension;
    options.ConfirmOverwrite = true;
    const std::optional<std::string> chosen = platform::PromptForFileName(GetHandle(), options);
    if (!chosen)
        return;
    try {
        platform::ReplaceFileWith(*chosen, bytes);
    } catch (const platform::Exception& e) {
        ShowError(e.what());
        return;
    }
    // Set only after the file was written, so a failed or cancelled export does not change the
    // next proposal.
    LastExport = *chosen;
    SetNote("exported to " + *chosen);
}

} // namespace map_editor
