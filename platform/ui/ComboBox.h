// TCustomComboBox / TComboBox: a drop-down list box in the classic sunken look with its drop
// button. The closed field shows the chosen entry; the list drops down in a pop-up below it
// (above it where the screen ends). Entries are drawn by the platform or, owner-drawn, by
// DrawItem through CN_DRAWITEM. Used with the mouse (a press opens, a click or a release over
// an entry chooses it, a drag tracks) and the keyboard (arrows choose while closed, Alt+Down or
// F4 opens, Enter chooses, Escape closes).
#pragma once

#include <platform/base/StringList.h>
#include <platform/ui/OwnerDraw.h>
#include <platform/ui/WinControl.h>

#include <memory>
#include <vector>

namespace platform {

class TPopupWindow;
class TComboList;

// A list of fixed entries drawn by the platform, or drawn by the owner at a fixed item height.
enum TComboBoxStyle : uint8_t { csDropDownList, csOwnerDrawFixed };

// Combo box notifications, in the high word of CN_COMMAND's WParam.
constexpr uint16_t CBN_SELCHANGE = 1; // the user chose another entry
constexpr uint16_t CBN_DROPDOWN = 7; // the list is about to open

class TCustomComboBox : public TWinControl {
public:
    // A 145-pixel drop-down list in clWindow, a tab stop, eight entries to a list.
    explicit TCustomComboBox(TComponent* AOwner);
    // Closes an open list first.
    ~TCustomComboBox() override;

    TComboBoxStyle GetStyle() const { return Style; }
    void SetStyle(TComboBoxStyle Value);
    // The entries. Inserting or deleting keeps the chosen entry chosen (Clear chooses none).
    TStrings& GetItems();
    void SetItems(const TStrings& Value) { GetItems().Assign(Value); }
    // The chosen entry, -1 for none; a value outside 0..Count-1 chooses none. Raises no OnChange.
    int32_t GetItemIndex() const { return ItemIndex; }
    void SetItemIndex(int32_t Value);
    // Pixels of one entry: set for the owner-drawn style (16 at first), the text height plus 2
    // for the other. The combo box is ItemHeight + 6 high.
    int32_t GetItemHeight() const;
    void SetItemHeight(int32_t Value);
    // The most entries the open list shows at once; more scroll.
    int32_t DropDownCount = 8;

    // The canvas DrawItem draws on: during a draw it is the entry's (the field, or the open
    // list), and otherwise the combo box's own area.
    TCanvas& GetCanvas();

    bool GetDroppedDown() const { return Dropped; }
    // Opens (as a press on the button would, calling DropDown) or closes the list unchosen.
    void SetDroppedDown(bool Value);
    // The window the list drops down in, nullptr before it first opened; its client area holds
    // the entries, ItemHeight pixels each, the topmost visible one at the top.
    TPopupWindow* GetDropDownList() const;
    // The rectangle of the closed field, where the chosen entry is drawn (client pixels).
    TRect GetFieldRect() const;
    TRect GetButtonRect() const;

    TNotifyEvent OnChange; // the user chose an entry
    TNotifyEvent OnDropDown; // the list is opening
    TDrawItemEvent OnDrawItem; // draws an entry when DrawItem is not overridden

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void Dispatch(TMessage& Message) override;

protected:
    // Raised through CN_COMMAND with CBN_SELCHANGE when the user chose an entry; raises OnChange.
    virtual void Change();
    // Called through CN_COMMAND with CBN_DROPDOWN just before the list opens (it is laid out
    // from the entries afterwards); raises OnDropDown.
    virtual void DropDown();
    // For the owner-drawn style: draws entry Index in Rect of GetCanvas, whose brush and font the
    // platform has prepared (highlight colours for a selected entry); raises OnDrawItem, else
    // writes the entry's text.
    virtual void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State);
    // The owner-draw request for one entry: prepares the canvas, calls DrawItem (or fills an
    // empty field), then draws a focus rectangle if itemState still carries ODS_FOCUS.
    virtual void CNDrawItem(TWMDrawItem& Message);
    // The combo box's own notifications: CBN_SELCHANGE raises Change, CBN_DROPDOWN DropDown.
    virtual void CNCommand(TMessage& Message);

    void PaintWindow(TCanvas& Canvas) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void WMCancelMode(TMessage& Message) override;
    void CMCancelMode(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void CMVisibleChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;

private:
    friend class TComboList;
    class TItems;

    void OpenList();
    // Closes the list; with Accept the entry under the highlight becomes the chosen one.
    void CloseList(bool Accept);
    // Makes Index the chosen entry as the user's choice: CBN_SELCHANGE when it changed.
    void Choose(int32_t Index);
    void ItemsChanged(int32_t At, int32_t Delta);
    void FitHeight();
    // Measures the entries' height in the font once, so that laying out measures no text.
    void MeasureTextItems();
    // Draws one entry at R (pixels of Surface from Origin, clipped to Clip in Surface pixels).
    void PaintEntry(TSurface* Surface, TPoint Origin, const TRect& Clip, int32_t Index, const TRect& R,
                    TOwnerDrawState State);
    // The platform's part of drawing an entry: colours, the owner's or the default drawing,
    // the focus rectangle.
    void DrawEntry(int32_t Index, const TRect& R, TOwnerDrawState State, bool ByOwner);
    void DefaultDrawItem(int32_t Index, const TRect& R);
    void PaintField(TCanvas& Canvas);

    std::unique_ptr<TItems> Items;
    TComboBoxStyle Style = csDropDownList;
    int32_t ItemIndex = -1;
    int32_t OwnerItemHeight = 16;
    int32_t TextItemHeight = 0;
    TCanvas ItemCanvas;
    int32_t Drawing = 0; // owner-draw requests in progress
    // Each CN_DRAWITEM carries a number that names its record here, so that a message forged
    // from outside names nothing.
    std::vector<std::pair<uint32_t, TDrawItemStruct*>> DrawRequests;
    uint32_t LastDrawRequest = 0;
    TComboList* List = nullptr;
    bool Dropped = false;
    bool Tracking = false; // a press that opened the list is being followed
};

class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

} // namespace platform
