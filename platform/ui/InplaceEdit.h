// TInplaceEdit: the edit box a grid lays over its current cell. It belongs to the grid that made
// it, loads the cell's text each time it is placed on a cell, and hands the grid the keys that
// move between cells; its text goes into the cell through EN_CHANGE.
#pragma once

#include <platform/ui/Edit.h>

namespace platform {

class TCustomGrid;

class TInplaceEdit : public TCustomEdit {
public:
    // Hidden, without frame, AutoSize or AutoSelect, not a tab stop. Its grid is AOwner when that is a grid
    // (a grid's CreateEditor passes itself); without one it is a plain edit.
    explicit TInplaceEdit(TComponent* AOwner);

    TCustomGrid* GetGrid() const { return Grid; }
    // Moves the editor to Loc (the grid's client pixels), then BoundsChanged.
    void Move(const TRect& Loc);

    // WM_GETDLGCODE also asks for Tab while the grid takes it (goTabs).
    void Dispatch(TMessage& Message) override;

protected:
    friend class TCustomGrid;

    // Loads the current cell's text (the grid's GetEditText) and the grid's edit limit as
    // MaxLength; the grid calls it each time the editor comes onto a cell.
    virtual void UpdateContents();
    // After each move: the formatting rectangle (2, 2, Width - 2, Height), the caret in view.
    virtual void BoundsChanged();
    // Up, Down, Page Up/Down, Enter, Escape, Tab (while the grid takes it), Ctrl+Home/End, and
    // with goAlwaysShowEditor Left at the text's start and Right at its end (nothing selected)
    // go to the grid's KeyDown; the others edit the text.
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    // The grid's CanEditModify.
    bool EditCanModify() override;

private:
    bool IsGridKey(uint16_t Key, TShiftState Shift) const;

    TCustomGrid* Grid;
};

} // namespace platform
