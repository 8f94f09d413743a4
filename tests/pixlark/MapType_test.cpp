/*
 * Checks that a tile map keeps its cells, its property definitions and their arrays in step while
 * it is resized or edited. Each test builds its own map, and several fill it through Label with
 * numbers that encode their position, change it, then read the arrays back, so a misplaced value
 * tells where it came from. Cells and property data are flat and stored row by row at row * Width
 * + column; initial values are indexed by tile instead.
 */
#include <pixlark/gbconst.h>

#include <gtest/gtest.h>

using namespace pixlark;

namespace {

TGBPropDef Def(int32_t loc, const char* name, uint8_t attr = 0, int32_t extra = 0)
{
    // The braces zero every field first, so a field not assigned below never holds garbage.
    TGBPropDef def{};
    def.Loc = loc;
    def.Attr = attr;
    def.Name.Assign(name);
    def.Extra = extra;
    return def;
}

// Every cell and every property value of (c, r) gets a value naming its place.
void Label(TGBMapType& map)
{
    for (int32_t r = 0; r < map.Height; ++r)
        for (int32_t c = 0; c < map.Width; ++c) {
            int32_t i = r * map.Width + c;
            // Row 1, column 2 gets tile 102. The tile differs in each cell while the width stays
            // at or below 100; the other three fields are the same everywhere.
            map.Cells[i] = TGBMapCell{static_cast<uint16_t>(100 * r + c), 1, 2, 3};
            for (int32_t p = 0; p < map.PropCount; ++p)
                map.GetPropData(p)[i] = static_cast<uint16_t>(1000 * p + 100 * r + c);
        }
}

} // namespace

TEST(TGBMapType, NewMapIsTenByTenOfZeroCells)
{
    TGBMapType map;
    EXPECT_EQ(map.Width, 10);
    EXPECT_EQ(map.Height, 10);
    EXPECT_EQ(map.PropCount, 0);
    EXPECT_EQ(map.TileCount, 0);
    for (int32_t i = 0; i < 100; ++i) {
        EXPECT_EQ(map.Cells[i].Tile, 0);
        EXPECT_EQ(map.Cells[i].Palette, 0);
    }
}

TEST(TGBMapType, SetBoundsKeepsOverlapAndZeroFillsTheRest)
{
    TGBMapType map;
    map.InsertPropDef(0, Def(0, "solid"));
    map.InsertPropDef(1, Def(1, "damage"));
    Label(map);
    // Widening changes the row stride, so a flat copy would be wrong: the cell at row 1, column 0
    // must move from index 10 to index 12. Columns 10 and 11 are new and rows 8 and 9 are dropped.
    map.SetBounds(12, 8, true);
    ASSERT_EQ(map.Width, 12);
    ASSERT_EQ(map.Height, 8);
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t c = 0; c < 12; ++c) {
            const TGBMapCell& cell = map.Cells[r * 12 + c];
            bool kept = c < 10;
            EXPECT_EQ(cell.Tile, kept ? 100 * r + c : 0) << c << "," << r;
            EXPECT_EQ(cell.Flags, kept ? 2 : 0);
            for (int32_t p = 0; p < 2; ++p)
                EXPECT_EQ(map.GetPropData(p)[r * 12 + c], kept ? 1000 * p + 100 * r + c : 0);
        }

    map.SetWidth(3); // keeps contents
    EXPECT_EQ(map.Cells[1 * 3 + 2].Tile, 102);
    map.SetHeight(2);
    EXPECT_EQ(map.Cells[1 * 3 + 2].Tile, 102);
    EXPECT_EQ(map.GetPropData(1)[1 * 3 + 2], 1102);

    map.SetBounds(4, 4, false);
    EXPECT_EQ(map.Cells[0].Tile, 0);
    map.SetBounds(-5, 3, true);
    EXPECT_EQ(map.Width, 0) << "a negative size is empty";
}

TEST(TGBMapType, InsertMovesDefinitionsWithTheirArrays)
{
    TGBMapType map;
    map.SetTileCount(4);
    map.InsertPropDef(0, Def(0, "first", 7, -9));
    map.InsertPropDef(1, Def(1, "second"));
    Label(map);
    // The two marks differ in both value and tile, so swapped or shifted arrays would show up
    // below.
    map.GetPropInitVal(0)[3] = 33;
    map.GetPropInitVal(1)[2] = 22;

    map.InsertPropDef(0, Def(5, "new"));
    ASSERT_EQ(map.PropCount, 3);
    TGBPropDef got{};
    map.GetPropDef(0, got);
    EXPECT_EQ(got.Name.Str(), "new");
    EXPECT_EQ(got.Loc, 5) << "Loc is stored as given";
    map.GetPropDef(1, got);
    EXPECT_EQ(got.Name.Str(), "first");
    EXPECT_EQ(got.Attr, 7);
    EXPECT_EQ(got.Extra, -9);
    for (int32_t i = 0; i < 100; ++i) {
        EXPECT_EQ(map.GetPropData(0)[i], 0);
        // Property 0 was labelled 1000 * 0 + 100 * r + c, which equals the tile number of the same
        // cell.
        EXPECT_EQ(map.GetPropData(1)[i], map.Cells[i].Tile) << "property 0 moved to 1";
        EXPECT_EQ(map.GetPropData(2)[i], 1000 + map.Cells[i].Tile);
    }
    for (int32_t t = 0; t < 4; ++t)
        EXPECT_EQ(map.GetPropInitVal(0)[t], 0);
    EXPECT_EQ(map.GetPropInitVal(1)[3], 33);
    EXPECT_EQ(map.GetPropInitVal(2)[2], 22);
}

