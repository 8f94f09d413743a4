/*
 * Ties a colour combo, a set selector and a gamma panel together so that one colour of one colour
 * set can be edited. State reaches the controls through ShowSet, which reads the global
 * GBColorController; clicks come back through SelectColor and gamma changes through GammaChanged.
 * The panel stores no colour itself: it reports to its owner through OnAssignSet and OnEditColor,
 * and the owner changes the data and calls ShowSet again.
 */
#include <examples/tile-editor/ColorPanel.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBColorCombo.h>
#include <pixlark/GBColorSetSelector.h>
#include <pixlark/GammaPanel.h>
#include <platform/ui/WinControl.h>

namespace tile_editor {

using namespace pixlark;

namespace {

bool ColorsEditable(TGBColorMode Mode) { return Mode == gbcmGBC || Mode == gbcmGBCFiltered || Mode == gbcmSGB; }

// Where colour Index of Set lives in the user's colour sets: an SGB set holds its colours by
// shade, which the palette gives each pixel value.
int32_t UserColorEntry(const TGBColorController& Colors, int32_t Set, int32_t Index)
{
    // Each set takes four entries, so colour 2 of set 3 is entry 14; in the SGB mode, with a
    // palette that gives pixel value 2 the shade 1, it is entry 13.
    return 4 * Set + (Colors.ColorMode == gbcmSGB ? Colors.Palette[Index] : Index);
}

// The colour as the user defined it (untranslated in the filtered mode).
platform::TColor UserColor(const TGBColorController& Colors, int32_t Set, int32_t Index)
{
    switch (Colors.ColorMode) {
    case gbcmGBC:
    case gbcmGBCFiltered: return Colors.CGBSets[UserColorEntry(Colors, Set, Index)];
    case gbcmSGB: return Colors.SGBSets[UserColorEntry(Colors, Set, Index)];
    default: return Colors.GetCurColorSets()[4 * Set + Index];
    }
}

} // namespace

void WriteUserColor(TGBColorController& Colors, int32_t Set, int32_t Index, platform::TColor Color)
{
    if (Colors.ColorMode == gbcmSGB) {
        TGBColorSets sets = Colors.SGBSets;
        sets[UserColorEntry(Colors, Set, Index)] = Color;
        Colors.SetSGBSets(sets);
    } else if (ColorsEditable(Colors.ColorMode)) {
        TGBColorSets sets = Colors.CGBSets;
        sets[UserColorEntry(Colors, Set, Index)] = Color;
        Colors.SetCGBSets(sets);
    }
}

TColorPanel::TColorPanel(platform::TWinControl& Parent)
    : Combo(new TGBColorCombo(&Parent)), Selector(new TGBColorSetSelector(&Parent)), Gamma(new TGammaPanel(&Parent))
{
    Combo->SetParent(&Parent);
    Selector->SetParent(&Parent);
    Gamma->SetParent(&Parent);
    Combo->OnChange = [this](platform::TObject*) {
        if (OnAssignSet && Combo->GetItemIndex() >= 0)
            OnAssignSet(Combo->GetItemIndex());
    };
    // A press on the combo's own squares picks a colour as the selector's does.
    Combo->SetColorSelect(
        [this](platform::TObject*, platform::TMouseButton, platform::TShiftState, int32_t clr) { SelectColor(clr); });
    Selector->OnColorSelect = [this](platform::TObject*, platform::TMouseButton, platform::TShiftState, int32_t clr) {
        SelectColor(clr);
    };
    Gamma->OnChange = [this](platform::TObject*) { GammaChanged(); };
}

TColorPanel::~TColorPanel()
{
    // The callbacks capture this panel, and the controls outlive it because Parent owns them.
    Combo->OnChange = nullptr;
    Combo->SetColorSelect(nullptr);
    Selector->OnColorSelect = nullptr;
    Gamma->OnChange = nullptr;
}

void TColorPanel::SetBounds(const platform::TRect& ComboRect, const platform::TRect& SelectorRect,
                            const platform::TRect& GammaRect)
{
    Combo->SetBounds(ComboRect.Left, ComboRect.Top, ComboRect.Width(), Combo->GetHeight());
    Selector->SetBounds(SelectorRect.Left, SelectorRect.Top, SelectorRect.Width(), SelectorRect.Height());
    Gamma->SetBounds(GammaRect.Left, GammaRect.Top, Gamma->GetWidth(), Gamma->GetHeight());
}

void TColorPanel::ShowSet(int32_t ASet)
{
    Set = ASet;
    const TGBColorMode mode = GBColorController->ColorMode;
    Combo->FillDropDown();
    // Read after the refill: with one entry, set 5 selects item 0; with eight it selects item 5.
    const int32_t entries = Combo->GetItems().GetCount();
    // The Pocket and Game Boy modes show every tile in their one set of shades.
    Combo->SetItemIndex(Set < 0 ? -1 : Set < entries ? Set : 0);
    Combo->RePaint();
    // A pointer into the controller's current sets, not a copy: set 3 starts at entry 12.
    Selector->Colors = Set < 0 ? nullptr : GBColorController->GetCurColorSets() + 4 * Set;
    Selector->GBCFilter = false;
    Selector->SetSelColor(EditedColor);
    Selector->Invalidate();
    Gamma->SetEnabled(Set >= 0 && ColorsEditable(mode));
    if (Gamma->GetGBCFilter() != (mode == gbcmGBCFiltered))
        Gamma->SetGBCFilter(mode == gbcmGBCFiltered);
    // GammaChanged drops notices that come while this is set, so displaying a colour is not taken
    // for an edit.
    Showing = true;
    Gamma->SetFirstColor(Set < 0 ? 0 : UserColor(*GBColorController, Set, EditedColor));
    Showing = false;
}

void TColorPanel::SelectColor(int32_t Index)
{
    // EditedColor is used as an index into the palette and the sets, so it must stay within 0 to
    // 3.
    if (Index < 0 || Index > 3)
        return;
    EditedColor = Index;
    ShowSet(Set);
}

void TColorPanel::GammaChanged()
{
    // A notice that leaves the stored colour as it is ends here; otherwise the form would record
    // an undo step that changes nothing.
    if (Showing || Set < 0 || !ColorsEditable(GBColorController->ColorMode) || !OnEditColor ||
        Gamma->GetFirstColor() == UserColor(*GBColorController, Set, EditedColor))
        return;
    OnEditColor(Set, EditedColor, Gamma->GetFirstColor());
}

} // namespace tile_editor
