// A form at (100, 50) with a column grid of 5 x 5 cells reading "c,r" at (10, 10) and an edit
// below it that can take the focus: the scene of the grid's and its editor's tests. The grid's
// events are logged as lines.
#pragma once

#include <corvane/Impstringgrid.h>
#include <platform/graphics/Bitmap.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Edit.h>

#include <memory>
#include <string>
#include <vector>

namespace scenes {

using namespace corvane;
using namespace platform;
namespace pt = platform::testing;

using TLog = std::vector<std::string>;

// Text's width in Font, measured apart from any control.
inline int32_t TextWidth(const TFont& Font, const std::string& Text)
{
    TBitmap measure;
    measure.GetCanvas().Font.Assign(Font);
    return measure.GetCanvas().TextWidth(Text);
}

struct TColumnGridScene {
    std::unique_ptr<TForm> Form = pt::CreateForm(420, 260);
    TImpStringgrid* Grid = new TImpStringgrid(Form.get());
    TEdit* Other = new TEdit(Form.get());
    std::vector<std::string> Log;

    explicit TColumnGridScene(TGridOptions Options = goEditing | goTabs)
    {
        Form->SetBounds(100, 50, 420, 260);
        Grid->SetParent(Form.get());
        Grid->SetBounds(10, 10, 400, 200);
        Grid->SetOptions(Grid->GetOptions() | Options);
        Other->SetParent(Form.get());
        Other->SetBounds(10, 220, 100, 21);
        for (int32_t r = 0; r < Grid->GetRowCount(); ++r)
            for (int32_t c = 0; c < Grid->GetColCount(); ++c)
                Grid->SetCell(c, r, std::to_string(c) + "," + std::to_string(r));
        Grid->OnNewRow = [this](TObject* s) { Add(s, "new row", Grid->GetRowCount()); };
        Grid->OnTooMuchrows = [this](TObject* s) { Add(s, "too many rows", Grid->GetRowCount()); };
        Grid->OnElippsisclicked = [this](TObject* s, int32_t c, int32_t r) {
            Add(s, "ellipsis " + std::to_string(c), r);
        };
        Grid->SetFocus();
        pt::PumpUntilIdle();
    }
    // "what N", with "(not the grid)" when another sender raised it.
    void Add(TObject* Sender, const std::string& What, int32_t N)
    {
        Log.push_back(What + " " + std::to_string(N) + (Sender == Grid ? "" : " (not the grid)"));
    }
    TImpColumn& Column(int32_t Index) const { return *Grid->GetColumns()->GeTImpColumn(Index); }
    TImpGridInplaceEdit* Editor() const { return dynamic_cast<TImpGridInplaceEdit*>(Grid->GetInplaceEditor()); }
    bool Editing() const { return Editor() && Editor()->GetVisible(); }
    void Press(uint16_t Key, TShiftState Shift = 0, char Char = 0)
    {
        pt::Key(*Form, Key, Shift, static_cast<uint8_t>(Char));
    }
    // Makes (ACol, ARow) the current cell and starts editing it, as F2 does.
    void EditCell(int32_t ACol, int32_t ARow)
    {
        Grid->SetCol(ACol);
        Grid->SetRow(ARow);
        Grid->SetFocus();
        Press(VK_F1 + 1);
    }
};

} // namespace scenes
