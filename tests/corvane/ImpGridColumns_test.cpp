/*
 * Checks the columns of a string grid: which values a column holds itself, which it takes from its
 * grid, and how a layout travels through streams and files. A column keeps a set of flags for its
 * assigned values; a value without its flag follows the grid, or a fixed default, so the tests
 * watch the flags and the values together. Save and Load pass a layout through memory as bytes,
 * and comparing such bytes also shows that a refused stream changed nothing. Customize supplies
 * the varied layout that the restoring, streaming, file and corpus tests share.
 */
#include <corvane/Impstringgrid.h>
#include <platform/base/ComponentStream.h>
#include <platform/base/Exception.h>
#include <platform/base/Stream.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Screen.h>

#include <ComponentStreamCraft.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace corvane;
using namespace platform;
namespace pt = platform::testing;
using testfiles::Bytes;
using testfiles::TCraft;

namespace {

// Comparing these bytes compares stored values only. A colour assigned but equal to its default
// leaves no trace in them, so tests that care about the flags check GetAssignedValues() as well.
Bytes Save(TImpGridColumns& Columns)
{
    TMemoryStream s;
    Columns.SaveToStream(s);
    return s.GetBytes();
}

void Load(TImpGridColumns& Columns, const Bytes& Stream)
{
    TMemoryStream s;
    s.Write(Stream.data(), static_cast<int32_t>(Stream.size()));
    // Writing leaves the position at the end, so without this the load would find nothing to read.
    s.SetPosition(0);
    Columns.LoadFromStream(s);
}

// The message of the EComponentStreamError that loading raises; "" when it loads.
std::string LoadError(TImpGridColumns& Columns, const Bytes& Stream)
{
    // Only this exception type is turned into text. Another type escapes and fails the test, so a
    // refusal of the wrong kind is noticed too.
    try {
        Load(Columns, Stream);
        return "";
    } catch (const EComponentStreamError& e) {
        return e.what();
    }
}

// A grid on no form and its five columns.
struct TGridColumns {
    TGridColumns() { pt::Headless(); }
    TImpStringgrid Grid{nullptr};
    // Refers to the collection inside Grid, so Grid has to be declared, and thereby constructed,
    // before it.
    TImpGridColumns& Columns = *Grid.GetColumns();
    TImpColumn& Column(int32_t Index) const { return *Columns.GeTImpColumn(Index); }
};

// Gives decimal digits. The texts are only compared with one another, so the base does not matter.
std::string Hex(uint32_t v) { return std::to_string(v); }

// Every kind of value assigned somewhere: what a stream must carry through.
void Customize(TImpGridColumns& Columns)
{
    // Columns 1 to 3 are changed and 0 and 4 stay as they are, so a saved layout holds both plain
    // and customized columns. The collection needs at least four columns.
    TImpColumn& name = *Columns.GeTImpColumn(1);
    name.GetTitle().SetCaption("Name");
    name.GetTitle().SetAlignment(taCenter);
    name.SetWidth(120);
    name.SetButtonStyle(cbsPicklist);
    name.GetPickList()->SetText("Pocket\nColor\nSuper\n");
    // This field has no flag among the assigned values, so restoring, assigning and streaming have
    // to treat it separately.
    name.DropDownRows = 3;
    TImpColumn& size = *Columns.GeTImpColumn(2);
    size.SetAlignment(taRightJustify);
    size.SetColor(clInfoBk);
    size.GetFont().SetStyle(fsBold);
    size.GetFont().SetColor(clNavy);
    size.GetTitle().SetColor(clTeal);
    // The title's font follows the column's until it is assigned, so by now it is already bold and
    // navy; this line adds a height and makes it the title's own. Done before the column's font
    // was changed, it would have missed both.
    size.GetTitle().GetFont().SetHeight(-14);
    size.SetImeMode(imHira);
    size.SetImeName("kana");
    TImpColumn& path = *Columns.GeTImpColumn(3);
    path.SetButtonStyle(cbsEllipsis);
    path.SetReadOnly(true);
}

// Takes each value through the same steps: move the grid, write back what the column reads, write
// an own value, move the grid again, restore. For Width the grid goes to 80; writing 80 back
// assigns nothing; 99 is assigned and survives the grid's change to 50; after restoring, the
// column reads 50. Fonts are left out, since they follow the grid by other rules and have a test
// of their own.
TEST(TImpColumn, EachValueFollowsTheGridUntilAssignedAndTheRuleOfItsWriterDecidesWhatAssigns)
{
    struct TCase {
        const char* Name;
        TImpColumnValue Flag;
        // When false, the writer ignores a value equal to the one being read, so the flag stays
        // clear. When true, the flag is set even though the value reads the same as before.
        bool DefaultAssigns; // rule A: writing the value the column reads assigns it
        std::function<std::string(TImpColumn&)> Read;
        std::function<void(TImpColumn&)> WriteSame; // writes what the column reads
        std::function<void(TImpColumn&)> WriteOwn; // writes a value of its own
        std::function<void(TImpStringgrid&, int)> MoveGrid; // changes the grid's value; null: fixed default
        std::function<bool(TImpColumn&)> Stored;
    };
    // MoveGrid takes 1 before the column has a value of its own and 2 afterwards. The two values
    // differ, so a column that kept the first one would be caught after the restore.
    const TCase cases[] = {
        {"Color", cvColor, true, [](TImpColumn& c) { return Hex(c.GetColor()); },
         [](TImpColumn& c) { c.SetColor(c.GetColor()); }, [](TImpColumn& c) { c.SetColor(clRed); },
         [](TImpStringgrid& g, int n) { g.SetColor(n == 1 ? clYellow : clAqua); },
         [](TImpColumn& c) { return c.IsColorStored(); }},
        {"Width", cvWidth, false, [](TImpColumn& c) { return std::to_string(c.GetWidth()); },
         [](TImpColumn& c) { c.SetWidth(c.GetWidth()); }, [](TImpColumn& c) { c.SetWidth(99); },
         [](TImpStringgrid& g, int n) { g.SetDefaultColWidth(n == 1 ? 80 : 50); },
         [](TImpColumn& c) { return c.IsWidthStored(); }},
        {"Alignment", cvAlignment, true, [](TImpColumn& c) { return std::to_string(c.GetAlignment()); },
         [](TImpColumn& c) { c.SetAlignment(c.GetAlignment()); }, [](TImpColumn& c) { c.SetAlignment(taCenter); },
         nullptr, [](TImpColumn& c) { return c.IsAlignmentStored(); }},
        {"ReadOnly", cvReadOnly, true, [](TImpColumn& c) { return std::to_string(c.GetReadOnly()); },
         [](TImpColumn& c) { c.SetReadOnly(c.GetReadOnly()); }, [](TImpColumn& c) { c.SetReadOnly(true); }, nullptr,
         [](TImpColumn& c) { return c.IsReadOnlyStored(); }},
        {"ImeMode", cvImeMode, false, [](TImpColumn& c) { return std::to_string(c.GetImeMode()); },
         [](TImpColumn& c) { c.SetImeMode(c.GetImeMode()); }, [](TImpColumn& c) { c.SetImeMode(imHira); },
         [](TImpStringgrid& g, int n) { g.ImeMode = n == 1 ? imOpen : imClose; },
         [](TImpColumn& c) { return c.IsImeModeStored(); }},
        {"ImeName", cvImeName, false, [](TImpColumn& c) { return c.GetImeName(); },
         [](TImpColumn& c) { c.SetImeName(c.GetImeName()); }, [](TImpColumn& c) { c.SetImeName("kana"); },
         [](TImpStringgrid& g, int n) { g.ImeName = n == 1 ? "grid-ime" : "other-ime"; },
         [](TImpColumn& c) { return c.IsImeNameStored(); }},
        {"Title.Color", cvTitleColor, true, [](TImpColumn& c) { return Hex(c.GetTitle().GetColor()); },
         [](TImpColumn& c) { c.GetTitle().SetColor(c.GetTitle().GetColor()); },
         [](TImpColumn& c) { c.GetTitle().SetColor(clNavy); },
         [](TImpStringgrid& g, int n) { g.SetFixedColor(n == 1 ? clTeal : clOlive); },
         [](TImpColumn& c) { return c.GetTitle().IsColorStored(); }},
        {"Title.Alignment", cvTitleAlignment, true,
         [](TImpColumn& c) { return std::to_string(c.GetTitle().GetAlignment()); },
         [](TImpColumn& c) { c.GetTitle().SetAlignment(c.GetTitle().GetAlignment()); },
         [](TImpColumn& c) { c.GetTitle().SetAlignment(taRightJustify); }, nullptr,
         [](TImpColumn& c) { return c.GetTitle().IsAlignmentStored(); }},
        {"Title.Caption", cvTitleCaption, true, [](TImpColumn& c) { return c.GetTitle().GetCaption(); },
         [](TImpColumn& c) { c.GetTitle().SetCaption(""); }, [](TImpColumn& c) { c.GetTitle().SetCaption("Name"); },
         nullptr, [](TImpColumn& c) { return c.GetTitle().IsCaptionStored(); }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        TGridColumns s;
        TImpColumn& c = s.Column(2);
        TImpColumn& untouched = s.Column(3); // what an unassigned column reads now
        if (k.MoveGrid) {
            const std::string before = k.Read(c);
            k.MoveGrid(s.Grid, 1);
            EXPECT_NE(k.Read(c), before) << "an unassigned value follows the grid";
        }
        // Runs after the grid has moved, so the value written back is the grid's present one and
        // not the one the column started with.
        k.WriteSame(c);
        EXPECT_EQ(c.GetAssignedValues().Contains(k.Flag), k.DefaultAssigns);
        EXPECT_EQ(k.Read(c), k.Read(untouched));
        // Being assigned is not enough to be stored: the value must also differ from its default
        // at the time of asking.
        EXPECT_FALSE(k.Stored(c)) << "a value equal to its default is not stored";

        k.WriteOwn(c);
        // The whole set is compared, so a writer that sets a second flag along with its own fails
        // here.
        EXPECT_EQ(c.GetAssignedValues(), TImpColumnValues{k.Flag});
        EXPECT_TRUE(k.Stored(c));
        const std::string own = k.Read(c);
        EXPECT_NE(own, k.Read(untouched));
        if (k.MoveGrid) {
            k.MoveGrid(s.Grid, 2);
            EXPECT_EQ(k.Read(c), own) << "an assigned value stays";
        }
        c.RestoreDefaults();
        EXPECT_EQ(c.GetAssignedValues(), TImpColumnValues{});
        EXPECT_EQ(k.Read(c), k.Read(untouched));
    }
}

TEST(TImpColumn, WithoutAGridTheDefaultsAreTheSystemsColoursAndSixtyFourPixels)
{
    pt::Headless();
    TImpGridColumns gridless(nullptr, TImpColumn::ClassInfo);
    TImpColumn alone(nullptr);
    // Two ways of having no grid: a column in a collection without an owner, and a column without
    // a collection.
    for (TImpColumn* c : {gridless.Add(), &alone}) {
        EXPECT_EQ(c->GetGrid(), nullptr);
        // The same colour as clWindow, which the stream test below assigns to such a column and
        // finds left out as the default.
        EXPECT_EQ(c->GetColor(), 0x80000005u);
        EXPECT_EQ(c->GetWidth(), 64);
        EXPECT_EQ(c->GetTitle().GetColor(), 0x8000000Fu);
        EXPECT_EQ(c->GetAlignment(), taLeftJustify);
        EXPECT_EQ(c->GetImeMode(), imDontCare);
        EXPECT_EQ(c->GetImeName(), Screen->GetDefaultIme());
        EXPECT_EQ(c->DropDownRows, 7u);
        EXPECT_EQ(c->GetButtonStyle(), cbsNone);
        // Equal handles stand for equal font attributes other than colour; where colour matters it
        // is compared separately.
        EXPECT_EQ(c->GetFont().GetHandle(), TFont().GetHandle());
        c->SetImeMode(imKata); // the default is the column's own value, so a new one assigns
        EXPECT_TRUE(c->GetAssignedValues().Contains(cvImeMode));
        EXPECT_EQ(c->GetImeMode(), imKata);
    }
    EXPECT_EQ(gridless.GetOwner(), nullptr);
}

TEST(TImpColumn, ANewColumnOfAGridReadsTheGridsValues)
{
    TGridColumns s;
    s.Grid.SetColor(clYellow);
    s.Grid.SetDefaultColWidth(77);
    s.Grid.SetFixedColor(clTeal);
    s.Grid.GetFont().SetName("Arial");
    // Added only after the grid was changed, so the values must be picked up when the column is
    // made, not through a later notice from the grid.
    TImpColumn& c = *s.Columns.Add();
    EXPECT_EQ(c.GetGrid(), &s.Grid);
    EXPECT_EQ(c.GetColor(), clYellow);
    EXPECT_EQ(c.GetWidth(), 77);
    EXPECT_EQ(c.GetTitle().GetColor(), clTeal);
    EXPECT_EQ(c.GetFont().GetName(), "Arial");
    EXPECT_EQ(c.GetTitle().GetFont().GetName(), "Arial");
    EXPECT_EQ(c.GetAssignedValues(), TImpColumnValues{}) << "taking the grid's font assigns nothing";
    // The owners lead from the title through the column and the collection to the grid.
    EXPECT_EQ(s.Columns.GetOwner(), &s.Grid);
    EXPECT_EQ(c.GetOwner(), &s.Columns);
    EXPECT_EQ(c.GetTitle().GetOwner(), &c);
}

// An unassigned font is renewed when the grid's font gets another face or size, and then it is
// taken whole. Red alone is not taken; once the height becomes -20, the height and the red arrive
// together. The title stands in the same relation to its column, except that a change of colour
// alone does reach it.
TEST(TImpColumn, FontsFollowTheGridsFaceButAColourChangeAloneOnlyReachesTheTitle)
{
    TGridColumns s;
    TImpColumn& c = s.Column(1);
    const TColor before = c.GetFont().GetColor();
    s.Grid.GetFont().SetColor(clRed);
    EXPECT_EQ(c.GetFont().GetColor(), before) << "the same face in another colour is not taken";
    EXPECT_EQ(c.GetTitle().GetFont().GetColor(), before) << "the title follows the column's font";
    s.Grid.GetFont().SetHeight(-20);
    EXPECT_EQ(c.GetFont().GetHeight(), -20);
    EXPECT_EQ(c.GetFont().GetColor(), clRed) << "a new face comes whole";
    EXPECT_EQ(c.GetTitle().GetFont().GetColor(), clRed);
    EXPECT_FALSE(c.IsFontStored());

    // Changing the column's font through its reader assigns it; the unassigned title follows.
    c.GetFont().SetColor(clBlue);
    // Only the column's own flag is set: the title's font changes with it but stays unassigned.
    EXPECT_EQ(c.GetAssignedValues(), TImpColumnValues{cvFont});
    EXPECT_TRUE(c.IsFontStored());
    EXPECT_EQ(c.GetTitle().GetFont().GetColor(), clBlue);
    s.Grid.GetFont().SetName("Arial");
    EXPECT_NE(c.GetFont().GetName(), "Arial");
    // An own title font starts from the one followed so far, so it is bold and still blue. That is
    // why blue, not green, is expected after the column's next change.
    c.GetTitle().GetFont().SetStyle(fsBold);
    EXPECT_EQ(c.GetAssignedValues(), (TImpColumnValues{cvFont, cvTitleFont}));
    EXPECT_TRUE(c.GetTitle().IsFontStored());
    c.GetFont().SetColor(clGreen);
    EXPECT_EQ(c.GetTitle().GetFont().GetColor(), clBlue) << "an assigned title font keeps its colour";

    // SetFont copies and assigns even a font equal to the default.
    TImpColumn& other = s.Column(2);
    // The font passed in is the column's own, so this also covers source and target being one
    // object.
    other.SetFont(other.GetFont());
    EXPECT_TRUE(other.GetAssignedValues().Contains(cvFont));
    TFont arial;
    arial.SetName("Arial");
    other.GetTitle().SetFont(arial);
    EXPECT_EQ(other.GetTitle().GetFont().GetName(), "Arial");
    EXPECT_TRUE(other.GetAssignedValues().Contains(cvTitleFont));
}

// Restoring the collection restores each column. Column 1 goes from 120 back to the grid's width
// and loses its caption and list, while its 12 drop-down rows stay, as no flag covers them.
TEST(TImpColumn, RestoreDefaultsReturnsEverythingButDropDownRowsToTheDefaults)
{
    TGridColumns s;
    Customize(s.Columns);
    s.Column(1).DropDownRows = 12;
    TStrings* list = s.Column(1).GetPickList();
    // Makes sure there is a list to lose; otherwise the count of 0 below would prove nothing.
    ASSERT_EQ(list->GetCount(), 3);
    s.Columns.RestoreDefaults();
    for (int32_t i = 0; i < s.Columns.GetCount(); ++i) {
        TImpColumn& c = s.Column(i);
        EXPECT_EQ(c.GetAssignedValues(), TImpColumnValues{}) << i;
        EXPECT_EQ(c.GetButtonStyle(), cbsNone) << i;
        EXPECT_EQ(c.GetTitle().GetCaption(), "") << i;
        EXPECT_EQ(c.GetPickList()->GetCount(), 0) << i;
        EXPECT_EQ(c.GetFont().GetHandle(), s.Grid.GetFont().GetHandle()) << i;
        EXPECT_EQ(c.GetTitle().GetFont().GetHandle(), s.Grid.GetFont().GetHandle()) << i;
        EXPECT_EQ(c.GetWidth(), s.Grid.GetDefaultColWidth()) << i;
        EXPECT_EQ(c.GetColor(), s.Grid.GetColor()) << i;
    }
    EXPECT_EQ(s.Column(1).DropDownRows, 12u);
    EXPECT_EQ(s.Column(2).GetFont().GetStyle(), 0) << "the bold font went with its flag";
}

// Assign first restores the target and then passes each value the source has assigned to the
// target's writer. The writer's own rule still applies, so a value can be assigned in the source
// and not in the target, as the width is here.
TEST(TImpColumn, AssignCopiesWhatTheSourceAssignedThroughTheWriters)
{
    TGridColumns from, to;
    TImpColumn& source = from.Column(1);
    source.SetColor(clRed);
    source.GetFont().SetStyle(fsItalic);
    source.GetTitle().SetCaption("Tile");
    source.GetTitle().SetColor(clNavy);
    source.SetWidth(90); // the target's grid has 90 as its default: it stays unassigned there
    to.Grid.SetDefaultColWidth(90);
    source.SetButtonStyle(cbsPicklist);
    source.GetPickList()->SetText("a\nb\n");
    source.DropDownRows = 4;
    TImpColumn& target = to.Column(2);
    target.SetReadOnly(true); // wiped by the RestoreDefaults that starts an Assign
    target.GetTitle().SetAlignment(taCenter);

    // Copies into the column already at index 2 instead of replacing it, so the reference target
    // stays valid.
    to.Columns.SeTImpColumn(2, source);
    // Width is missing because 90 is the default here. ReadOnly and the title's alignment are
    // missing because the source did not assign them.
    EXPECT_EQ(target.GetAssignedValues(), (TImpColumnValues{cvColor, cvFont, cvTitleColor, cvTitleCaption}));
    EXPECT_EQ(target.GetColor(), clRed);
    EXPECT_EQ(target.GetFont().GetStyle(), fsItalic);
    EXPECT_EQ(target.GetTitle().GetCaption(), "Tile");
    EXPECT_EQ(target.GetTitle().GetColor(), clNavy);
    EXPECT_EQ(target.GetTitle().GetAlignment(), taLeftJustify);
    EXPECT_FALSE(target.GetReadOnly());
    EXPECT_EQ(target.GetWidth(), 90);
    EXPECT_EQ(target.GetButtonStyle(), cbsPicklist);
    EXPECT_EQ(target.GetPickList()->GetText(), "a\nb\n");
    EXPECT_EQ(target.DropDownRows, 4u);
    EXPECT_NE(target.GetPickList(), source.GetPickList()) << "a copy of its own";

    // A source without a pick list gets an empty one made; assigning a column to itself keeps it.
    TImpColumn plain(nullptr);
    target.Assign(plain);
    EXPECT_EQ(target.GetPickList()->GetCount(), 0);
    EXPECT_EQ(target.GetAssignedValues(), TImpColumnValues{});
    // Has to be recognised before the restoring step, which would otherwise wipe the red before it
    // could be copied.
    source.Assign(source);
    EXPECT_EQ(source.GetColor(), clRed);

    TFont font;
    EXPECT_THROW(target.Assign(font), EConvertError);
    // A title accepts another title but not a column, even though a column contains one.
    EXPECT_THROW(target.GetTitle().Assign(source), EConvertError);
}

TEST(TImpGridColumns, IndexesOutsideTheColumnsAndTheState)
{
    TGridColumns s;
    // The nearest indexes on either side of the valid range 0 to 4.
    for (int32_t bad : {-1, 5}) {
        EXPECT_THROW(s.Columns.GeTImpColumn(bad), EListError) << bad;
        EXPECT_THROW(s.Columns.SeTImpColumn(bad, s.Column(0)), EListError) << bad;
    }
    EXPECT_EQ(s.Columns.GetCount(), 5);

    TImpGridColumns loose(nullptr, TImpColumn::ClassInfo);
    EXPECT_EQ(loose.GetState(), csDefault);
    // A collection without a grid is used because it can be empty, whereas a grid's own keeps at
    // least one column.
    loose.SetState(csCustomized);
    EXPECT_EQ(loose.GetState(), csDefault) << "nothing is built for an empty collection";
    loose.Add()->SetColor(clRed);
    loose.Add();
    EXPECT_EQ(loose.GetState(), csCustomized);
    loose.SetState(csCustomized);
    EXPECT_EQ(loose.GetCount(), 2);
    // Asking for the default state deletes the columns, while asking for csCustomized above kept
    // both.
    loose.SetState(csDefault);
    EXPECT_EQ(loose.GetCount(), 0);
}

// ---- Streams ----------------------------------------------------------------------------------

TEST(TImpGridColumns, AStreamHoldsOneWrapperWithTheStoredValuesOfEachColumn)
{
    // The expected bytes are put together by hand, so a change of format or of property order is
    // noticed even if saving and loading still agree with each other.
    pt::Headless();
    TImpGridColumns columns(nullptr, TImpColumn::ClassInfo);
    columns.Add();
    TImpColumn& second = *columns.Add();
    second.SetWidth(80);
    second.SetColor(clWindow); // assigned, but the default: not stored
    second.GetTitle().SetCaption("Name");
    second.SetButtonStyle(cbsPicklist);
    second.GetPickList()->SetText("a\nb\n");
    TCraft expected;
    // The collection writes its count, 2, ahead of the items, so it has no end mark of its own.
    expected.Component("TImpColumnsWrapper").Prop(pkCollection, "Columns").Word(2);
    // The untouched first column still writes an empty pick list and an empty title. Its two end
    // marks close the title and then the item.
    expected.Prop(pkStrings, "PickList").Word(0).Prop(pkClass, "Title").End().End();
    expected.Prop(pkEnumeration, "ButtonStyle").Str("cbsPicklist");
    expected.Prop(pkStrings, "PickList").Word(2).Str("a").Str("b");
    expected.Prop(pkClass, "Title").Prop(pkString, "Caption").Str("Name").End();
    // Closes the second item. The colour is absent because it equals the default, and so are the
    // drop-down rows, which were never changed.
    expected.Prop(pkInteger, "Width").Word(80).End();
    expected.End().End(); // the wrapper's properties, then its children
    EXPECT_EQ(Save(columns), expected.Stream());
}

TEST(TImpGridColumns, WhatIsSavedLoadsBackIntoAnotherGridWithItsAssignedValues)
{
    TGridColumns from, to;
    Customize(from.Columns);
    // A font assigned with the grid's own attributes is stored, and must come back assigned.
    from.Column(4).SetFont(from.Grid.GetFont());
    from.Grid.SetColCount(6);
    // Starts with fewer columns than the layout has, so the load must make the grid grow from 2 to
    // 6.
    to.Grid.SetColCount(2);
    const Bytes saved = Save(from.Columns);

    Load(to.Columns, saved);
    ASSERT_EQ(to.Grid.GetColCount(), 6) << "the grid takes the number of columns";
    ASSERT_EQ(to.Columns.GetCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        TImpColumn& a = from.Column(i);
        TImpColumn& b = to.Column(i);
        EXPECT_EQ(b.GetAssignedValues(), a.GetAssignedValues());
        EXPECT_EQ(b.GetColor(), a.GetColor());
        EXPECT_EQ(b.GetWidth(), a.GetWidth());
        EXPECT_EQ(b.GetAlignment(), a.GetAlignment());
        EXPECT_EQ(b.GetReadOnly(), a.GetReadOnly());
        EXPECT_EQ(b.GetImeMode(), a.GetImeMode());
        EXPECT_EQ(b.GetImeName(), a.GetImeName());
        EXPECT_EQ(b.GetButtonStyle(), a.GetButtonStyle());
        // Not covered by the assigned values compared above, so it needs a check of its own.
        EXPECT_EQ(b.DropDownRows, a.DropDownRows);
        EXPECT_EQ(b.GetPickList()->GetText(), a.GetPickList()->GetText());
        EXPECT_EQ(b.GetFont().GetHandle(), a.GetFont().GetHandle());
        EXPECT_EQ(b.GetFont().GetColor(), a.GetFont().GetColor());
        EXPECT_EQ(b.GetTitle().GetCaption(), a.GetTitle().GetCaption());
        EXPECT_EQ(b.GetTitle().GetAlignment(), a.GetTitle().GetAlignment());
        EXPECT_EQ(b.GetTitle().GetColor(), a.GetTitle().GetColor());
        EXPECT_EQ(b.GetTitle().GetFont().GetHandle(), a.GetTitle().GetFont().GetHandle());
    }
    EXPECT_EQ(Save(to.Columns), saved) << "saved again, the same bytes";

    // The stored rules leave out what equals its default when saved, so it comes back following
    // the grid: an empty caption among them.
    from.Column(0).GetTitle().SetCaption("");
    from.Column(0).SetColor(from.Grid.GetColor());
    // The target still holds six customized columns from the first load, so this also shows that a
    // load replaces what is there and does not merge with it.
    Load(to.Columns, Save(from.Columns));
    EXPECT_EQ(to.Column(0).GetAssignedValues(), TImpColumnValues{});

    // A stream without columns leaves a grid its one column.
    TImpGridColumns none(nullptr, TImpColumn::ClassInfo);
    Load(to.Columns, Save(none));
    EXPECT_EQ(to.Grid.GetColCount(), 1);
    EXPECT_EQ(to.Columns.GetCount(), 1);
    EXPECT_EQ(to.Column(0).GetAssignedValues(), TImpColumnValues{});

    // Columns of the grid's that are not its own leave its column count alone.
    TImpGridColumns aside(&to.Grid, TImpColumn::ClassInfo);
    Load(aside, saved);
    EXPECT_EQ(aside.GetCount(), 6);
    EXPECT_EQ(to.Grid.GetColCount(), 1);
}

TEST(TImpGridColumns, ADamagedOrForeignStreamIsRefusedAndTheColumnsStayAsTheyWere)
{
    TGridColumns s, source;
    Customize(s.Columns);
    // The layout under test has four columns and the valid stream five, so a load that went
    // through, even in part, would show in the count.
    s.Grid.SetColCount(4);
    const Bytes before = Save(s.Columns);
    Customize(source.Columns);
    const Bytes good = Save(source.Columns);
    // A refusal must do three things: begin with the fixed text and an offset, name the fault, and
    // leave columns and grid as they were. rfind with position 0 tests for a beginning, so the ""
    // of a successful load fails it. An empty fault is found in any text, which suits the cuts
    // below, where the complaint depends on the place.
    auto expectRefused = [&](const Bytes& stream, const std::string& fault) {
        const std::string error = LoadError(s.Columns, stream);
        EXPECT_EQ(error.rfind("Cannot load the column layout: Component stream: offset ", 0), 0u) << error;
        EXPECT_NE(error.find(fault), std::string::npos) << error;
        EXPECT_EQ(Save(s.Columns), before);
        EXPECT_EQ(s.Grid.GetColCount(), 4);
    };

    // Cut anywhere, the stream is refused.
    for (size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        expectRefused(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), "");
    }
    // A well-formed stream whose root is another class, so the refusal must come from the class
    // check and not from damage.
    TComponent plain(nullptr);
    TMemoryStream foreign;
    foreign.WriteComponent(plain);
    expectRefused(foreign.GetBytes(), "the stream holds a TComponent, not a TImpColumnsWrapper");

    // Wraps one property in an otherwise valid layout of a single column, so that the property
    // alone can cause the refusal. Item must close what it opens; the three end marks here close
    // the column, the wrapper's properties and its children.
    auto oneColumn = [](const std::function<void(TCraft&)>& Item) {
        TCraft c;
        c.Component("TImpColumnsWrapper").Prop(pkCollection, "Columns").Word(1);
        Item(c);
        c.End().End().End();
        return c.Stream();
    };
    // Four faults in turn: an enumeration name that does not exist, a misspelt property, a known
    // property holding a string where a number belongs, and a misspelt property inside the nested
    // title.
    expectRefused(oneColumn([](TCraft& c) { c.Prop(pkEnumeration, "ButtonStyle").Str("cbsBogus"); }), "cbsBogus");
    expectRefused(oneColumn([](TCraft& c) { c.Prop(pkInteger, "Widht").Word(80); }), "Widht");
    expectRefused(oneColumn([](TCraft& c) { c.Prop(pkString, "Width").Str("80"); }), "Width");
    expectRefused(oneColumn([](TCraft& c) { c.Prop(pkClass, "Title").Prop(pkString, "Capton").Str("x").End(); }),
                  "Capton");
    Bytes version2 = good;
    // Changes a single byte of a stream that loads otherwise, so the complaint about the version
    // can come only from this byte.
    version2[4] = 2;
    expectRefused(version2, "version");
}

// Gives these tests a suite name of their own; the base class supplies the scratch folder Dir and
// PathOf().
class TImpGridColumnsFiles : public testfiles::ScratchTest {};

TEST_F(TImpGridColumnsFiles, SaveToFileAndLoadFromFileNameTheFileThatFailed)
{
    TGridColumns from, to;
    Customize(from.Columns);
    const std::string path = PathOf("layout.columns");
    from.Columns.SaveToFile(path);
    // A file holds the same bytes as a stream, with nothing added around them.
    EXPECT_EQ(testfiles::ReadBytes(path), Save(from.Columns));
    to.Columns.LoadFromFile(path);
    EXPECT_EQ(Save(to.Columns), Save(from.Columns));

    const Bytes before = Save(to.Columns);
    EXPECT_THROW(to.Columns.LoadFromFile(PathOf("missing.columns")), EFOpenError);
    EXPECT_THROW(from.Columns.SaveToFile(PathOf("no-folder/layout.columns")), EFCreateError);
    // Cuts the layout after 40 bytes, so the file opens normally and fails only while it is being
    // read.
    testfiles::WriteBytes(PathOf("damaged.columns"), Bytes(before.begin(), before.begin() + 40));
    // Caught by hand instead of with EXPECT_THROW because the text matters: unlike the message for
    // a stream, it has to name the path.
    try {
        to.Columns.LoadFromFile(PathOf("damaged.columns"));
        ADD_FAILURE() << "a damaged file loaded";
    } catch (const EComponentStreamError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot load the column layout from " + PathOf("damaged.columns") +
                                                  ": Component stream: offset ",
                                              0),
                  0u)
            << e.what();
    }
    // Neither the missing file nor the damaged one may have touched the columns loaded before.
    EXPECT_EQ(Save(to.Columns), before);
}