TEST(TGBMapType, DefinitionLimitAndIgnoredIndexes)
{
    TGBMapType map;
    for (int32_t i = 0; i < 30; ++i)
        map.InsertPropDef(i, Def(i, "p"));
    // With 30 definitions present, a further insert is ignored both at the end and at the front,
    // where it would have to shift the others.
    map.InsertPropDef(30, Def(30, "31st"));
    map.InsertPropDef(0, Def(0, "31st"));
    EXPECT_EQ(map.PropCount, 30);
    EXPECT_EQ(map.PropData[30], nullptr) << "the spare stays unassigned";

    TGBMapType small;
    small.InsertPropDef(1, Def(0, "gap")); // would leave definition 0 unassigned
    small.InsertPropDef(-1, Def(0, "neg"));
    EXPECT_EQ(small.PropCount, 0);
    small.DeletePropDef(0);
    small.DeletePropDef(-1);
    EXPECT_EQ(small.PropCount, 0);
}

TEST(TGBMapType, DeleteMovesTheRestDown)
{
    TGBMapType map;
    map.SetTileCount(2);
    for (int32_t i = 0; i < 3; ++i)
        map.InsertPropDef(i, Def(i, i == 0 ? "a" : i == 1 ? "b" : "c"));
    Label(map);
    map.DeletePropDef(1);
    ASSERT_EQ(map.PropCount, 2);
    TGBPropDef got{};
    map.GetPropDef(1, got);
    EXPECT_EQ(got.Name.Str(), "c");
    // Index 5 is row 0, column 5, and 2005 is the label of old property 2, so the data moved down
    // with its definition. The vacated last slot must be null in both pointer arrays.
    EXPECT_EQ(map.GetPropData(1)[5], 2005);
    EXPECT_EQ(map.PropData[2], nullptr);
    EXPECT_EQ(map.InitVals[2], nullptr);
}

TEST(TGBMapType, SetTileCountKeepsLeadingInitialValues)
{
    TGBMapType map;
    map.SetTileCount(5);
    map.InsertPropDef(0, Def(0, "a"));
    map.InsertPropDef(1, Def(1, "b"));
    // The + 1 keeps every value above zero, so a kept value can't be mistaken for a zero-filled
    // one: property 1 holds 11 to 15.
    for (int32_t p = 0; p < 2; ++p)
        for (int32_t t = 0; t < 5; ++t)
            map.GetPropInitVal(p)[t] = static_cast<uint16_t>(10 * p + t + 1);
    // Shrinking drops tiles 3 and 4 for good; growing again brings them back as zeros, not as 14
    // and 15.
    map.SetTileCount(3);
    map.SetTileCount(5);
    for (int32_t p = 0; p < 2; ++p)
        for (int32_t t = 0; t < 5; ++t)
            EXPECT_EQ(map.GetPropInitVal(p)[t], t < 3 ? 10 * p + t + 1 : 0) << p << "," << t;

    // Without keeping, the value 2 at tile 1 is lost although the new length still covers that
    // tile.
    map.ResizeInitVal(0, 2, false);
    EXPECT_EQ(map.GetPropInitVal(0)[1], 0);
    map.ResizeInitVal(9, 2, true); // no such property: nothing happens
}

TEST(TGBMapType, SetPropDefLocEditsDeletesOrInserts)
{
    TGBMapType map;
    for (int32_t i = 0; i < 3; ++i)
        map.InsertPropDef(i, Def(i, "old"));
    Label(map);

    // The definition's Loc selects the action. Loc 1 names an existing definition and edits that
    // one, although the index passed is 0.
    map.SetPropDefLoc(0, Def(1, "renamed to a very long name", 4, 44));
    TGBPropDef got{};
    map.GetPropDef(1, got);
    EXPECT_EQ(got.Name.Str(), "renamed to a very lo") << "cut to 20 characters";
    EXPECT_EQ(got.Attr, 4);
    EXPECT_EQ(got.Extra, 44);
    EXPECT_EQ(got.Loc, 1);
    EXPECT_EQ(map.GetPropData(1)[7], 1007) << "data untouched";

    // Loc -1 removes a definition, Loc 99 lies past the end and inserts at the index passed, and
    // Loc -7 leaves the count alone.
    map.SetPropDefLoc(2, Def(-1, ""));
    EXPECT_EQ(map.PropCount, 2);
    map.SetPropDefLoc(0, Def(99, "fresh"));
    EXPECT_EQ(map.PropCount, 3);
    map.GetPropDef(0, got);
    EXPECT_EQ(got.Name.Str(), "fresh");
    map.SetPropDefLoc(0, Def(-7, "bad"));
    EXPECT_EQ(map.PropCount, 3);
}
