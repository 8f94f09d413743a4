/*
 * Places colour-picking controls on a form that the caller supplies, and renders one more, a
 * dropped-down combo, to a picture through RenderScreenExhibits. The colour grid, the set selector
 * and the combos take their picture, colour sets or mode from one static TShared. Shared() builds
 * that state on its first call and points the library's global controller at it, so it has to run
 * before those controls paint. The buttons and the gamma panel need none of it and take their
 * colours directly.
 */
#include <tools/gallery/PickerExhibits.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBCCBitmap.h>
#include <pixlark/GBCCColGrid.h>
#include <pixlark/GBColorCombo.h>
#include <pixlark/GBColorSetSelector.h>
#include <pixlark/GammaPanel.h>
#include <pixlark/gbcbtn.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/Form.h>
#include <tools/gallery/ScreenExhibits.h>

#include <functional>

namespace gallery {

namespace {

// A sunset over the sea in full 8-bit colour: a sky from violet to orange, a sun, and dark
// water below the horizon with the sun's reflection.
void PaintSunset(platform::TBitmap& picture)
{
    // Rows 0 to 9 are sky and rows 10 to 15 are water.
    constexpr int32_t width = 24, height = 16, horizon = 10;
    picture.SetSize(width, height);
    platform::TCanvas& canvas = picture.GetCanvas();
    // The gradients stay within a byte at this size: the last sky row, y = 9, gives (234, 157,
    // 42), and the last water row, y = 15, gives (20, 95, 165). A taller picture needs new
    // factors, or the casts wrap.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // The sun is a disc of radius 3 around (15, 8), cut off by the horizon. In its last
            // row, y = 9, it covers columns 13 to 17, the same columns that the checkered
            // reflection uses below.
            const int32_t dx = x - 15, dy = y - 8;
            platform::TColor colour;
            if (y < horizon && dx * dx + dy * dy <= 9)
                colour = platform::RGB(255, 236, 120);
            else if (y < horizon)
                colour = platform::RGB(static_cast<uint8_t>(90 + 16 * y), static_cast<uint8_t>(40 + 13 * y),
                                       static_cast<uint8_t>(150 - 12 * y));
            else if (x >= 13 && x <= 17 && (x + y) % 2 == 0)
                colour = platform::RGB(230, 160, 70);
            else
                colour = platform::RGB(20, static_cast<uint8_t>(50 + 9 * (y - horizon)),
                                       static_cast<uint8_t>(110 + 11 * (y - horizon)));
            canvas.SetPixels(x, y, colour);
        }
}

// Eight colour sets of the kind a game uses, each from its lightest colour to its darkest.
pixlark::TGBColorSets GameSets()
{
    // Four consecutive values make one set, so the 32 values give eight sets. A value added or
    // dropped in the middle shifts the sets after it.
    return {0xC8F8E0, 0x48C070, 0x207830, 0x102010, 0xB8D8F8, 0x3868D0, 0x183888, 0x081028,
            0xF8E0A0, 0xD0A050, 0x906828, 0x402808, 0xF0F0F8, 0xA0A0B0, 0x505068, 0x101018,
            0xA0F8F8, 0x2080F0, 0x1030A0, 0x080818, 0x98F8C0, 0x30B878, 0x186840, 0x082010,
            0xB0D8F8, 0x6898E0, 0x3858A0, 0x182040, 0xE0E8F8, 0x98B0E8, 0x5868A8, 0x202838};
}

// What the exhibits' controls read; they outlive every exhibit's form.
struct TShared {
    TShared() : Controller(Device.GetCanvas().GetHandle())
    {
        platform::TBitmap sunset;
        PaintSunset(sunset);
        SunsetBitmap.LoadBitmap(sunset);
        Controller.SetCGBSets(GameSets());
        Controller.ColorMode = pixlark::gbcmGBC;
    }
    pixlark::TGBCCBitmap SunsetBitmap;
    // Declared before Controller because members are built in declaration order and Controller's
    // initialiser asks this bitmap for its canvas handle.
    platform::TBitmap Device;
    pixlark::TGBColorController Controller;
};

// The shared state, with its controller installed for the controls about to paint.
TShared& Shared()
{
    static TShared shared;
    // Assigned on each call, not just the first, so a controller installed elsewhere in the
    // meantime is replaced again.
    pixlark::GBColorController = &shared.Controller;
    return shared;
}

// A colour combo as a form file leaves it, in the shared controller's mode, with "Default"
// and entry `chosen`.
pixlark::TGBColorCombo* AddColorCombo(platform::TForm& form, int32_t top, int32_t chosen)
{
    // Called for its side effect: the controller has to be installed before the combo fills its
    // list and paints.
    Shared();
    auto* combo = new pixlark::TGBColorCombo(&form);
    combo->SetParent(&form);
    combo->SetLeft(10);
    combo->SetTop(top);
    // Set before FillDropDown, so that the list gets its "Default" entry. It follows sets 0 to 7
    // and so has index 8.
    combo->AddDefault = true;
    // No form file is read here, so the call that normally ends such a read is made by hand.
    combo->Loaded();
    combo->FillDropDown();
    combo->SetItemIndex(chosen);
    combo->RePaint();
    return combo;
}

} // namespace

