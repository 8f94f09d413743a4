// The in-place editor of the column grid and the list it drops down (part of the Impstringgrid
// unit). Per column the editor shows no button, an ellipsis button that makes the grid raise
// OnElippsisclicked, or a drop-down button that opens the column's pick list in a TPopupListbox
// floating below the cell (above it where the screen ends), chosen by mouse or keys.
#pragma once

#include <platform/ui/InplaceEdit.h>
#include <platform/ui/ListBox.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane {

class TImpColumn;
class TImpStringgrid;

enum TEditStyle : uint8_t { esSimple, esEllipsis, esPickList, esDataList };

// The drop-down list. Once it has a window it floats on the desktop and is told it has the focus,
// so a press on it never takes the keyboard from the editor. Typing selects by how an item begins
// (ignoring case): characters typed within SearchTimeout of each other build one search text.
class TPopupListbox : public platform::TCustomListBox {
public:
    static constexpr uint32_t SearchTimeout = 2000; // milliseconds (GetTickCount)
    static constexpr size_t MaxSearchText = 32; // characters beyond are not added

    explicit TPopupListbox(platform::TComponent* AOwner);

    // What the characters typed so far look for.
    const std::string& GetSearchText() const { return SearchText; }

protected:
    // The list box's parameters plus a border, as a topmost tool window (WS_EX_TOOLWINDOW +
    // WS_EX_TOPMOST exactly) that saves the pixels under it (CS_SAVEBITS).
    void CreateParams(platform::TCreateParams& Params) override;
    // Floats the new window on the desktop and gives WM_SETFOCUS to the list's own window
    // procedure, which moves no keyboard focus.
    void CreateWnd() override;
    // Backspace and Escape start a new search; a character from 32 to 255 extends it (after a
    // pause longer than SearchTimeout it starts one), selects the first item beginning with it
    // and is used up.
    void KeyPress(char& Key) override;
    // After the list's own handling (which raises OnMouseUp), the owning editor closes the
    // drop-down, taking the selection when the release lies within the list, whatever the button.
    void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y) override;

private:
    std::string SearchText;
    uint32_t SearchTime = 0; // when the last search character came
};

class TImpGridInplaceEdit : public platform::TInplaceEdit {
public:
    // The editor of AGrid, which owns it (not null); the button as wide as a vertical scroll bar.
    explicit TImpGridInplaceEdit(TImpStringgrid* AGrid);

    TEditStyle GetEditStyle() const { return EditStyle; }
    // A new style shows its button at once; a drop-down style makes the pick list the first
    // time. The editor's ReadOnly becomes the current column's. The same style again does nothing.
    void SetEditStyle(TEditStyle Value);
    int32_t GetButtonWidth() const { return ButtonWidth; }
    // Where the button lies (client pixels) while the style is not esSimple.
    platform::TRect GetButtonRect() const;
    // The list of the drop-down styles, nullptr until one was first used; owned by the editor.
    TPopupListbox* GetPickList() const { return PickList; }
    // The pick list while the style drops one down, else nullptr.
    platform::TWinControl* GetActiveList() const { return ActiveList; }
    bool GetListVisible() const { return ListVisible; }

    // Opens the active list below the editor (above it when it would pass the screen's bottom)
    // with the current column's pick list as OnPicklistDropdown leaves it, nothing selected, at
    // least as wide as the editor and at most DropDownRows items high; the editor keeps the focus.
    void DropDown();
    // Closes the list; with Accept, and when the cell may be changed, the selected item's text
    // (empty for none) becomes the editor's and the cell's.
    void CloseUp(bool Accept);
    // Enter (choose) and Escape (close) while the list is open, Alt+Up/Down to open or choose:
    // Key becomes 0 when it was used.
    void DoDropDownKeys(uint16_t& Key, platform::TShiftState Shift);
    // The first item of the pick list sharing the longest leading run with Text (case-sensitive);
    // -1 when none shares even the first character or there is no item.
    int32_t GetClosestItem(const std::string& Text) const;

    // While the list is open, key messages go to the list (after DoDropDownKeys).
    void WndProc(platform::TMessage& Message) override;
    void Dispatch(platform::TMessage& Message) override;

protected:
    // Takes the style of the current column's ButtonStyle, then loads the cell.
    void UpdateContents() override;
    // The text lies inside (2, 2, Width - 2, Height), left of the button.
    void BoundsChanged() override;
    // The button, then the text beside it.
    void PaintWindow(platform::TCanvas& Canvas) override;
    // Ctrl+Enter on an ellipsis column clicks the button; a data-list column takes no key.
    void KeyDown(uint16_t& Key, platform::TShiftState Shift) override;
    // Nor a character that comes without a key (an input method's, the window system's text input).
    void KeyPress(char& Key) override;
    // A left press on the button opens the list (or closes it, unchosen, when open) and tracks
    // the button; dragging into the open list hands the press to the list; a release on an
    // ellipsis button clicks it.
    void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(platform::TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y) override;
    void WMCancelMode(platform::TMessage& Message) override;
    // Closes the list unchosen, unless the editor itself or its list sent it.
    void CMCancelMode(platform::TMessage& Message) override;
    void WMKillFocus(platform::TMessage& Message) override;
    // A double click on the button does nothing.
    virtual void WMLButtonDblClk(platform::TMessage& Message);
    // Over the button the pointer is the arrow.
    virtual void WMSetCursor(platform::TMessage& Message);

    // The list's OnMouseUp: a left release closes it, choosing when inside its client area.
    void ListMouseUp(platform::TObject* Sender, platform::TMouseButton Button, platform::TShiftState Shift, int32_t X,
                     int32_t Y);
    // Shows the button pressed while (X, Y) lies on it.
    void TrackButton(int32_t X, int32_t Y);
    void StopTracking();

private:
    TImpColumn& CurrentColumn() const;
    bool DropsDown() const { return EditStyle == esPickList || EditStyle == esDataList; }
    void FillList();
    void SizeList();
    void PlaceList();
    // Takes the WM_CHAR a used key-down left queued for this window.
    void DiscardPendingChar();

    TImpStringgrid& ImpGrid;
    int32_t ButtonWidth;
    TPopupListbox* PickList = nullptr;
    platform::TWinControl* ActiveList = nullptr;
    TEditStyle EditStyle = esEllipsis;
    bool ListVisible = false;
    bool Tracking = false; // a press on the button is being followed
    bool Pressed = false; // the button is drawn pressed
};

} // namespace corvane
