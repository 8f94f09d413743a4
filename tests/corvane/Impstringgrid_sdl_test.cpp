// The column grid's drop-down on a real X display (TSdlDisplayTest): a window of its own over
// the form, chosen by the probe's clicks and keys.
#include <corvane/Impstringgrid.h>
#include <platform/sdl/SdlDisplayTest.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/Popup.h>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace platform;

namespace {

// A form at (0, Top) with a column grid whose column 1 drops down five tile-set names, editing
// cell (1, 1) once it shows.
class SdlColumnGrid : public TSdlDisplayTest {
protected:
    void TearDown() override
    {
        Form.reset(); // before the backend stops
        TSdlDisplayTest::TearDown();
    }
    void Show(int32_t Top)
    {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, Top, 360, 150);
        Grid = new TImpStringgrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(10, 10, 340, 130);
        Grid->SetOptions(Grid->GetOptions() | goEditing);
        TImpColumn& names = *Grid->GetColumns()->GeTImpColumn(1);
        names.SetButtonStyle(cbsPicklist);
        names.GetPickList()->SetText("Font\nSprites\nBackground\nWindow\nTitle screen\n");
        Form->Show();
        Grid->SetFocus();
        Grid->SetEditorMode(true);
        Editor = dynamic_cast<TImpGridInplaceEdit*>(Grid->GetInplaceEditor());
        ASSERT_NE(Editor, nullptr);
        const TRect button = Editor->GetButtonRect();
        ButtonMiddle = {button.Left + button.Width() / 2, button.Height() / 2};
        ASSERT_TRUE(PumpUntil([&] {
            return ScreenPixel(*Editor, {button.Left + 2, 2}) == ColorToPixel(clBtnFace);
        })) << "the editor's button never showed";
    }
    // A point on item Index of the open list, right of its text.
    TPoint Item(int32_t Index) const
    {
        const TRect r = Editor->GetPickList()->ItemRect(Index);
        return {r.Right - 4, r.Top + r.Height() / 2};
    }

    std::unique_ptr<TForm> Form;
    TImpStringgrid* Grid = nullptr;
    TImpGridInplaceEdit* Editor = nullptr;
    TPoint ButtonMiddle;
};

TEST_F(SdlColumnGrid, ThePickListDropsDownInAWindowBelowTheCellAndAClickChoosesAnItem)
{
    Show(0);
    ClickOn(*Editor, ButtonMiddle);
    ASSERT_TRUE(PumpUntil([&] { return Editor->GetListVisible(); }));
    TPopupListbox& list = *Editor->GetPickList();
    EXPECT_EQ(list.ClientToScreen({0, 0}), Editor->ClientToScreen({0, Editor->GetHeight()}));
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(list, Item(2)) == ColorToPixel(clWindow); }))
        << "the list never showed on the screen";

    ClickOn(list, Item(2));
    ASSERT_TRUE(PumpUntil([&] { return !Editor->GetListVisible(); }));
    EXPECT_EQ(Grid->GetCell(1, 1), "Background");
    EXPECT_TRUE(Editor->Focused());

    // The keys: Alt+Down opens, Down twice selects the second item, Enter chooses it.
    Probe->MoveTo(Form->ClientToScreen({300, 120}).X, Form->ClientToScreen({300, 120}).Y);
    Probe->TypeChord({"Alt_L", "Down"});
    ASSERT_TRUE(PumpUntil([&] { return Editor->GetListVisible(); }));
    Probe->TypeKey("Down");
    Probe->TypeKey("Down");
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemIndex() == 1; }));
    Probe->TypeKey("Return");
    ASSERT_TRUE(PumpUntil([&] { return !Editor->GetListVisible(); }));
    EXPECT_EQ(Grid->GetCell(1, 1), "Sprites");
}

TEST_F(SdlColumnGrid, NearTheScreensBottomTheListOpensAboveTheCell)
{
    Show(Application->GetBackend().GetScreenRect().Bottom - 110); // the cell is some 60 pixels above the bottom
    ClickOn(*Editor, ButtonMiddle);
    ASSERT_TRUE(PumpUntil([&] { return Editor->GetListVisible(); }));
    TPopupListbox& list = *Editor->GetPickList();
    const TPoint corner = Editor->ClientToScreen({0, 0});
    EXPECT_EQ(list.ClientToScreen({0, list.GetHeight()}), corner) << "its bottom on the cell's top";
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(list, Item(0)) == ColorToPixel(clWindow); }));
    // A press on the form elsewhere closes it without choosing.
    ClickOn(*Form, {300, 60});
    ASSERT_TRUE(PumpUntil([&] { return !Editor->GetListVisible(); }));
    EXPECT_EQ(Grid->GetCell(1, 1), "");
}

} // namespace
