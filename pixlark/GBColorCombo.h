// TGBColorCombo: a drop-down list of the colour sets of the current colour mode, optionally with
// "Default"; the closed combo shows the chosen set in an embedded TGBColorSetSelector, through
// which the user also picks a colour. Colours come from GBColorController; it owns none of them.
#pragma once

#include <pixlark/ColorController.h>
#include <platform/ui/ComboBox.h>

#include <cstdint>

namespace pixlark {

class TGBColorSetSelector;

// Entry i stands for colour set i of the current mode; with AddDefault the last entry stands for
// "Default". The list holds 1 entry in the Pocket and Game Boy modes (with AddDefault that one is
// "Default"), 4 in Super Game Boy mode and 8 in the two Game Boy Color modes, plus "Default"; it
// is rebuilt at every drop-down. An entry of the open list is four cells of ItemHeight + 3
// pixels, black outlines filled with the set's colours, the rest of the row white (clHighlight
// for the entry under the highlight). After changing the colour mode or colour sets the host
// calls RePaint.
class TGBColorCombo : public platform::TCustomComboBox {
public:
    static const platform::TClassInfo ClassInfo;
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    // Owner-drawn entries of fixed height, nine to a list, and the embedded selector at (1, 1).
    explicit TGBColorCombo(platform::TComponent* AOwner);
    ~TGBColorCombo() override;

    // After stored properties are read: 95 pixels wide, owner-drawn, eight empty entries.
    void Loaded() override;

    // Rebuilds the entries for the current colour mode, keeping the chosen index when it still
    // exists. Nothing changes without a colour controller or for a mode outside the five.
    void FillDropDown();
    // Shows set ItemIndex in the embedded selector, sized (ItemHeight + 3) * 4 x (ItemHeight + 3),
    // and repaints the combo and the selector now.
    void RePaint();

    int32_t GetSelColor() const;
    void SetSelColor(int32_t Value); // the embedded selector's SelColor
    TOnColorSelectEvent GetColorSelect() const;
    void SetColorSelect(const TOnColorSelectEvent& Value); // the embedded selector's OnColorSelect
    const platform::TColor* GetColorSet() const;
    // The embedded selector's Colors (four colours, not owned; nullptr shows none); paints it now.
    void SetColorSet(const platform::TColor* Value);

    // The embedded selector (owned by the combo, its child at (1, 1)).
    TGBColorSetSelector& GetSelector() const { return *Selector; }

    bool AddDefault = false; // a last entry "Default" after the colour sets

protected:
    // Draws the list entries as above. The closed field shows the embedded selector, or for the
    // chosen "Default" entry hides it and writes "Default".
    void DrawItem(int32_t Index, const platform::TRect& Rect, platform::TOwnerDrawState State) override;
    // Takes the focus mark off every request, so that no focus rectangle is drawn; the entry
    // carrying it gets the highlight fill instead.
    void CNDrawItem(platform::TWMDrawItem& Message) override;
    void CNCommand(platform::TMessage& Message) override;
    // The user chose an entry: the selector shows its set, then OnChange, then the selector
    // repaints.
    void Change() override;
    // The list is about to open: FillDropDown, and no OnDropDown.
    void DropDown() override;

private:
    // Set ItemIndex of the current colour table, nullptr when no set is chosen (or there is no
    // controller): the selector is never pointed outside the table.
    const platform::TColor* ChosenSet() const;
    // Whether Index is the "Default" entry.
    bool IsDefaultEntry(int32_t Index);
    void DrawField(int32_t Index, const platform::TRect& Rect);
    void DrawListEntry(int32_t Index, const platform::TRect& Rect);

    TGBColorSetSelector* Selector; // owned child
    bool FocusedItem = false; // the entry being drawn carried the focus mark
};

} // namespace pixlark
