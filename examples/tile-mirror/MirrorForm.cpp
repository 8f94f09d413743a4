/*
 * Shows the tile set received from an exchange in a list, with the selected tile repeated beside
 * it. The exchanger writes into the form's own tiles and reports each change to Applied, which
 * repaints what changed or lays the window out again. The list and the showcase only point at
 * those records, so their pointers must be dropped before the records go.
 */
#include <examples/tile-mirror/MirrorForm.h>

#include <examples/tile-editor/Layout.h>

#include <pixlark/ColorController.h>
#include <pixlark/gbshow.h>
#include <pixlark/gbtlst.h>

#include <algorithm>

namespace tile_mirror {

using namespace pixlark;

TMirrorForm::TMirrorForm(platform::TComponent* AOwner)
    : platform::TForm(AOwner), Exchanger(std::make_unique<TGBTileExchanger>(this, true)), List(new TGBTileList(this)),
      Show(new TGBShowCase(this))
{
    List->SetParent(this);
    Show->SetParent(this);
    List->SetTileData(&Tiles);
    List->OnAfterSelect = [this](platform::TObject*) { ShowSelectedTile(); };
    Exchanger->TileData = &Tiles;
    Exchanger->OnChange = [this](TGBTileExchangerChange chg, int32_t nr) { Applied(chg, nr); };
    LayOut();
    UpdateCaption();
}

// The exchanger goes first, so that no change can arrive during the teardown. The views are then
// detached because the member set frees its tiles before the base class destroys the form's
// components.
TMirrorForm::~TMirrorForm()
{
    Exchanger.reset();
    List->SetTileData(nullptr);
    Show->TileData = nullptr;
}

void TMirrorForm::Follow(const std::string& Name)
{
    // The name is stored before activation because a running publisher's state can arrive at once,
    // and Applied puts the name in the caption.
    ExchangeName = Name;
    Exchanger->SetFileName(Name);
    Exchanger->SetActive(true);
    UpdateCaption();
}

// The exchange may have replaced or freed records and changed the tile size: the views let go
// of what they hold before anything paints.
void TMirrorForm::Applied(TGBTileExchangerChange Chg, int32_t TileNr)
{
    switch (Chg) {
    case GBTETile:
        List->PaintTile(TileNr);
        // The showcase needs repainting only if it shows the changed tile.
        if (TileNr == List->GetSelTile())
            Show->Invalidate();
        break;
    case GBTEPal:
    case GBTEColSets: RepaintAll(); break;
    case GBTETotal:
    case GBTEList:
    case GBTEDim:
        Show->TileData = nullptr;
        // The new tile size must be in place before the list selects and paints again.
        LayOut();
        List->RefreshList(); // re-selects within the new set, which shows the tile
        UpdateCaption();
        break;
    }
}

void TMirrorForm::LayOut()
{
    const TGBTileSize size = Exchanger->GetTileSize();
    // The result is used without a check for the end, so SizeChoices needs an entry for every size
    // the exchanger can report.
    const auto& choice = *std::find_if(tile_editor::SizeChoices.begin(), tile_editor::SizeChoices.end(),
                                       [size](const tile_editor::TSizeChoice& c) { return c.Size == size; });
    // Tile size and count come before the bounds below, which read back the resulting widths and
    // heights.
    List->SetTileSize(size);
    List->SetTileCount(choice.ListRows);
    Show->SetTileSize(size);
    Show->SetTileCount(choice.ShowCopies);
    const int32_t margin = tile_editor::Margin;
    List->SetBounds(margin, margin, List->GetWidth(), List->GetHeight());
    Show->SetBounds(List->GetLeft() + List->GetWidth() + margin, margin, Show->GetWidth(), Show->GetHeight());
    // With a margin of 8, a list 100 wide and a showcase 200 wide, the showcase starts at 116 and
    // the client width is 324.
    SetClientWidth(Show->GetLeft() + Show->GetWidth() + margin);
    SetClientHeight(std::max(List->GetHeight(), Show->GetHeight()) + 2 * margin);
    Invalidate();
}

void TMirrorForm::ShowSelectedTile()
{
    const int32_t n = List->GetSelTile();
    // No selection (-1) or an index past the end leaves the showcase without a tile.
    Show->TileData = n >= 0 && n < Tiles.GetCount() ? static_cast<TGBTile*>(Tiles.Get(n)) : nullptr;
    Show->Invalidate();
}

void TMirrorForm::RepaintAll()
{
    List->Paint();
    Show->Invalidate();
}

void TMirrorForm::UpdateCaption()
{
    // Before Follow is called this reads "Tile mirror - not following - 0 tiles".
    SetCaption("Tile mirror - " + (ExchangeName.empty() ? std::string("not following") : ExchangeName) + " - " +
               std::to_string(Tiles.GetCount()) + " tiles");
}

void TMirrorForm::KeyDown(uint16_t& Key, platform::TShiftState Shift)
{
    if (Key >= '1' && Key <= '5') {
        // Keys '1' to '5' map to colour modes 0 to 4. The key still goes on to the base form
        // afterwards.
        GBColorController->ColorMode = static_cast<TGBColorMode>(Key - '1');
        RepaintAll();
    }
    platform::TForm::KeyDown(Key, Shift);
}

} // namespace tile_mirror