void AddColorGrid(platform::TForm& form)
{
    auto* grid = new pixlark::TGBCCColGrid(&form);
    grid->SetParent(&form);
    // One 6-pixel cell for each pixel of the 24 x 16 sunset, 144 x 96 in all; keep it in step with
    // PixelSize and PaintSunset.
    grid->SetBounds(10, 10, 24 * 6, 16 * 6);
    grid->CCBitmap = &Shared().SunsetBitmap;
    grid->PixelSize = 6;
}

void AddColorSetSelector(platform::TForm& form, int32_t selected, bool filter)
{
    auto* selector = new pixlark::TGBColorSetSelector(&form);
    selector->SetParent(&form);
    selector->SetLeft(10);
    selector->SetTop(10);
    selector->Colors = Shared().Controller.GetCurColorSets(); // set 0
    selector->GBCFilter = filter;
    selector->SetSelColor(selected);
}

void AddColorCombos(platform::TForm& form)
{
    AddColorCombo(form, 10, 3)->SetSelColor(1);
    // Entry 8 is "Default", one past the last set. Being the active control gives this combo the
    // focus look that the first one lacks.
    form.SetActiveControl(AddColorCombo(form, 40, 8));
}

void AddColorButtons(platform::TForm& form)
{
    // Red is in the lowest byte and blue in the highest: Wine, 0x101080, has red 128, and Navy,
    // 0x801010, has blue 128.
    static constexpr struct {
        platform::TColor Color;
        const char* Caption;
    } buttons[2][4] = {
        {{0xFFFFFF, "White"}, {0x29EFE0, "Lime"}, {0x40C0F8, "Sand"}, {0xF8D0A0, "Sky"}},
        {{0x000000, "Black"}, {0x103010, "Moss"}, {0x101080, "Wine"}, {0x801010, "Navy"}},
    };
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t i = 0; i < 4; ++i) {
            auto* button = new pixlark::TGBColorButton(&form);
            button->SetParent(&form);
            // Steps of 52 and 30 leave gaps of 4 pixels across and 6 down; the last button, i = 3
            // in row 1, lies at (166, 40).
            button->SetBounds(10 + 52 * i, 10 + 30 * row, 48, 24);
            // No caption colour is given; black or white is left to the button.
            button->Color = buttons[row][i].Color;
            button->Caption = buttons[row][i].Caption;
        }
}

void AddGammaPanel(platform::TForm& form, bool filter)
{
    auto* panel = new pixlark::TGammaPanel(&form);
    panel->SetParent(&form);
    panel->SetLeft(10);
    panel->SetTop(10);
    panel->SetGBCFilter(filter);
    panel->SetFirstColor(platform::RGB(248, 136, 40));
}

void RenderPickerPopupExhibits(const std::string& dir)
{
    static const TScreenExhibit exhibits[] = {
        {"colorcombo-dropped-down", 115, 44,
         [](platform::TForm& form) { form.SetActiveControl(AddColorCombo(form, 10, 5)); },
         [](platform::TForm& form, const std::function<void()>& Snap) {
             // The key is sent to the form's window, so it reaches the combo because Build made
             // that the active control.
             PressKey(form, platform::VK_F1 + 3); // F4
             Snap();
         }},
    };
    RenderScreenExhibits(dir, exhibits);
}

} // namespace gallery
