// The ROM browser's window: the cartridge images of a folder in a cartridge list (names from
// their headers, the colour icon for Game Boy Color cartridges), the selected image in a ROM
// grid with a scroll bar, and a status line. Keys, also while the list has the focus:
//   Up/Down          previous/next cartridge (or a click on its line)
//   Left/Right       the grid's start one tile (16 bytes) back/on
//   PageUp/PageDown  one block back/on (the wheel over the grid: one block a notch)
//   Home/End         the first/last tile of the image
//   B                the next block shape: 1 x 1, 1 x 2 (8 x 16 sprites), 2 x 2 (16 x 16 objects)
// The scroll bar moves a tile with its arrows and a block with its page areas.
#pragma once

#include <examples/rom-browser/CartFolder.h>

#include <platform/base/List.h>
#include <platform/ui/Form.h>
#include <platform/ui/ScrollBar.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pixlark {
class TGBCartList;
class TROMGrid;
} // namespace pixlark

namespace rom_browser {

class TStatusLine;

class TBrowserForm : public platform::TForm {
public:
    // Lists the images of Folder (see ListCartImages, which may raise).
    TBrowserForm(platform::TComponent* AOwner, const std::string& Folder);
    ~TBrowserForm() override;

    // Shows the first cartridge and gives the list the focus; the form must be showing.
    void Start();

    pixlark::TGBCartList& GetList() { return *List; }
    pixlark::TROMGrid& GetGrid() { return *Grid; }
    platform::TScrollBar& GetBar() { return *Bar; }
    const std::string& GetStatus() const;

protected:
    // With no control focused the form gets the keys itself.
    void KeyDown(uint16_t& Key, platform::TShiftState Shift) override;

private:
    // The list's window procedure, hooked: the browser's keys first, then the list's own
    // handling, after which a new selection is shown.
    void ListMessage(platform::TMessage& Message);
    // Carries out one of the browser's keys; false for any other key.
    bool HandleKey(uint16_t Key);
    void ShowCart(int32_t Index);
    // Moves the grid's start, kept on a tile of the image, and the scroll bar with it.
    void SetOffset(int64_t Offset);
    void Scrolled(platform::TScrollCode Code, int32_t& Position);
    void Wheel(int32_t Delta);
    void NextBlockShape();
    int32_t BlockBytes() const;
    int64_t LastTileOffset() const;
    void ShowStatus();

    std::string Folder;
    std::vector<TCartFile> Files;
    platform::TList Carts; // the TCartInfo of each file, for the list
    std::vector<uint8_t> Image; // the shown image, read whole
    std::string Failure; // why the selected image is not shown; empty when it is
    int32_t Shown = -1;
    size_t Shape = 0; // index into BlockShapes
    int32_t WheelRest = 0; // wheel turns short of a notch
    std::function<void(platform::TMessage&)> ListProc;
    pixlark::TGBCartList* List;
    pixlark::TROMGrid* Grid;
    platform::TScrollBar* Bar;
    TStatusLine* Status;
};

} // namespace rom_browser
