#include <pixlark/GBColorCombo.h>

#include "TextInk.h"
#include "ViewHarness.h"

#include <pixlark/GBColorSetSelector.h>
#include <platform/ui/Popup.h>

#include <memory>
#include <string>
#include <vector>

using namespace pixlark;
using namespace viewtest;
using platform::TColor;
namespace pt = platform::testing;

namespace {

TColor Sys(TColor c) { return platform::ColorToRGB(c); }

// A colour combo at (10, 20) on the form as a form file leaves it (Loaded has run), with a
// second control that has the focus; OnChange, OnMouseDown and OnColorSelect are recorded.
class ComboTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        Combo = new TGBColorCombo(Form.get());
        Combo->SetParent(Form.get());
        Combo->SetLeft(10);
        Combo->SetTop(20);
        Combo->Loaded();
        Text = std::make_unique<TTextInk>(Combo->GetFont());
        Combo->OnChange = [this](platform::TObject* sender) {
            EXPECT_EQ(sender, Combo);
            // The selector already shows the chosen set when the host hears of the choice.
            Events.push_back("change " + std::to_string(Combo->GetItemIndex()) + " " + SetName(Combo->GetColorSet()));
        };
        Combo->SetColorSelect([this](platform::TObject*, platform::TMouseButton, platform::TShiftState, int32_t clr) {
            Events.push_back("select " + std::to_string(clr));
        });
        Other = new platform::TCustomControl(Form.get());
        Other->SetParent(Form.get());
        Other->SetBounds(200, 150, 40, 20);
        Other->TabStop = true;
        Other->SetFocus();
        pt::PumpUntilIdle();
    }

    // Which set of the current table `colours` points at: "set N", "none" or "elsewhere".
    static std::string SetName(const TColor* colours)
    {
        if (!colours)
            return "none";
        const TColor* table = GBColorController->GetCurColorSets();
        for (int32_t s = 0; s < 8; ++s)
            if (colours == table + s * 4)
                return "set " + std::to_string(s);
        return "elsewhere";
    }

    platform::TPopupWindow& List() { return *Combo->GetDropDownList(); }
    platform::TPoint Button() const { return {Combo->GetButtonRect().Left + 4, 6}; }
    // The middle of entry Index in the open list's client pixels.
    platform::TPoint Entry(int32_t Index) const
    {
        return {85, Index * Combo->GetItemHeight() + Combo->GetItemHeight() / 2};
    }
    void Open()
    {
        pt::Click(*Combo, Button());
        ASSERT_TRUE(Combo->GetDroppedDown());
    }

    // The open list: per entry four outlined cells of ItemHeight + 3 in the set's colours, the
    // rest of the row white or, for the highlighted entry, clHighlight; a "Default" entry is the
    // text on the entry's colours. No focus rectangle anywhere.
    Picture ListPicture(int32_t Hot, bool WithDefault)
    {
        return [this, Hot, WithDefault](int32_t x, int32_t y) {
            const int32_t h = Combo->GetItemHeight(), cell = h + 3, count = Combo->GetItems().GetCount();
            const int32_t index = y / h, top = index * h;
            if (x < 0 || y < 0 || x >= Combo->GetWidth() - 2 || index >= count)
                return pt::PixelAt(List(), x, y); // the list's frame: the platform's
            if (WithDefault && index == count - 1) {
                const bool ink = Text->Ink("Default", x - 4, y - top);
                return index == Hot ? Sys(ink ? platform::clHighlightText : platform::clHighlight)
                                    : Sys(ink ? platform::clWindowText : platform::clWindow);
            }
            if (x >= 4 * cell)
                return index == Hot ? Sys(platform::clHighlight) : TColor{0xFFFFFF};
            const int32_t j = x / cell, dx = x % cell, dy = y - top;
            if (dx == 0 || dx == cell - 1 || dy == 0 || dy == h - 1)
                return TColor{0x000000};
            return GBColorController->GetCurColorSets()[index * 4 + j];
        };
    }

    TGBColorCombo* Combo = nullptr;
    platform::TCustomControl* Other = nullptr;
    std::vector<std::string> Events;
    std::unique_ptr<TTextInk> Text; // in the combo's font, which its entries are drawn in
};

} // namespace

