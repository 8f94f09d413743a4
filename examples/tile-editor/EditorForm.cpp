/*
 * Runs the editor's window: callbacks, menu commands and keys become edits of the document, which
 * are then shown and published on the tile exchange if there is one. An edit first takes a
 * snapshot with Record, then changes the data, then updates the views and the exchange. Where tile
 * records are added, removed or replaced, the views are detached before and attached after,
 * because they hold raw pointers to records. Palette and colour sets are edited in the global
 * GBColorController and copied to Doc for saving, and back from it on loading.
 */
#include <examples/tile-editor/EditorForm.h>

#include <examples/tile-editor/ColorPanel.h>
#include <examples/tile-editor/EditorMenu.h>
#include <examples/tile-editor/PenPanel.h>
#include <examples/tile-editor/TileClipboard.h>
#include <examples/tile-editor/TileFiles.h>

#include <corvane/AppMessage.h>
#include <corvane/MRUList.h>
#include <corvane/mainlib.h>
#include <pixlark/ColorController.h>
#include <pixlark/GBTileExchanger.h>
#include <pixlark/gbpgrd.h>
#include <pixlark/gbshow.h>
#include <pixlark/gbtlst.h>
#include <platform/base/FileReplacement.h>
#include <platform/base/List.h>
#include <platform/ui/Clipboard.h>
#include <platform/ui/FileDialog.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Messages.h>
#include <platform/ui/Panel.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>