// A save whose write fails (a full disk) leaves the layout saved before whole, and no new file
// beside it.
TEST_F(TImpGridColumnsFiles, AFailedSaveKeepsTheLayoutSavedBefore)
{
    TGridColumns saved, changed;
    Customize(saved.Columns);
    const std::string path = PathOf("layout.columns");
    saved.Columns.SaveToFile(path);
    const Bytes before = testfiles::ReadBytes(path);
    // The extra column makes the new layout differ from the saved one, so an overwritten file
    // could not pass for the old one.
    changed.Columns.Add();
    {
        // The block limits the fault to this one save; the reading back and the second save below
        // run without it.
        TFileFaultInjection faults(1, ENOSPC);
        EXPECT_THROW(changed.Columns.SaveToFile(path), EWriteError);
        // Shows that the injected fault was really reached, so the error comes from the failed
        // write.
        EXPECT_TRUE(faults.Fired());
    }
    EXPECT_EQ(testfiles::ReadBytes(path), before);
    // Counts the entries in the folder, {} being the end iterator. Only layout.columns may remain,
    // so a partly written file left beside it would fail here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), {}), 1);
    // A failed save must not stand in the way of the next one, which replaces the old layout.
    changed.Columns.SaveToFile(path);
    EXPECT_EQ(testfiles::ReadBytes(path), Save(changed.Columns));
}