TEST_F(ComboTest, CreatedOwnerDrawnWithTheSelectorInTheFieldAndLoadedWith8Entries)
{
    TGBColorCombo fresh(nullptr);
    EXPECT_EQ(fresh.GetStyle(), platform::csOwnerDrawFixed);
    EXPECT_EQ(fresh.DropDownCount, 9);
    EXPECT_EQ(fresh.ControlStyle, platform::csCaptureMouse | platform::csDoubleClicks | platform::csFixedWidth |
                                      platform::csFixedHeight | platform::csReflector);
    EXPECT_FALSE(fresh.AddDefault);
    EXPECT_EQ(fresh.GetItems().GetCount(), 0);
    TGBColorSetSelector& selector = fresh.GetSelector();
    EXPECT_EQ(selector.GetParent(), &fresh);
    EXPECT_EQ(selector.GetOwner(), &fresh);
    EXPECT_EQ(selector.GetLeft(), 1);
    EXPECT_EQ(selector.GetTop(), 1);
    EXPECT_EQ(fresh.GetColorSet(), nullptr);
    EXPECT_EQ(fresh.GetSelColor(), 0);

    fresh.Loaded();
    EXPECT_EQ(fresh.GetWidth(), 95);
    EXPECT_EQ(fresh.GetItems().GetCount(), 8);
    EXPECT_EQ(fresh.GetStyle(), platform::csOwnerDrawFixed);
}

TEST_F(ComboTest, FillDropDownMakesAnEntryPerColourSetOfTheModeAndKeepsTheChosenOne)
{
    const struct {
        TGBColorMode Mode;
        bool Default;
        int32_t Entries;
    } cases[] = {
        {gbcmPocket, false, 1},      {gbcmPocket, true, 1},      {gbcmGameBoy, false, 1}, {gbcmGameBoy, true, 1},
        {gbcmSGB, false, 4},         {gbcmSGB, true, 5},         {gbcmGBC, false, 8},     {gbcmGBC, true, 9},
        {gbcmGBCFiltered, false, 8}, {gbcmGBCFiltered, true, 9},
    };
    for (const auto& c : cases) {
        Controller->ColorMode = c.Mode;
        Combo->AddDefault = c.Default;
        for (int32_t chosen : {-1, 0, 3, 7}) {
            Combo->SetItemIndex(chosen);
            const int32_t before = Combo->GetItemIndex();
            Combo->FillDropDown();
            EXPECT_EQ(Combo->GetItems().GetCount(), c.Entries) << int(c.Mode) << c.Default;
            EXPECT_EQ(Combo->GetItemIndex(), before < c.Entries ? before : -1) << int(c.Mode) << c.Default << chosen;
            Combo->GetItems().Clear();
            for (int32_t i = 0; i < 8; ++i)
                Combo->GetItems().Add("");
        }
    }
    // A mode outside the five, or no controller: the entries stay as they are.
    Combo->GetItems().Add("");
    Controller->ColorMode = static_cast<TGBColorMode>(5);
    Combo->FillDropDown();
    EXPECT_EQ(Combo->GetItems().GetCount(), 9);
    Controller->ColorMode = gbcmSGB;
    GBColorController = nullptr;
    Combo->FillDropDown();
    EXPECT_EQ(Combo->GetItems().GetCount(), 9);
}