namespace tile_editor {

using namespace pixlark;
using examples_shared::TTileRenumber;
using examples_shared::TTileRenumberKind;

namespace {

// Indexed by the colour mode's value, so the order must follow the enum; the keys 1 to 5 rely on
// the same values.
constexpr std::array<const char*, 5> ModeNames{"Pocket", "Game Boy", "Game Boy Color", "Super Game Boy",
                                               "Game Boy Color (filtered)"};
constexpr std::array<const char*, 4> SizeNames{"8x8", "8x16", "16x16", "32x32"};

const TSizeChoice& ChoiceFor(TGBTileSize size)
{
    // SizeChoices must hold an entry for the size asked for, since the found element is used
    // directly.
    return *std::find_if(SizeChoices.begin(), SizeChoices.end(),
                         [size](const TSizeChoice& c) { return c.Size == size; });
}

platform::TPoint TileDimensions(TGBTileSize Size)
{
    platform::TPoint d;
    DetermineTileSize(Size, d.X, d.Y);
    return d;
}

} // namespace

TEditorForm::TEditorForm(platform::TComponent* AOwner)
    : platform::TForm(AOwner), Grid(new TGBPixelGrid(this)), List(new TGBTileList(this)), Show(new TGBShowCase(this)),
      Pens(new TPenPanel(this)), Colors(std::make_unique<TColorPanel>(*this)), Status(new platform::TPanel(this)),
      RecentFiles(new corvane::TMRUFileList(this))
{
    for (platform::TControl* view : {static_cast<platform::TControl*>(Grid), static_cast<platform::TControl*>(List),
                                     static_cast<platform::TControl*>(Show), static_cast<platform::TControl*>(Pens),
                                     static_cast<platform::TControl*>(Status)})
        view->SetParent(this);
    // A new document has one blank tile, so Start has a tile 0 to select.
    GetTiles().Add(new TGBTile{});
    Grid->OnPixelClick = [this](int32_t x, int32_t y, platform::TMouseButton b, TGBUpdateMode& u) {
        PixelClicked(x, y, b, u);
    };
    // The grid's own window procedure is kept so that GridMessage can pass messages on to it and
    // the destructor can put it back.
    GridWindowProc = Grid->WindowProc;
    Grid->WindowProc = [this](platform::TMessage& Message) { GridMessage(Message); };
    List->OnAfterSelect = [this](platform::TObject*) { ShowSelectedTile(); };
    List->OnKeyDown = [this](platform::TObject*, uint16_t& Key, platform::TShiftState) { HandleKey(Key); };
    Colors->OnAssignSet = [this](int32_t Set) { AssignColorSet(Set); };
    Colors->OnEditColor = [this](int32_t Set, int32_t Index, platform::TColor Color) { EditColor(Set, Index, Color); };
    Status->SetAlignment(platform::taLeftJustify);
    Status->SetBevelOuter(platform::bvLowered);
    // Saving stays off until UseRecentFiles has named a file to save to.
    RecentFiles->AutoSave = false;
    RecentFiles->AutoSaveKey = "Recent files";
    RecentFiles->OnMRUItemClick = [this](platform::TObject*, std::string Name) {
        if (ConfirmDiscard())
            OpenNamed(Name);
    };
    // UpdateCaption calls the menu, so the menu must exist before a selection in the list can lead
    // there.
    Menu = std::make_unique<TEditorMenu>(*this, *RecentFiles);
    OnCloseQuery = [this](platform::TObject*, bool& CanClose) { CanClose = ConfirmDiscard(); };
    LayOut();
}

// The controls go after this body, with the colour panel already gone: none of them may call
// back into the form meanwhile.
TEditorForm::~TEditorForm()
{
    Grid->WindowProc = GridWindowProc;
    Grid->OnPixelClick = nullptr;
    List->OnAfterSelect = nullptr;
    List->OnKeyDown = nullptr;
    RecentFiles->OnMRUItemClick = nullptr;
    OnCloseQuery = nullptr;
}

void TEditorForm::Start()
{
    Doc.TakeColors(*GBColorController);
    AttachViews(0);
    // Comes after the colours are taken and the list is attached, so that a window just opened
    // counts as unmodified.
    MarkSaved();
    if (List->CanFocus())
        List->SetFocus();
}

void TEditorForm::UseRecentFiles(const std::string& IniFile)
{
    RecentFiles->AutoSaveName = IniFile;
    // With an empty name the list is neither loaded nor saved. The name is set first, so automatic
    // saving never runs with an earlier one.
    RecentFiles->AutoSave = !IniFile.empty();
    if (IniFile.empty())
        return;
    try {
        RecentFiles->Load();
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

// ---- Views ----

void TEditorForm::LayOut()
{
    // Tile sizes and counts are set before the bounds, because the widths and heights read back
    // below must be those that hold after the change.
    const TSizeChoice& choice = ChoiceFor(Doc.TileSize);
    Grid->SetTileSize(Doc.TileSize);
    Grid->SetPixelSize(choice.PixelSize);
    List->SetTileSize(Doc.TileSize);
    List->SetTileCount(choice.ListRows);
    Show->SetTileSize(Doc.TileSize);
    Show->SetTileCount(choice.ShowCopies);
    const TEditorLayout layout = LayoutFor(choice, List->GetScrollBar().GetWidth());
    Grid->SetBounds(layout.Grid.Left, layout.Grid.Top, Grid->GetWidth(), Grid->GetHeight());
    List->SetBounds(layout.List.Left, layout.List.Top, List->GetWidth(), List->GetHeight());
    Show->SetBounds(layout.Show.Left, layout.Show.Top, Show->GetWidth(), Show->GetHeight());
    Pens->SetBounds(layout.Pens.Left, layout.Pens.Top, Pens->GetWidth(), Pens->GetHeight());
    Colors->SetBounds(layout.Combo, layout.Selector, layout.Gamma);
    Status->SetBounds(layout.Status.Left, layout.Status.Top, layout.Status.Width(), layout.Status.Height());
    SetClientWidth(layout.ClientSize.X);
    SetClientHeight(layout.ClientSize.Y);
}

int32_t TEditorForm::SelectedIndex() const
{
    const int32_t n = List->GetSelTile();
    // The list's number is checked against the document, so callers may use a result other than -1
    // as an index without a further test.
    return n >= 0 && n < Doc.Tiles.Tiles.GetCount() ? n : -1;
}

TGBTile* TEditorForm::SelectedTile() const
{
    const int32_t n = SelectedIndex();
    return n >= 0 ? static_cast<TGBTile*>(Doc.Tiles.Tiles.Get(n)) : nullptr;
}

void TEditorForm::ShowSelectedTile()
{
    // The rest reads the global controller, so without one there is nothing to show.
    if (!GBColorController)
        return;
    TGBTile* tile = SelectedTile();
    Grid->TileData = tile;
    Show->TileData = tile;
    Pens->Tile = tile;
    Grid->Invalidate();
    Show->Invalidate();
    Pens->Refresh();
    // -1 empties the colour panel's selection and turns its gamma panel off.
    Colors->ShowSet(tile ? GBColorController->TileColorSet(*tile) : -1);
    UpdateStatus();
    UpdateCaption();
}

void TEditorForm::RefreshViews()
{
    // ShowSelectedTile does not repaint the list, which needs it too when colours or the mode have
    // changed.
    List->Paint();
    ShowSelectedTile();
}

void TEditorForm::DetachViews()
{
    // Has to run before a tile record is freed or the list is refilled; otherwise a repaint in
    // between could read a record that no longer exists.
    Grid->TileData = nullptr;
    Show->TileData = nullptr;
    Pens->Tile = nullptr;
    List->SetTileData(nullptr);
}

void TEditorForm::AttachViews(int32_t SelTile)
{
    // The list gets its tiles before the selection, so SelTile is applied to the new contents. The
    // other views get their pointers back in ShowSelectedTile, to which the list's OnAfterSelect
    // is wired.
    List->SetTileData(&GetTiles());
    List->RefreshList();
    List->SetSelTile(SelTile);
}

void TEditorForm::UpdateCaption()
{
    const std::string name = FileName.empty() ? "Untitled" : std::filesystem::path(FileName).filename().string();
    SetCaption(name + (IsModified() ? " *" : "") + " - Tile editor - " + ModeNames[GBColorController->ColorMode] +
               " - " + SizeNames[Doc.TileSize] + " tiles");
    Menu->Update();
}

void TEditorForm::UpdateStatus()
{
    const int32_t n = SelectedIndex();
    StatusText = n < 0 ? "No tile" : "Tile " + std::to_string(n) + " of " + std::to_string(GetTiles().GetCount());
    // Only the position is remembered; the value is read from the tile at each call, so it is
    // right after painting or selecting another tile.
    if (const TGBTile* tile = SelectedTile(); tile && PointedPixel) {
        const auto [x, y] = *PointedPixel;
        StatusText += "   pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") = " + std::to_string(tile->Pixels[y * 32 + x]);
    }
    Status->SetCaption(" " + StatusText);
}

const std::string& TEditorForm::GetStatusText() const { return StatusText; }

void TEditorForm::GridMessage(platform::TMessage& Message)
{
    switch (Message.Msg) {
    case platform::WM_MOUSEMOVE: {
        const platform::TPoint p = platform::LParamToPoint(Message.LParam);
        const platform::TPoint size = TileDimensions(Doc.TileSize);
        const int32_t ps = Grid->GetPixelSize();
        // The signs are tested before dividing because integer division rounds toward zero: with
        // 10 screen pixels per tile pixel, X = 57 gives column 5, but X = -3 would give column 0.
        const bool inside = p.X >= 0 && p.Y >= 0 && p.X / ps < size.X && p.Y / ps < size.Y;
        PointedPixel = inside ? std::optional<platform::TPoint>({p.X / ps, p.Y / ps}) : std::nullopt;
        UpdateStatus();
        break;
    }
    case platform::WM_LBUTTONUP:
    // Releasing a button ends the stroke, so the next press starts an undo step of its own.
    case platform::WM_RBUTTONUP: StrokeRecorded = false; break;
    case platform::CM_MOUSELEAVE:
        PointedPixel.reset();
        UpdateStatus();
        break;
    default: break;
    }
    // Every message still reaches the grid's own procedure; the form only listens in.
    GridWindowProc(Message);
}

// ---- Edits ----

TEditStep TEditorForm::CurrentStep() const
{
    // The notice is left empty here: Record fills it in for a new edit, and the history copies it
    // from the step taken for undo and redo.
    return {TEditState::Capture(Doc.TileSize, Doc.Tiles.Tiles, *GBColorController), std::nullopt, SelectedIndex()};
}

void TEditorForm::Record(std::optional<TTileRenumber> Notice)
{
    // Must be called before the data changes, since the snapshot is of the present state. Clearing
    // StrokeRecorded keeps later painting from joining a stroke that began before this edit;
    // PixelClicked sets it again after its own call.
    TEditStep step = CurrentStep();
    step.Renumber = Notice;
    History.Record(std::move(step));
    StrokeRecorded = false;
}

void TEditorForm::PixelClicked(int32_t x, int32_t y, platform::TMouseButton Button, TGBUpdateMode& Update)
{
    TGBTile* tile = SelectedTile();
    if (!tile || Button == platform::mbMiddle)
        return;
    Update = gbumPixel;
    const uint8_t value = Button == platform::mbLeft ? Pens->LeftValue : Pens->RightValue;
    // The reference stays valid across Record, which copies the tiles without moving or replacing
    // the records.
    uint8_t& pixel = tile->Pixels[y * 32 + x];
    // Dragging over pixels that already have the pen's value neither records a step nor publishes
    // anything.
    if (pixel == value)
        return;
    // One press and the drag that follows it are one step.
    if (!StrokeRecorded) {
        Record();
        StrokeRecorded = true;
    }
    pixel = value;
    List->PaintTile(List->GetSelTile());
    Show->DrawPixel(x, y);
    PublishSelectedTile();
    UpdateStatus();
    UpdateCaption();
}

void TEditorForm::EditSelected(const std::function<void(TGBTile&)>& Change)
{
    TGBTile* tile = SelectedTile();
    if (!tile)
        return;
    // The change is tried on a copy and compared with the record, so a command without effect,
    // such as clearing a blank tile, leaves no undo step and keeps the redo side. Record runs
    // while the tile still has its old contents.
    TGBTile changed = *tile;
    Change(changed);
    if (std::memcmp(&changed, tile, sizeof(TGBTile)) == 0)
        return;
    Record();
    *tile = changed;
    List->PaintTile(List->GetSelTile());
    ShowSelectedTile();
    PublishSelectedTile();
}

void TEditorForm::CopyTile()
{
    if (const TGBTile* tile = SelectedTile())
        platform::Clipboard().SetAsText(TileToText(*tile, Doc.TileSize));
}

void TEditorForm::PasteTile()
{
    const std::optional<TClipboardTile> pasted = TileFromText(platform::Clipboard().GetAsText());
    if (!pasted)
        return ShowError("The clipboard holds no tile.");
    // Checked before the edit, because a record does not carry its size and the pixels would be
    // read with the wrong dimensions.
    if (pasted->Size != Doc.TileSize)
        return ShowError(std::string("The clipboard holds a ") + SizeNames[pasted->Size] +
                         " tile, and this tile set has " + SizeNames[Doc.TileSize] + " tiles.");
    // Replaces the whole record, colour-set numbers included.
    EditSelected([&](TGBTile& tile) { tile = pasted->Tile; });
}

void TEditorForm::ClearTile()
{
    // Only the pixels become 0; the tile keeps its two colour-set numbers.
    EditSelected([](TGBTile& tile) { std::fill(std::begin(tile.Pixels), std::end(tile.Pixels), 0); });
}

void TEditorForm::FlipTile(TFlip Flip)
{
    const platform::TPoint size = TileDimensions(Doc.TileSize);
    EditSelected([&](TGBTile& tile) {
        // Read from a copy, since writing in place would overwrite pixels that are still needed.
        // In an 8 pixel wide tile flipped horizontally, column 1 takes column 6 and column 6 takes
        // column 1.
        const TGBTile old = tile;
        for (int32_t y = 0; y < size.Y; ++y)
            for (int32_t x = 0; x < size.X; ++x) {
                const int32_t fromX = Flip == TFlip::Horizontal ? size.X - 1 - x : x;
                const int32_t fromY = Flip == TFlip::Vertical ? size.Y - 1 - y : y;
                tile.Pixels[y * 32 + x] = old.Pixels[fromY * 32 + fromX];
            }
    });
}

void TEditorForm::NextColorSet()
{
    EditSelected([](TGBTile& tile) {
        // The slot chooses which of the tile's two set numbers is changed; clamping keeps the
        // index inside the array whatever the slot holds. Set 7 is followed by set 0.
        uint8_t& set = tile.ColorSet[std::clamp(GBColorController->ColorSetSlot, 0, 1)];
        set = static_cast<uint8_t>((set + 1) % 8);
    });
}

void TEditorForm::AssignColorSet(int32_t Set)
{
    EditSelected([Set](TGBTile& tile) {
        tile.ColorSet[std::clamp(GBColorController->ColorSetSlot, 0, 1)] = static_cast<uint8_t>(Set);
    });
}

void TEditorForm::EditColor(int32_t Set, int32_t Index, platform::TColor Color)
{
    // The snapshot has to precede the write. Each colour change reported by the panel is a step of
    // its own, unlike a painted stroke.
    Record();
    WriteUserColor(*GBColorController, Set, Index, Color);
    // Leads to the colour panel's ShowSet, which reads the new colour back from the controller.
    RefreshViews();
    PublishColors();
}

void TEditorForm::InsertTile()
{
    if (GetTiles().GetCount() >= TGBTileDocument::MaxTiles)
        return ShowError("A tile set holds at most " + std::to_string(TGBTileDocument::MaxTiles) + " tiles.");
    // The new tile goes in front of the selected one, or to the start when none is selected.
    // Inserting at 5 makes the old tile 5 tile 6.
    const int32_t at = std::max(SelectedIndex(), 0);
    const TTileRenumber notice{TTileRenumberKind::Insert, static_cast<uint16_t>(at), 1};
    auto* tile = new TGBTile{};
    // The new tile is blank but takes over the colour sets of the tile it is put before.
    if (const TGBTile* selected = SelectedTile())
        std::copy_n(selected->ColorSet, 2, tile->ColorSet);
    Record(notice);
    DetachViews();
    GetTiles().Insert(at, tile);
    TilesRenumbered(notice, at);
}

void TEditorForm::DeleteTile()
{
    const int32_t at = SelectedIndex();
    if (at < 0)
        return;
    const TTileRenumber notice{TTileRenumberKind::Delete, static_cast<uint16_t>(at), 1};
    Record(notice);
    DetachViews();
    // The list holds plain pointers, so the record is freed here and its entry removed separately.
    delete static_cast<TGBTile*>(GetTiles().Get(at));
    GetTiles().Delete(at);
    // Selects the tile that moved into the gap. Deleting tile 2 of three selects tile 1, and
    // deleting the only tile gives -1, no selection.
    TilesRenumbered(notice, std::min(at, GetTiles().GetCount() - 1));
}

void TEditorForm::MoveTile(int32_t Delta)
{
    const int32_t from = SelectedIndex();
    const int32_t to = from + Delta;
    // from is tested on its own: without a selection it is -1, and a Delta of 1 would give the
    // valid-looking target 0.
    if (from < 0 || to < 0 || to >= GetTiles().GetCount())
        return;
    const TTileRenumber notice{TTileRenumberKind::Move, static_cast<uint16_t>(from), static_cast<uint16_t>(to)};
    Record(notice);
    DetachViews();
    GetTiles().Move(from, to);
    TilesRenumbered(notice, to);
}

void TEditorForm::RenumberBookmarks(const TTileRenumber& Notice)
{
    // After an insertion of one tile at 5, a bookmark on 7 goes to 8. For a deleted tile Apply
    // returns nothing, and the substitute value converts back to -1, which clears the bookmark.
    for (int32_t i = 0; i < TGBTileList::BookmarkCount; ++i)
        if (const int32_t b = List->GetBookmark(i); b >= 0)
            List->SetBookmark(i, static_cast<int32_t>(Notice.Apply(static_cast<uint32_t>(b)).value_or(-1)));
}

void TEditorForm::TilesRenumbered(const TTileRenumber& Notice, int32_t SelTile)
{
    // The caller has already recorded the step and changed the list with the views detached; this
    // is the shared end of inserting, deleting and moving.
    AttachViews(SelTile);
    RenumberBookmarks(Notice);
    // A following map editor renumbers its cells first, then receives the new tile set.
    if (Renumbering)
        Renumbering->SendAppMessage(Notice.WParam(), Notice.LParam());
    if (Exchanger)
        Exchanger->ListToExchange();
    UpdateCaption();
}

void TEditorForm::SetTileSize(TGBTileSize Size)
{
    if (Size == Doc.TileSize)
        return;
    // Taken before the conversion, because undoing restores the old records from the snapshot and
    // does not convert the tiles back.
    Record();
    // Re-cutting replaces tile records: the views must not hold the old ones meanwhile.
    DetachViews();
    ConvertTileSize(Doc.TileSize, Size, GetTiles());
    Doc.TileSize = Size;
    // Re-cut tiles are numbered anew and no notice describes how, so the bookmarks cannot be
    // carried over.
    ClearBookmarks();
    LayOut();
    AttachViews(List->GetSelTile());
    Invalidate();
    UpdateCaption();
    if (Exchanger) {
        // The exchange is given the new size before the tiles cut to that size are sent.
        Exchanger->SetTileSize(Size);
        Exchanger->DimToExchange();
    }
}

void TEditorForm::ClearBookmarks()
{
    // The next bookmark set goes to the first slot again.
    NextBookmark = 0;
    for (int32_t i = 0; i < TGBTileList::BookmarkCount; ++i)
        List->SetBookmark(i, -1);
}

void TEditorForm::Undo()
{
    if (!History.CanUndo())
        return;
    // The present state goes to the redo side in the same call, so it must be captured before
    // RestoreStep overwrites it.
    const TEditStep back = History.Undo(CurrentStep());
    // The recorded notice tells how the edit changed the numbers, so going back needs the
    // opposite: undoing an insertion at 5 announces a deletion at 5. Edits without a notice
    // announce none.
    RestoreStep(back, back.Renumber ? std::optional(InverseOf(*back.Renumber)) : std::nullopt);
}

void TEditorForm::Redo()
{
    if (!History.CanRedo())
        return;
    const TEditStep forward = History.Redo(CurrentStep());
    // Redoing repeats the edit, so its notice is sent as it was recorded.
    RestoreStep(forward, forward.Renumber);
}

void TEditorForm::RestoreStep(const TEditStep& Step, std::optional<TTileRenumber> Notice)
{
    StrokeRecorded = false;
    // Has to be determined before Restore, as Doc.TileSize is overwritten just after it.
    const bool recut = Step.State.TileSize != Doc.TileSize;
    DetachViews();
    Step.State.Restore(GetTiles(), *GBColorController);
    Doc.TileSize = Step.State.TileSize;
    // Only a change of size calls for a new layout and drops the bookmarks; otherwise they are
    // kept, and moved below if there is a notice.
    if (recut) {
        ClearBookmarks();
        LayOut();
        Invalidate();
    }
    AttachViews(Step.SelTile);
    // Palette and colour sets may have changed although the selection is the same, so everything
    // is repainted.
    RefreshViews();
    // As in TilesRenumbered, the notice goes out before the tile set, so that a follower renumbers
    // its cells first.
    if (Notice) {
        RenumberBookmarks(*Notice);
        if (Renumbering)
            Renumbering->SendAppMessage(Notice->WParam(), Notice->LParam());
    }
    // A step may differ in size, tiles and colours at once, so the whole set is sent, not just a
    // part.
    PublishAll();
}

// ---- Publishing on the tile exchange ----

void TEditorForm::PublishSelectedTile()
{
    // Without an exchange or a selected tile there is nothing to send.
    if (Exchanger && SelectedTile())
        Exchanger->TileToExchange(List->GetSelTile());
}

void TEditorForm::PublishColors()
{
    if (Exchanger)
        Exchanger->ColorSetsToExchange();
}

void TEditorForm::PublishAll()
{
    if (!Exchanger)
        return;
    Exchanger->SetTileSize(Doc.TileSize);
    Exchanger->TotalToExchange();
}

// ---- View settings ----

void TEditorForm::SetColorMode(TGBColorMode Mode)
{
    // Not recorded for undo, yet IsModified compares the mode with the saved one, so switching it
    // marks the document as changed.
    GBColorController->ColorMode = Mode;
    RefreshViews();
}

void TEditorForm::ToggleGridLines()
{
    Grid->SetGridLines(!Grid->GetGridLines());
    Menu->Update();
}

void TEditorForm::ToggleNibbleMarkers()
{
    Grid->SetNibbleMarkers(!Grid->GetNibbleMarkers());
    Menu->Update();
}

void TEditorForm::BookmarkSelected()
{
    List->SetBookmark(NextBookmark, List->GetSelTile());
    // The slots are filled in turn; after the last one the first is overwritten.
    NextBookmark = (NextBookmark + 1) % TGBTileList::BookmarkCount;
}

// ---- Documents ----

bool TEditorForm::IsModified() const
{
    // Compares contents instead of keeping a flag, so undoing back to the saved state makes the
    // document unmodified again. Mode and slot are compared separately because TEditState leaves
    // them out.
    return GBColorController &&
           (!Saved.Matches(Doc.TileSize, Doc.Tiles.Tiles, *GBColorController) ||
            GBColorController->ColorMode != SavedMode || GBColorController->ColorSetSlot != SavedSlot);
}

void TEditorForm::MarkSaved()
{
    Saved = TEditState::Capture(Doc.TileSize, GetTiles(), *GBColorController);
    SavedMode = GBColorController->ColorMode;
    SavedSlot = GBColorController->ColorSetSlot;
    UpdateCaption();
}

void TEditorForm::DocumentReplaced()
{
    // The caller has set the document, its tiles and the file name, with the views detached. The
    // old steps describe another document and must not be restored into this one.
    History.Clear();
    StrokeRecorded = false;
    ClearBookmarks();
    LayOut();
    Invalidate();
    AttachViews(0);
    RefreshViews();
    // Runs after the colours and tiles are in place, so what was just loaded, imported or created
    // is the state later changes are measured against.
    MarkSaved();
    PublishAll();
}

void TEditorForm::LoadFile(const std::string& Name)
{
    if (TileFileKind(Name) == tfkDocument) {
        const int32_t sel = SelectedIndex();
        DetachViews();
        // A failed load gives the views their tiles back with the former selection before the
        // error goes on to the caller.
        try {
            Doc.Load(Name);
        } catch (...) {
            AttachViews(sel);
            throw;
        }
        // Load fills Doc only, while the views and snapshots read the controller, so the colours
        // must be there before DocumentReplaced takes its snapshot.
        Doc.ApplyColors(*GBColorController);
        FileName = std::filesystem::absolute(Name).string();
        RecentFiles->InsertItem(0, FileName);
    } else {
        TGBTileSet read;
        // Read into a set of its own while the views are still attached, so a file that cannot be
        // imported leaves the open document as it was.
        ImportTiles(Name, read.Tiles);
        DetachViews();
        ReplaceTiles(read.Tiles, gbts8x8);
        // Without a name, saving asks for one and cannot write a tile document over the imported
        // file.
        FileName.clear();
    }
    DocumentReplaced();
}

void TEditorForm::ReplaceTiles(platform::TList& NewTiles, TGBTileSize Size)
{
    Doc.Tiles.Clear();
    for (int32_t n = 0; n < NewTiles.GetCount(); ++n)
        GetTiles().Add(NewTiles.Get(n));
    // The document's list now holds the same pointers. Emptying the source leaves each record with
    // a single owner, so the caller's set does not free records still in use.
    NewTiles.Clear();
    Doc.TileSize = Size;
    Doc.OtherRecords.clear();
}

bool TEditorForm::SaveTo(const std::string& Name)
{
    try {
        // The user's colours are edited in the controller, so Doc has to fetch them before it is
        // written.
        Doc.TakeColors(*GBColorController);
        Doc.Save(Name);
    } catch (const std::exception& e) {
        ShowError(e.what());
        return false;
    }
    // Reached only after a successful save; on failure the old name stays and the document still
    // counts as modified.
    FileName = std::filesystem::absolute(Name).string();
    RecentFiles->InsertItem(0, FileName);
    MarkSaved();
    return true;
}

bool TEditorForm::ConfirmDiscard()
{
    if (!IsModified())
        return true;
    const std::string name = FileName.empty() ? "the untitled tile set" : FileName;
    const int32_t answer = corvane::Msg("Save the changes to " + name + "?", 0, platform::MB_YESNOCANCEL);
    // Discarding is allowed only if the save succeeds: a failed save or a cancelled file dialog
    // returns false, and the document stays open.
    if (answer == platform::IDYES)
        return FileSave();
    // No gives true and lets the changes go; Cancel gives false and stops whatever asked.
    return answer == platform::IDNO;
}

void TEditorForm::FileNew()
{
    if (!ConfirmDiscard())
        return;
    TGBTileSet blank;
    blank.Tiles.Add(new TGBTile{});
    DetachViews();
    ReplaceTiles(blank.Tiles, gbts8x8);
    FileName.clear();
    DocumentReplaced();
}

void TEditorForm::OpenNamed(const std::string& Name)
{
    try {
        LoadFile(Name);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

std::optional<std::string> TEditorForm::AskFileName(const std::string& Title, bool ToSave,
                                                    std::vector<std::string> Extensions, const std::string& Default)
{
    platform::TFileDialogOptions options;
    options.Title = Title;
    // The current name is offered only for saving and exporting; opening and importing start with
    // an empty one.
    options.FileName = ToSave ? FileName : "";
    options.Extensions = std::move(Extensions);
    options.DefaultExtension = Default;
    options.MustExist = !ToSave;
    options.ConfirmOverwrite = ToSave;
    return platform::PromptForFileName(GetHandle(), options);
}

void TEditorForm::FileOpen()
{
    if (!ConfirmDiscard())
        return;
    if (const std::optional<std::string> name = AskFileName("Open", false, {".tiles", ".2bpp", ".png"}, ""))
        OpenNamed(*name);
}

bool TEditorForm::FileSave() { return FileName.empty() ? FileSaveAs() : SaveTo(FileName); }

bool TEditorForm::FileSaveAs()
{
    const std::optional<std::string> name = AskFileName("Save as", true, {".tiles"}, ".tiles");
    // A cancelled dialog gives false, which ConfirmDiscard passes on as a refusal.
    return name && SaveTo(*name);
}

void TEditorForm::FileImport()
{
    const std::optional<std::string> name = AskFileName("Import", false, {".2bpp", ".png"}, "");
    if (!name)
        return;
    TGBTileSet read;
    try {
        ImportTiles(*name, read.Tiles);
        // Conversion comes before counting, because the limit applies to tiles of the document's
        // size. Both steps work on a separate set, so an error leaves the document alone.
        ConvertTileSize(gbts8x8, Doc.TileSize, read.Tiles);
    } catch (const std::exception& e) {
        return ShowError(e.what());
    }
    // The old count is also the number of the first appended tile, which is selected afterwards.
    // The limit is checked before Record, so a refused import leaves no undo step.
    const int32_t first = GetTiles().GetCount();
    if (first + read.Tiles.GetCount() > TGBTileDocument::MaxTiles)
        return ShowError(*name + ": " + std::to_string(read.Tiles.GetCount()) + " more tiles than the " +
                         std::to_string(TGBTileDocument::MaxTiles) + " a tile set holds");
    // Appended tiles renumber none of the others: the exchange alone tells.
    Record();
    DetachViews();
    for (int32_t n = 0; n < read.Tiles.GetCount(); ++n)
        GetTiles().Add(read.Tiles.Get(n));
    // The records now belong to the document; read must not keep them when it goes out of scope.
    read.Tiles.Clear();
    AttachViews(first);
    if (Exchanger)
        Exchanger->ListToExchange();
}

void TEditorForm::FileExport()
{
    const std::optional<TExportOptions> options = TExportForm::Ask(LastExport);
    if (!options)
        return;
    // Remembered before anything is written, so the next export starts from these options even if
    // this one fails or is cancelled.
    LastExport = *options;
    std::vector<uint8_t> data;
    try {
        // The data is made before a file name is asked for, so options that cannot be exported are
        // reported first and no file is touched.
        data = MakeTileExport(*options, GetTiles(), Doc.TileSize, *GBColorController);
    } catch (const std::exception& e) {
        return ShowError(e.what());
    }
    const std::string extension = ExportExtension(*options);
    const std::optional<std::string> name = AskFileName("Export", true, {extension}, extension);
    if (!name)
        return;
    try {
        platform::ReplaceFileWith(*name, data);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

void TEditorForm::ShowError(const std::string& Text) { corvane::Msg(Text, 1, platform::MB_OK); }

// ---- Keys ----

void TEditorForm::HandleKey(uint16_t Key)
{
    // Virtual key codes of digits and letters equal the upper-case ASCII characters, so Shift and
    // Caps Lock make no difference. Key 3 gives mode value 2, Game Boy Color.
    if (Key >= '1' && Key <= '5')
        SetColorMode(static_cast<TGBColorMode>(Key - '1'));
    else if (Key == 'S')
        SetTileSize(static_cast<TGBTileSize>((Doc.TileSize + 1) % SizeChoices.size()));
    else if (Key == 'C')
        NextColorSet();
    else if (Key == 'B')
        BookmarkSelected();
    else if (Key == 'G')
        ToggleGridLines();
    else if (Key == 'N')
        ToggleNibbleMarkers();
    else if (Key == platform::VK_UP)
        List->SetSelTile(std::max(List->GetSelTile() - 1, 0));
    else if (Key == platform::VK_DOWN)
        List->SetSelTile(List->GetSelTile() + 1);
    else if (Key == platform::VK_PRIOR)
        List->ScrollDown();
    else if (Key == platform::VK_NEXT)
        List->ScrollUp();
}

void TEditorForm::KeyDown(uint16_t& Key, platform::TShiftState Shift)
{
    // Handles keys that arrive at the form itself; the list passes its own through OnKeyDown.
    HandleKey(Key);
    platform::TForm::KeyDown(Key, Shift);
}

void TEditorForm::CMDialogKey(platform::TMessage& Message)
{
    // Up and Down are taken here to change the selected tile before the base class can treat them
    // as dialog keys; other keys go to the base class.
    if (Message.WParam != platform::VK_UP && Message.WParam != platform::VK_DOWN)
        return platform::TForm::CMDialogKey(Message);
    HandleKey(static_cast<uint16_t>(Message.WParam));
    // Marks the key as handled.
    Message.Result = 1;
}

} // namespace tile_editor
