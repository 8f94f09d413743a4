/*
 * Draws and manages a combo whose entries are empty strings: only an entry's index counts, and
 * index i means the four colours at GetCurColorSets() + 4 * i. A choice runs through Change, which
 * points the embedded selector at the set ChosenSet finds, while FillDropDown rebuilds the entries
 * each time the list opens. Drawing runs from CNDrawItem, which notes the focus mark in
 * FocusedItem, to DrawItem, which tells the closed field from a list row by the width of the
 * rectangle. The colour controller may be absent, so it is tested before each use.
 */
#include <pixlark/GBColorCombo.h>

#include <pixlark/GBColorSetSelector.h>

namespace pixlark {

const platform::TClassInfo TGBColorCombo::ClassInfo = platform::MakeClassInfo<TGBColorCombo>(
    "TGBColorCombo", &platform::TWinControl::ClassInfo,
    {
        platform::TPublished<TGBColorCombo>::Boolean("AddDefault", &TGBColorCombo::AddDefault,
                                                     &TGBColorCombo::AddDefault),
        platform::TPublished<TGBColorCombo>::Integer("SelColor", &TGBColorCombo::GetSelColor,
                                                     &TGBColorCombo::SetSelColor),
    });

using platform::TColor;
using platform::TRect;

namespace {

constexpr int32_t SetCount = 8; // colour sets in a table's group 0
constexpr const char* DefaultText = "Default";

// Entries of the list in a colour mode: the sets the mode has, and "Default" where it adds one.
// The mono modes have one set, and with "Default" only that entry.
int32_t EntryCount(TGBColorMode Mode, bool AddDefault)
{
    switch (Mode) {
    case gbcmPocket:
    case gbcmGameBoy: return 1;
    case gbcmSGB: return AddDefault ? 5 : 4;
    default: return AddDefault ? 9 : 8;
    }
}

} // namespace

TGBColorCombo::TGBColorCombo(platform::TComponent* AOwner)
    : platform::TCustomComboBox(AOwner), Selector(new TGBColorSetSelector(this))
{
    ControlStyle = platform::csCaptureMouse | platform::csDoubleClicks | platform::csFixedWidth |
                   platform::csFixedHeight | platform::csReflector;
    SetStyle(platform::csOwnerDrawFixed);
    DropDownCount = 9;
    Selector->SetParent(this);
    Selector->SetLeft(1);
    Selector->SetTop(1);
}

TGBColorCombo::~TGBColorCombo()
{
    // A child and an owned component: it goes while the combo it lies on is still whole.
    delete Selector;
}

void TGBColorCombo::Loaded()
{
    // The inherited call comes first; the width and style set after it replace whatever the stored
    // properties brought.
    platform::TCustomComboBox::Loaded();
    SetWidth(95);
    SetStyle(platform::csOwnerDrawFixed);
    for (int32_t i = 0; i < SetCount; ++i)
        GetItems().Add("");
}

int32_t TGBColorCombo::GetSelColor() const { return Selector->GetSelColor(); }

void TGBColorCombo::SetSelColor(int32_t Value) { Selector->SetSelColor(Value); }

TOnColorSelectEvent TGBColorCombo::GetColorSelect() const { return Selector->OnColorSelect; }

void TGBColorCombo::SetColorSelect(const TOnColorSelectEvent& Value) { Selector->OnColorSelect = Value; }

const TColor* TGBColorCombo::GetColorSet() const { return Selector->Colors; }

void TGBColorCombo::SetColorSet(const TColor* Value)
{
    // Only the pointer is kept, so the four colours must stay alive for as long as the selector
    // shows them.
    Selector->Colors = Value;
    Selector->Paint();
}

void TGBColorCombo::FillDropDown()
{
    // Modes are compared by their order: anything after gbcmGBCFiltered leaves the present entries
    // alone.
    if (!GBColorController || GBColorController->ColorMode > gbcmGBCFiltered)
        return;
    // Read before Clear, because emptying the list loses the selection.
    const int32_t chosen = GetItemIndex();
    const int32_t count = EntryCount(GBColorController->ColorMode, AddDefault);
    GetItems().Clear();
    for (int32_t i = 0; i < count; ++i)
        GetItems().Add("");
    SetItemIndex(chosen);
}

void TGBColorCombo::DropDown() { FillDropDown(); }

const TColor* TGBColorCombo::ChosenSet() const
{
    // Index 8, "Default" in the eight-set modes, fails the SetCount test just as -1 does. A set is
    // four consecutive colours, so index 3 starts at colour 12 of the table.
    const int32_t index = GetItemIndex();
    if (!GBColorController || index < 0 || index >= SetCount)
        return nullptr;
    return GBColorController->GetCurColorSets() + index * 4;
}

// Counts the entries held now, so the answer follows the last rebuild: with nine entries it is
// index 8, and in a mono mode, where "Default" is the sole entry, index 0.
bool TGBColorCombo::IsDefaultEntry(int32_t Index) { return AddDefault && Index == GetItems().GetCount() - 1; }

void TGBColorCombo::Change()
{
    // Set before the inherited call, so that an OnChange handler asking for GetColorSet already
    // gets the new set. The refresh comes last and so also shows what the handler changed.
    Selector->Colors = ChosenSet();
    platform::TCustomComboBox::Change();
    Selector->Refresh();
}

void TGBColorCombo::CNCommand(platform::TMessage& Message)
{
    // The selector paints after the inherited handling, so that its squares end up over anything
    // drawn there.
    platform::TCustomComboBox::CNCommand(Message);
    Selector->Paint();
}

void TGBColorCombo::RePaint()
{
    // Fetched again because a change of mode or table can leave the selector pointing at colours
    // that are no longer current. With an item height of 16 the side is 19 and the selector 76 x
    // 19.
    Selector->Colors = ChosenSet();
    const int32_t side = GetItemHeight() + 3;
    Selector->SetBounds(Selector->GetLeft(), Selector->GetTop(), 4 * side, side);
    Repaint();
    Selector->Refresh();
}

void TGBColorCombo::CNDrawItem(platform::TWMDrawItem& Message)
{
    platform::TDrawItemStruct& item = *Message.DrawItemStruct;
    // The mark has to be read before it is cleared, and both must happen before the inherited
    // call, which works on the same structure.
    FocusedItem = (item.itemState & platform::ODS_FOCUS) != 0;
    item.itemState &= ~platform::ODS_FOCUS;
    platform::TCustomComboBox::CNDrawItem(Message);
}

void TGBColorCombo::DrawItem(int32_t Index, const TRect& Rect, platform::TOwnerDrawState)
{
    // The open list's entries end two pixels short of the combo's width, the field does not.
    if (Rect.Right == GetWidth() - 2)
        DrawListEntry(Index, Rect);
    else
        DrawField(Index, Rect);
}

void TGBColorCombo::DrawField(int32_t Index, const TRect& Rect)
{
    // The selector is a child window lying over the field, so it is hidden or it would cover the
    // text.
    if (IsDefaultEntry(Index)) {
        Selector->Hide();
        GetCanvas().TextRect(Rect, 4, Rect.Top, DefaultText);
        return;
    }
    Selector->Show();
    Selector->Paint();
}

void TGBColorCombo::DrawListEntry(int32_t Index, const TRect& Rect)
{
    if (!GBColorController)
        return;
    platform::TCanvas& canvas = GetCanvas();
    if (IsDefaultEntry(Index)) {
        canvas.TextRect(Rect, 4, Rect.Top, DefaultText);
        return;
    }
    // An entry the host added beyond the eight sets has no colours to show.
    if (Index < 0 || Index >= SetCount)
        return;
    const TColor* set = GBColorController->GetCurColorSets() + Index * 4;
    // An item height of 16 gives cells of 19 pixels: the colours fill x = 0 to 76 of the row, and
    // the last rectangle covers the rest.
    const int32_t cell = GetItemHeight() + 3;
    canvas.Pen = {0x000000};
    for (int32_t j = 0; j < 4; ++j) {
        canvas.Brush = {set[j], platform::bsSolid};
        canvas.Rectangle(Rect.Left + j * cell, Rect.Top, Rect.Left + j * cell + cell, Rect.Bottom);
    }
    const TColor rest = FocusedItem ? platform::clHighlight : platform::clWhite;
    canvas.Pen = {rest};
    canvas.Brush = {rest, platform::bsSolid};
    canvas.Rectangle(Rect.Left + 4 * cell, Rect.Top, Rect.Right, Rect.Bottom);
}

} // namespace pixlark