TEST_F(ComboTest, TheOpenListDrawsEachSetAsFourCellsWithTheHighlightBesideThem)
{
    const struct {
        const char* Name;
        TGBColorMode Mode;
        bool Default;
        int32_t ItemHeight;
        int32_t Chosen;
    } cases[] = {
        {"GBC sets", gbcmGBC, false, 16, 2},
        {"GBC sets with Default", gbcmGBC, true, 16, 8},
        {"SGB sets with Default, small cells", gbcmSGB, true, 11, 1},
        {"one Pocket set", gbcmPocket, false, 16, 0},
        {"Pocket with Default only", gbcmPocket, true, 16, 0},
        {"filtered GBC", gbcmGBCFiltered, false, 13, 5},
    };
    for (const auto& c : cases) {
        Controller->ColorMode = c.Mode;
        Combo->AddDefault = c.Default;
        Combo->SetItemHeight(c.ItemHeight);
        Combo->FillDropDown();
        Combo->SetItemIndex(c.Chosen);
        Open();
        ExpectPicture(List(), ListPicture(c.Chosen, c.Default), c.Name);
        // The highlight follows the pointer; the entry it left is drawn plain again.
        const int32_t other = c.Chosen == 0 ? Combo->GetItems().GetCount() - 1 : 0;
        pt::MouseMove(List(), Entry(other));
        ExpectPicture(List(), ListPicture(other, c.Default), std::string(c.Name) + ", hovering");
        pt::Key(*Form, platform::VK_ESCAPE);
        EXPECT_FALSE(Combo->GetDroppedDown()) << c.Name;
    }
}

TEST_F(ComboTest, ChoosingAnEntryByMouseShowsItsSetInTheClosedCombo)
{
    Open();
    EXPECT_EQ(Combo->GetItems().GetCount(), 8);
    pt::Click(List(), Entry(5));
    EXPECT_FALSE(Combo->GetDroppedDown());
    EXPECT_EQ(Combo->GetItemIndex(), 5);
    EXPECT_EQ(Events, (std::vector<std::string>{"change 5 set 5"}));
    pt::PumpUntilIdle();
    TGBColorSetSelector& selector = Combo->GetSelector();
    EXPECT_TRUE(selector.GetVisible());
    for (int32_t j = 0; j < 4; ++j)
        EXPECT_EQ(PixelOf(selector, j * 19 + 15, 15), SetColour(5, j)) << j;

    // A drag from the button to an entry chooses it too.
    Events.clear();
    pt::MouseDown(*Combo, Button());
    pt::MouseMove(List(), Entry(1), platform::ssLeft);
    pt::MouseMove(List(), Entry(3), platform::ssLeft);
    pt::MouseUp(List(), Entry(3));
    EXPECT_EQ(Events, (std::vector<std::string>{"change 3 set 3"}));
}

TEST_F(ComboTest, ChoosingByKeysWhileClosedAndInTheOpenList)
{
    Combo->SetFocus();
    pt::Key(*Form, platform::VK_DOWN); // no entry chosen yet: the first
    pt::Key(*Form, platform::VK_DOWN);
    pt::Key(*Form, platform::VK_END);
    pt::Key(*Form, platform::VK_UP);
    EXPECT_EQ(Events,
              (std::vector<std::string>{"change 0 set 0", "change 1 set 1", "change 7 set 7", "change 6 set 6"}));

    Events.clear();
    pt::Key(*Form, platform::VK_DOWN, platform::ssAlt);
    ASSERT_TRUE(Combo->GetDroppedDown());
    pt::Key(*Form, platform::VK_UP);
    pt::Key(*Form, platform::VK_UP);
    ExpectPicture(List(), ListPicture(4, false), "highlight moved by keys");
    EXPECT_TRUE(Events.empty()); // moving the highlight chooses nothing yet
    pt::Key(*Form, platform::VK_RETURN, 0, '\r');
    EXPECT_FALSE(Combo->GetDroppedDown());
    EXPECT_EQ(Events, (std::vector<std::string>{"change 4 set 4"}));
}

