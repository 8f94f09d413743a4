// How menus look: the bar across the top of a form and the window that drops down with one
// level of a menu, both in the system's menu font (the non-client metrics' lfMenuFont) and in
// the classic three-dimensional look: a raised frame, the highlight colour on the selected
// item, grey embossed text for disabled items, check marks and submenu arrows.
#pragma once

#include <platform/graphics/Canvas.h>
#include <platform/ui/Menus.h>
#include <platform/ui/Popup.h>

#include <vector>

namespace platform {

// Takes the system's menu font (SystemParametersInfoA, SPI_GETNONCLIENTMETRICS) in the menu
// text colour; the platform's default face when the metrics cannot be read.
void GetMenuFont(TFont& Font);

// One top-level item of a bar and where it lies (pixels of the bar, which starts at the top
// left of the form's window).
struct TMenuBarItem {
    TMenuItem* Item;
    TRect Rect;
};
// The bar's height: the SM_CYMENU metric.
int32_t MenuBarHeight();
// The visible items of Root laid out from the left, one line, each its caption's width plus
// padding; those that do not fit in Width are left out.
std::vector<TMenuBarItem> MenuBarLayout(const TMenuItem& Root, int32_t Width);
// The bar in Canvas's pixels from (0, 0), Width wide; Selected (nullptr for none) is drawn
// pressed when Open, raised otherwise.
void PaintMenuBar(TCanvas& Canvas, const TMenuItem& Root, int32_t Width, const TMenuItem* Selected, bool Open);

class TMenuWindow : public TPopupWindow {
public:
    explicit TMenuWindow(TComponent* AOwner);

    // Shows the visible sub-items of Parent (nullptr: none) and sizes the window to fit them;
    // no item is selected.
    void SetMenuItem(TMenuItem* Parent);
    TMenuItem* GetMenuItem() const { return Source; }
    // The selected item, as an index into the parent's sub-items (-1 for none).
    int32_t GetSelected() const { return Selected; }
    void SetSelected(int32_t Index);
    // The sub-item under P (client pixels), -1 for none (a border, a hidden item).
    int32_t ItemAt(TPoint P) const;
    // Where sub-item Index lies (client pixels); empty for a hidden or unknown one.
    TRect GetItemRect(int32_t Index) const;

    // The menu loop sees the input first and takes it all while the menu is open, and it closes
    // its windows itself when it is cancelled.
    bool PreviewInput(TCustomForm&, const TInputEvent&) override { return false; }
    void CancelPreview() override {}

protected:
    void Paint() override;

private:
    void PaintItem(TCanvas& Canvas, int32_t Index);

    TMenuItem* Source = nullptr;
    std::vector<TRect> Rects; // per sub-item of Source
    int32_t Selected = -1;
    int32_t CaptionWidth = 0;
};

} // namespace platform
