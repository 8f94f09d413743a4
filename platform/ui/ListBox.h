// TCustomListBox / TListBox: a column of strings in the classic sunken frame with one of them
// selected, or none. The mouse and the arrow, page, Home and End keys move the selection; a
// vertical scroll bar appears when the items do not fit; LB_SELECTSTRING selects by how an item
// begins.
#pragma once

#include <platform/base/StringList.h>
#include <platform/ui/WinControl.h>

#include <memory>

namespace platform {

class TScrollBar;

// Selects the first item that begins with a text, ignoring case, searching from the item after
// WParam to the end and then from the top (WParam 0xFFFF, 0xFFFFFFFF or beyond the last item:
// from the top). LParam: a TMessagePointer to a std::string or to zero-terminated chars. Result:
// the item selected, or LB_ERR (nothing changes then). Raises no OnClick.
constexpr uint32_t LB_SELECTSTRING = 0x018C;
constexpr intptr_t LB_ERR = -1;

class TCustomListBox : public TWinControl {
public:
    // 121 x 97 pixels, clWindow, a tab stop, with the sunken frame; no items, none selected.
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    // The items; every change shows at once. The selection stays on its item when others are
    // inserted or deleted, and goes when its own item is deleted.
    TStrings& GetItems();
    void SetItems(const TStrings& Value) { GetItems().Assign(Value); }
    // The selected item, -1 for none; a value outside the items selects none. Setting it scrolls
    // the item into view and raises no OnClick.
    int32_t GetItemIndex() const { return ItemIndex; }
    void SetItemIndex(int32_t Value);
    // The height of an item in pixels: the font's line height until set (clamped into 1 .. 255).
    int32_t GetItemHeight() const;
    void SetItemHeight(int32_t Value);
    // On: the height is cut to the frame and a whole number of items.
    bool GetIntegralHeight() const { return IntegralHeight; }
    void SetIntegralHeight(bool Value);
    // The first item shown, kept within 0 .. (items that do not fit).
    int32_t GetTopIndex() const { return TopIndex; }
    void SetTopIndex(int32_t Value);
    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // Draws on the list (client pixels); its font is the list's.
    TCanvas& GetCanvas() { return ControlCanvas(); }

    // The item at P (client pixels): with Existing, -1 where there is none; without, the item
    // nearest to P vertically (-1 only for an empty list).
    int32_t ItemAtPos(TPoint P, bool Existing) const;
    // Where item Index is drawn (client pixels), whether it shows or not.
    TRect ItemRect(int32_t Index) const;
    // The part of the client area the items use: inside the frame, left of the scroll bar.
    TRect GetItemsRect() const;
    // The vertical scroll bar, shown while the items do not fit.
    TScrollBar& GetScrollBar() const { return *ScrollBar; }

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void Dispatch(TMessage& Message) override;

protected:
    // The keys move the selection after KeyDown (and OnKeyDown) has left the key; a move raises
    // OnClick.
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    // A left press focuses the list (unless it was told it has the focus: a WM_SETFOCUS it got
    // without a WM_KILLFOCUS since) and selects the item nearest the pointer, and a drag the item
    // it reaches; beyond the top or bottom each move selects and shows one item more. The
    // release raises OnClick, then the inherited MouseUp raises OnMouseUp.
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    // Three items a notch.
    bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
    void PaintWindow(TCanvas& Canvas) override;
    void WMSize(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;

private:
    class TListBoxStrings;
    void ItemsChanged();
    void ItemInserted(int32_t Index);
    void ItemDeleted(int32_t Index);
    int32_t VisibleItems() const; // whole items that fit, at least 1
    int32_t MaxTopIndex() const;
    void UpdateScrollBar();
    void MakeVisible(int32_t Index);
    // Selects Index (clamped into the items) as the user does.
    void UserSelect(int32_t Index);
    int32_t SelectString(uint32_t Start, const std::string& Text);
    void PaintItem(TCanvas& Canvas, int32_t Index);
    int32_t FrameWidth() const { return BorderStyle == bsSingle ? 2 : 0; }

    std::unique_ptr<TListBoxStrings> Items;
    TScrollBar* ScrollBar = nullptr; // owned as a child
    int32_t ItemIndex = -1;
    int32_t TopIndex = 0;
    int32_t ItemHeight = 0; // 0: the font's line height
    bool IntegralHeight = false;
    TBorderStyle BorderStyle = bsSingle;
    bool Selecting = false; // the left button went down on the list and is held
    bool HasFocus = false; // between WM_SETFOCUS and WM_KILLFOCUS: draws the focus frame
};

class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

} // namespace platform