TEST_F(ComboTest, ChoosingDefaultHidesTheSelectorAndWritesDefaultInTheField)
{
    Controller->ColorMode = gbcmSGB;
    Combo->AddDefault = true;
    Open();
    ASSERT_EQ(Combo->GetItems().GetCount(), 5);
    pt::Click(List(), Entry(4));
    pt::PumpUntilIdle();
    EXPECT_EQ(Combo->GetItemIndex(), 4);
    EXPECT_EQ(Events, (std::vector<std::string>{"change 4 set 4"}));
    EXPECT_FALSE(Combo->GetSelector().GetVisible());
    // The focused field: "Default" at x 4 on the highlight, in the field's rectangle.
    const platform::TRect field = Combo->GetFieldRect();
    for (int32_t y = field.Top; y < field.Bottom; ++y)
        for (int32_t x = field.Left; x < field.Right; ++x) {
            const bool ink = Text->Ink("Default", x - 4, y - field.Top);
            ASSERT_EQ(PixelOf(*Combo, x, y), Sys(ink ? platform::clHighlightText : platform::clHighlight))
                << x << ", " << y;
        }
    EXPECT_GT(Text->InkCount("Default"), 0);

    // Back to a colour set: the selector shows again.
    Open();
    pt::Click(List(), Entry(2));
    pt::PumpUntilIdle();
    EXPECT_TRUE(Combo->GetSelector().GetVisible());
    EXPECT_EQ(PixelOf(Combo->GetSelector(), 15, 15), GBColorController->GetCurColorSets()[2 * 4]);
}

TEST_F(ComboTest, RePaintFollowsItemHeightModeAndSetsAndShowsNothingWithoutAChoice)
{
    Combo->SetItemHeight(13);
    Combo->RePaint();
    EXPECT_EQ(Combo->GetSelector().GetWidth(), 64);
    EXPECT_EQ(Combo->GetSelector().GetHeight(), 16);
    EXPECT_EQ(Combo->GetColorSet(), nullptr); // no entry chosen: nothing to show

    Combo->SetItemIndex(3);
    Combo->RePaint();
    EXPECT_EQ(SetName(Combo->GetColorSet()), "set 3");
    EXPECT_EQ(PixelOf(Combo->GetSelector(), 16 + 13, 13), SetColour(3, 1));

    // The host changes the mode and the sets, then calls RePaint.
    Controller->ColorMode = gbcmGBCFiltered;
    Combo->RePaint();
    EXPECT_EQ(SetName(Combo->GetColorSet()), "set 3");
    EXPECT_EQ(PixelOf(Combo->GetSelector(), 16 + 13, 13), TranslateToGBCColor(SetColour(3, 1)));

    // An index the host set beyond the eight sets is never pointed at.
    Combo->GetItems().Add("");
    Combo->SetItemIndex(8);
    Combo->RePaint();
    EXPECT_EQ(Combo->GetColorSet(), nullptr);
    GBColorController = nullptr;
    Combo->SetItemIndex(3);
    Combo->RePaint();
    EXPECT_EQ(Combo->GetColorSet(), nullptr);
}

TEST_F(ComboTest, TheSelectorInTheFieldPicksAColourWithoutOpeningTheList)
{
    Combo->SetItemIndex(1);
    Combo->RePaint();
    pt::Click(Combo->GetSelector(), {45, 8});
    EXPECT_EQ(Events, (std::vector<std::string>{"select 2"}));
    EXPECT_FALSE(Combo->GetDroppedDown());

    // SelColor and the colours pass through to the selector, which paints them at once.
    Combo->SetSelColor(3);
    EXPECT_EQ(Combo->GetSelector().GetSelColor(), 3);
    EXPECT_EQ(Combo->GetSelColor(), 3);
    EXPECT_EQ(PixelOf(Combo->GetSelector(), 3 * 19 + 1, 5), Sys(platform::clHighlight));
    const TColor own[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    Combo->SetColorSet(own);
    EXPECT_EQ(Combo->GetColorSet(), own);
    EXPECT_EQ(PixelOf(Combo->GetSelector(), 19 + 16, 16), 0x00FF00u);
    EXPECT_TRUE(static_cast<bool>(Combo->GetColorSelect()));
}
