// TGBCartList: the cartridge picker of a host that manages cartridge images. A framed, scrolling
// list over an optional background picture, one line per TCartInfo with its name and, for Game
// Boy Color cartridges, the colour-cartridge icon; the user picks a line with the mouse or the
// up and down arrow keys. There are no events: the host reads GetSelected when it needs it.
#pragma once

#include <platform/graphics/Bitmap.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/ScrollBar.h>

#include <cstdint>

namespace platform {
class TList;
}

namespace pixlark {

// Geometry, with P = 4 + |font height| the line pitch (15 for the default 8-point font of height
// -11): line i of the screen shows item TopItem + i at y = i * P + TopMargin + 1 of the interior,
// the icon at x = 2 and the name at x = 16; the selected line is a highlight bar from x = 2 to
// the right edge, P - 1 high. The frame is the control's outermost pixels; the interior, composed
// off screen, is copied inside it, left of the vertical scroll bar while that shows (which is
// while the list holds more items than GetItemsOnScreen). Not a tab stop.
class TGBCartList : public platform::TCustomControl {
public:
    static const platform::TClassInfo ClassInfo; // publishes TabStop and taborder
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    // Loads the icon, makes the (hidden) scroll bar and the buffer for the current size.
    explicit TGBCartList(platform::TComponent* AOwner);
    ~TGBCartList() override;

    // After stored properties were read: the style becomes exactly framed and double-click aware,
    // and the buffer and scroll bar follow the control's size.
    void Loaded() override;
    // The buffer and the scroll bar follow every change of size.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    // The cartridges in display order: a list of TCartInfo*, not owned, nullptr for none; it
    // and its items must stay alive while assigned. Storing a list of more than one item sets
    // the scroll bar's range to its indexes; nothing is repainted.
    platform::TList* GetLstCart() const { return LstCart; }
    void SetLstCart(platform::TList* List);

    // The selected item. Setting clamps into 0..count - 1 (so -1 for an empty list), scrolls
    // it into view and paints at once; without a list it does nothing. Changing the list
    // does not re-clamp it.
    int32_t GetSelected() const { return Selected; }
    void SetSelected(int32_t Index);
    // The item on the first line. SetTop clamps into 0..count - 1, moves the scroll bar there
    // and paints at once; it does nothing without a list or for the current value. (SetTop
    // scrolls: it hides TControl::SetTop, so move the control with SetBounds.)
    int32_t GetTopItem() const { return TopItem; }
    void SetTop(int32_t Index);
    // Height div (P - 1): the lines the list counts as on screen (14 for the default font; one
    // line more shows, partly, below them).
    int32_t GetItemsOnScreen() const;

    // Background's change notification: takes its top-left pixel as the margin colour and paints.
    void OnBackgroundChange(platform::TBitmap& Sender);

    // Composes the background and the lines off screen and copies them inside the frame.
    void Paint() override;

    platform::TScrollBar& GetScrollBar() { return *FScrollBar; }

protected:
    // Up and down arrows select the previous and next item; every key is then used up.
    void KeyDown(uint16_t& Key, platform::TShiftState Shift) override;
    // Uses no key, so the form never takes arrow keys (or Tab) away from the list.
    void CNKeyDown(platform::TMessage& Message) override;
    // Any button selects the item of the line under the press; OnMouseDown is not raised.
    void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y) override;
    // The scroll bar's notification: scrolls to the proposed position.
    void ScrollEvent(platform::TObject* Sender, platform::TScrollCode ScrollCode, int32_t& ScrollPos);
    // A new font changes the pitch and so the scroll bar's page step.
    void CMFontChanged(platform::TMessage& Message) override;

private:
    platform::TList* LstCart = nullptr;
    platform::TBitmap FIcon; // 12 x 12, white transparent
    platform::TScrollBar* FScrollBar; // a child owned by the list
    platform::TBitmap FBuffer; // the interior, (Width - 2) x (Height - 2)
    int32_t Selected = 0;
    int32_t TopItem = 0;

public:
    // Vertical offset of the first line in the interior; the list never changes it.
    int32_t TopMargin = 0;
    // Centred, or cropped to its middle, behind the lines; empty for a white list. The host loads
    // or assigns a picture into it, which repaints the list.
    platform::TBitmap Background;

private:
    platform::TColor FBackColor = platform::clWhite; // fills the margins around a small picture

    int32_t Pitch() const;
    void LayOut();
    void PaintBackground(platform::TCanvas& Buffer, int32_t W, int32_t H);
    void PaintLines(platform::TCanvas& Buffer, int32_t W, int32_t H);
    void PaintLine(platform::TCanvas& Buffer, int32_t W, int32_t Item, int32_t Y);
    void PaintFrame(platform::TCanvas& Canvas, int32_t W, int32_t H);
};

} // namespace pixlark
