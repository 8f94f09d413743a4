#include <examples/tile-editor/EditorForm.h>

#include <examples/tile-editor/PenPanel.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBTileExchanger.h>
#include <pixlark/gbpgrd.h>
#include <pixlark/gbshow.h>
#include <pixlark/gbtlst.h>
#include <platform/base/List.h>
#include <platform/ui/Messages.h>

#include <algorithm>
#include <array>
#include <string>

namespace tile_editor {

using namespace pixlark;

namespace {

constexpr std::array<const char*, 5> ModeNames{"Pocket", "Game Boy", "Game Boy Color", "Super Game Boy",
                                               "Game Boy Color (filtered)"};
constexpr std::array<const char*, 4> SizeNames{"8x8", "8x16", "16x16", "32x32"};

const TSizeChoice& ChoiceFor(TGBTileSize size)
{
    return *std::find_if(SizeChoices.begin(), SizeChoices.end(),
                         [size](const TSizeChoice& c) { return c.Size == size; });
}

} // namespace

TEditorForm::TEditorForm(platform::TComponent* AOwner, platform::TList& ATiles)
    : platform::TForm(AOwner), Tiles(ATiles), Grid(new TGBPixelGrid(this)), List(new TGBTileList(this)),
      Show(new TGBShowCase(this)), Pens(new TPenPanel(this))
{
    for (platform::TControl* view : {static_cast<platform::TControl*>(Grid), static_cast<platform::TControl*>(List),
                                     static_cast<platform::TControl*>(Show), static_cast<platform::TControl*>(Pens)})
        view->SetParent(this);
    Grid->OnPixelClick = [this](int32_t x, int32_t y, platform::TMouseButton b, TGBUpdateMode& u) {
        PixelClicked(x, y, b, u);
    };
    List->OnAfterSelect = [this](platform::TObject*) { ShowSelectedTile(); };
    List->OnKeyDown = [this](platform::TObject*, uint16_t& Key, platform::TShiftState) { HandleKey(Key); };
    LayOut();
}

void TEditorForm::Start()
{
    List->SetTileData(&Tiles);
    List->RefreshList();
    List->SetSelTile(0);
    if (List->CanFocus())
        List->SetFocus();
    UpdateCaption();
}

void TEditorForm::LayOut()
{
    const TSizeChoice& choice = ChoiceFor(TileSize);
    Grid->SetTileSize(TileSize);
    Grid->SetPixelSize(choice.PixelSize);
    List->SetTileSize(TileSize);
    List->SetTileCount(choice.ListRows);
    Show->SetTileSize(TileSize);
    Show->SetTileCount(choice.ShowCopies);
    const TEditorLayout layout = LayoutFor(choice, List->GetScrollBar().GetWidth());
    Grid->SetBounds(layout.Grid.Left, layout.Grid.Top, Grid->GetWidth(), Grid->GetHeight());
    List->SetBounds(layout.List.Left, layout.List.Top, List->GetWidth(), List->GetHeight());
    Show->SetBounds(layout.Show.Left, layout.Show.Top, Show->GetWidth(), Show->GetHeight());
    Pens->SetBounds(layout.Pens.Left, layout.Pens.Top, Pens->GetWidth(), Pens->GetHeight());
    SetClientWidth(layout.ClientSize.X);
    SetClientHeight(layout.ClientSize.Y);
}

TGBTile* TEditorForm::SelectedTile() const
{
    const int32_t n = List->GetSelTile();
    return n >= 0 && n < Tiles.GetCount() ? static_cast<TGBTile*>(Tiles.Get(n)) : nullptr;
}

void TEditorForm::ShowSelectedTile()
{
    TGBTile* tile = SelectedTile();
    Grid->TileData = tile;
    Show->TileData = tile;
    Pens->Tile = tile;
    Grid->Invalidate();
    Show->Invalidate();
    Pens->Invalidate();
}

void TEditorForm::RepaintAll()
{
    List->Paint();
    ShowSelectedTile();
    UpdateCaption();
}

void TEditorForm::UpdateCaption()
{
    SetCaption(std::string("Tile editor - ") + ModeNames[GBColorController->ColorMode] + " - " + SizeNames[TileSize] +
               " tiles");
}

void TEditorForm::PixelClicked(int32_t x, int32_t y, platform::TMouseButton Button, TGBUpdateMode& Update)
{
    TGBTile* tile = SelectedTile();
    if (!tile || Button == platform::mbMiddle)
        return;
    tile->Pixels[y * 32 + x] = Button == platform::mbLeft ? Pens->LeftValue : Pens->RightValue;
    Update = gbumPixel;
    List->PaintTile(List->GetSelTile());
    Show->DrawPixel(x, y);
    PublishSelectedTile();
}

void TEditorForm::PublishSelectedTile()
{
    if (Exchanger && SelectedTile())
        Exchanger->TileToExchange(List->GetSelTile());
}

void TEditorForm::SetColorMode(TGBColorMode Mode)
{
    GBColorController->ColorMode = Mode;
    RepaintAll();
}

void TEditorForm::SetTileSize(TGBTileSize Size)
{
    if (Size == TileSize)
        return;
    // Re-cutting replaces tile records: the views must not hold the old ones meanwhile.
    Grid->TileData = nullptr;
    Show->TileData = nullptr;
    Pens->Tile = nullptr;
    ConvertTileSize(TileSize, Size, Tiles);
    TileSize = Size;
    NextBookmark = 0;
    for (int32_t i = 0; i < TGBTileList::BookmarkCount; ++i)
        List->SetBookmark(i, -1);
    LayOut();
    List->RefreshList();
    Invalidate();
    UpdateCaption();
    if (Exchanger) {
        Exchanger->SetTileSize(Size);
        Exchanger->DimToExchange();
    }
}

void TEditorForm::NextColorSet()
{
    if (TGBTile* tile = SelectedTile()) {
        uint8_t& set = tile->ColorSet[std::clamp(GBColorController->ColorSetSlot, 0, 1)];
        set = static_cast<uint8_t>((set + 1) % 8);
        RepaintAll();
        PublishSelectedTile();
    }
}

void TEditorForm::BookmarkSelected()
{
    List->SetBookmark(NextBookmark, List->GetSelTile());
    NextBookmark = (NextBookmark + 1) % TGBTileList::BookmarkCount;
}

void TEditorForm::HandleKey(uint16_t Key)
{
    if (Key >= '1' && Key <= '5')
        SetColorMode(static_cast<TGBColorMode>(Key - '1'));
    else if (Key == 'S')
        SetTileSize(static_cast<TGBTileSize>((TileSize + 1) % SizeChoices.size()));
    else if (Key == 'C')
        NextColorSet();
    else if (Key == 'B')
        BookmarkSelected();
    else if (Key == 'G')
        Grid->SetGridLines(!Grid->GetGridLines());
    else if (Key == 'N')
        Grid->SetNibbleMarkers(!Grid->GetNibbleMarkers());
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
    HandleKey(Key);
    platform::TForm::KeyDown(Key, Shift);
}

void TEditorForm::CMDialogKey(platform::TMessage& Message)
{
    if (Message.WParam != platform::VK_UP && Message.WParam != platform::VK_DOWN)
        return platform::TForm::CMDialogKey(Message);
    HandleKey(static_cast<uint16_t>(Message.WParam));
    Message.Result = 1;
}

} // namespace tile_editor