// The seed corpus of the fuzz target is what the writer writes, so it is also a golden vector of
// the columns' stream. PIXLARK_UPDATE_CORPUS=1 rewrites it after a deliberate change.
TEST(TImpGridColumns, TheSeedCorpusIsWhatTheWriterWrites)
{
    struct TSeed {
        const char* Name;
        std::function<void(TImpGridColumns&)> Make;
    };
    const TSeed seeds[] = {
        {"default", [](TImpGridColumns&) {}},
        {"customized", Customize},
    };
    const std::filesystem::path dir = std::filesystem::path(PIXLARK_SOURCE_DIR) / "fuzz/corpus/impcolumns";
    for (const TSeed& seed : seeds) {
        // A new grid for each seed, so "default" is five untouched columns and nothing carries
        // over from one seed to the next.
        TGridColumns s;
        seed.Make(s.Columns);
        const Bytes bytes = Save(s.Columns);
        // Any value counts, even an empty one, since only the variable's presence is tested. When
        // it is set, the file is written just before it is read, so the comparison passes; without
        // it, a missing or differing file fails.
        if (std::getenv("PIXLARK_UPDATE_CORPUS")) {
            std::filesystem::create_directories(dir);
            testfiles::WriteBytes(dir / seed.Name, bytes);
        }
        EXPECT_EQ(testfiles::ReadBytes(dir / seed.Name), bytes) << seed.Name;
    }
}

} // namespace
