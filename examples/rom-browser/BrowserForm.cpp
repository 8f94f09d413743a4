/*
 * Shows the cartridge images of a folder in a list and the bytes of the selected one as tiles in a
 * grid. Selecting a cartridge leads to ShowCart, which loads the image, points the grid at it and
 * resets the scroll bar. Keys, scroll bar and wheel all move through SetOffset, which keeps
 * offset, bar, grid and status line in step. The grid reads straight from the form's Image buffer,
 * so its pointer has to be renewed with each load and dropped before the form's members go.
 */
#include <examples/rom-browser/BrowserForm.h>

#include <examples/rom-browser/Layout.h>
#include <examples/rom-browser/StatusLine.h>

#include <pixlark/GBCartHeader.h>
#include <pixlark/GBCartList.h>
#include <pixlark/ROMGrid.h>
#include <platform/ui/Messages.h>

#include <algorithm>
#include <filesystem>

namespace rom_browser {

namespace {

// What an image without a byte points the grid at: it shows empty tiles.
constexpr uint8_t NoBytes[1] = {};

} // namespace

TBrowserForm::TBrowserForm(platform::TComponent* AOwner, const std::string& AFolder)
    : platform::TForm(AOwner), Folder(AFolder), Files(ListCartImages(AFolder)), List(new pixlark::TGBCartList(this)),
      Grid(new pixlark::TROMGrid(this)), Bar(new platform::TScrollBar(this)), Status(new TStatusLine(this))
{
    for (platform::TControl* view : {static_cast<platform::TControl*>(List), static_cast<platform::TControl*>(Grid),
                                     static_cast<platform::TControl*>(Bar), static_cast<platform::TControl*>(Status)})
        view->SetParent(this);
    Bar->SetKind(platform::sbVertical);
    Bar->TabStop = false;
    const TBrowserLayout layout = LayoutFor(Bar->GetWidth());
    List->SetBoundsRect(layout.List);
    Grid->SetBoundsRect(layout.Grid);
    Bar->SetBoundsRect(layout.Bar);
    Status->SetBoundsRect(layout.Status);
    SetClientWidth(layout.ClientSize.X);
    SetClientHeight(layout.ClientSize.Y);
    SetCaption("ROM browser: " + Folder);

    // The list works on raw pointers whose objects stay owned by Files, so Files has to keep them
    // while the list uses Carts.
    for (const TCartFile& file : Files)
        Carts.Add(file.Info.get());
    List->SetLstCart(&Carts);
    // The list's own procedure is kept so that ListMessage can pass messages on and the destructor
    // can put it back.
    ListProc = List->WindowProc;
    List->WindowProc = [this](platform::TMessage& Message) { ListMessage(Message); };
    Bar->OnScroll = [this](platform::TObject*, platform::TScrollCode Code, int32_t& Position) {
        Scrolled(Code, Position);
    };
    Grid->OnMouseWheel = [this](platform::TObject*, platform::TShiftState, int32_t Delta, platform::TPoint,
                                bool& Handled) {
        Wheel(Delta);
        Handled = true;
    };
}

TBrowserForm::~TBrowserForm()
{
    // The form's base frees the views after this form's members are gone: the views must
    // neither call into this form nor read its cartridges or image by then.
    List->WindowProc = ListProc;
    List->SetLstCart(nullptr);
    Grid->ROMData = nullptr;
}

void TBrowserForm::Start()
{
    // The first image is shown before the list selects it, so Shown is already 0 when ListMessage
    // compares the two and the image is not loaded twice.
    ShowCart(Files.empty() ? -1 : 0);
    List->SetSelected(0);
    if (List->CanFocus())
        List->SetFocus();
}

const std::string& TBrowserForm::GetStatus() const { return Status->GetCaption(); }

void TBrowserForm::KeyDown(uint16_t& Key, platform::TShiftState)
{
    if (HandleKey(Key))
        Key = 0;
}

void TBrowserForm::ListMessage(platform::TMessage& Message)
{
    // The browsing keys are taken before the list sees them, so Home or Page Down moves through
    // the image instead of the list. Keys HandleKey refuses go on to the list.
    if (Message.Msg == platform::WM_KEYDOWN && HandleKey(static_cast<uint16_t>(Message.WParam)))
        return;
    ListProc(Message);
    // Compared after the list has handled the message, so a selection changed by key or mouse is
    // noticed here. ShowCart then sets Shown, and later messages do not load the image again.
    if (List->GetSelected() != Shown && List->GetSelected() >= 0)
        ShowCart(List->GetSelected());
}

bool TBrowserForm::HandleKey(uint16_t Key)
{
    // Held in 64 bits so that a step past either end cannot overflow before SetOffset clamps it.
    const int64_t offset = Grid->ROMOffset;
    switch (Key) {
    case platform::VK_LEFT: SetOffset(offset - TileBytes); break;
    case platform::VK_RIGHT: SetOffset(offset + TileBytes); break;
    case platform::VK_PRIOR: SetOffset(offset - BlockBytes()); break;
    case platform::VK_NEXT: SetOffset(offset + BlockBytes()); break;
    case platform::VK_HOME: SetOffset(0); break;
    case platform::VK_END: SetOffset(LastTileOffset()); break;
    case 'B': NextBlockShape(); break;
    default: return false;
    }
    return true;
}

void TBrowserForm::ShowCart(int32_t Index)
{
    Shown = Index;
    Image.clear();
    Failure.clear();
    if (Index < 0) {
        Failure = "no cartridge images (.gb, .gbc) in " + Folder;
    } else {
        // A failed load becomes text for the status line, and the browser stays usable for the
        // other images.
        try {
            Image = pixlark::LoadGBCartImage(Files[static_cast<size_t>(Index)].Path);
        } catch (const platform::Exception& e) {
            Failure = e.what();
        }
    }
    // An image that cannot be shown leaves the grid without data: it shows its background.
    Grid->ROMData = !Failure.empty() ? nullptr : Image.empty() ? NoBytes : Image.data();
    // Pointer and size are both set after the load, since assigning Image may move its buffer, and
    // before SetOffset repaints the grid.
    Grid->ROMSize = static_cast<int32_t>(Image.size());
    // The bar counts tiles, not bytes, so its last position is the index of the last tile.
    Bar->SetParams(0, 0, static_cast<int32_t>(LastTileOffset() / TileBytes));
    Bar->LargeChange = BlockBytes() / TileBytes;
    SetOffset(0);
}

int64_t TBrowserForm::LastTileOffset() const
{
    // Taking one off the size first keeps an exact multiple from pointing past the end. If
    // TileBytes is 16, 32 bytes give 31 / 16 * 16 = 16, and 33 bytes give 32, the start of a
    // partial tile.
    return Image.empty() ? 0 : static_cast<int64_t>(Image.size() - 1) / TileBytes * TileBytes;
}

int32_t TBrowserForm::BlockBytes() const { return BlockShapes[Shape].Width * BlockShapes[Shape].Height * TileBytes; }

void TBrowserForm::SetOffset(int64_t Offset)
{
    // Clamping first and rounding down after keeps the offset inside the image and on a tile
    // boundary: with 16-byte tiles, 37 becomes 32 and -16 becomes 0.
    Grid->ROMOffset = static_cast<int32_t>(std::clamp<int64_t>(Offset, 0, LastTileOffset()) / TileBytes * TileBytes);
    Bar->SetPosition(Grid->ROMOffset / TileBytes);
    Grid->Repaint();
    ShowStatus();
}

void TBrowserForm::Scrolled(platform::TScrollCode, int32_t& Position)
{
    SetOffset(static_cast<int64_t>(Position) * TileBytes);
    // Handed back so that the bar takes the position SetOffset settled on, not the one it asked
    // for.
    Position = Grid->ROMOffset / TileBytes;
}

void TBrowserForm::Wheel(int32_t Delta)
{
    // Small deltas add up until they make a whole notch, and the remainder is kept. If WheelNotch
    // is 120, three deltas of 50 give 150: one notch is used and 30 stays. Division towards zero
    // makes this work the same way for negative turns.
    WheelRest += Delta;
    const int32_t notches = WheelRest / WheelNotch;
    WheelRest -= notches * WheelNotch;
    // A turn away from the user goes back towards the start, as a page scrolls up.
    SetOffset(Grid->ROMOffset - static_cast<int64_t>(notches) * BlockBytes());
}

void TBrowserForm::NextBlockShape()
{
    Shape = (Shape + 1) % BlockShapes.size();
    Grid->BlockWidth = BlockShapes[Shape].Width;
    Grid->BlockHeight = BlockShapes[Shape].Height;
    // A page of the bar is one block, so it follows the shape, as the Page Up and Page Down steps
    // do through BlockBytes. The offset itself stays where it is.
    Bar->LargeChange = BlockBytes() / TileBytes;
    Grid->Repaint();
    ShowStatus();
}

void TBrowserForm::ShowStatus()
{
    // Tested first because Shown is -1 when the folder has no images, and it indexes Files below.
    if (!Failure.empty()) {
        Status->SetCaption(Failure);
        return;
    }
    const std::string name = std::filesystem::path(Files[static_cast<size_t>(Shown)].Path).filename().string();
    Status->SetCaption(name + ": offset " + std::to_string(Grid->ROMOffset) + " of " + std::to_string(Image.size()) +
                       " bytes, blocks of " + std::to_string(Grid->BlockWidth) + " x " +
                       std::to_string(Grid->BlockHeight) + " tiles");
}

} // namespace rom_browser
