/*
 * Undo and redo for a map, kept as a list of steps that hold either single cell and property value
 * changes or snapshots of the whole map before and after. Done counts the steps that are in
 * effect: undo takes the one below it, redo the one at it. Saved is the count at which the map was
 * last saved, or empty once no undo or redo can reach that state. Recording does not touch the
 * map. Cell indices and property numbers in a step fit only the map as it stood then, so steps are
 * applied strictly in order. A tile renumbering must go to both the map and the history, or an
 * undo would bring back old tile numbers.
 */
#include <examples/map-editor/MapHistory.h>

#include <algorithm>
#include <cstring>

namespace map_editor {

using pixlark::TGBMapCell;
using pixlark::TGBMapType;

namespace {

std::vector<uint16_t> Copy(const uint16_t* Values, int32_t Count)
{
    return Count > 0 ? std::vector<uint16_t>(Values, Values + Count) : std::vector<uint16_t>();
}

bool SameCell(const TGBMapCell& a, const TGBMapCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameDef(const pixlark::TGBPropDef& a, const pixlark::TGBPropDef& b)
{
    return a.Attr == b.Attr && a.Extra == b.Extra && a.Name.Str() == b.Name.Str();
}

} // namespace

// The snapshot owns copies of everything. For property p, Values[p] has one entry per cell and
// InitVals[p] one per tile.
TMapSnapshot TMapSnapshot::Take(const TGBMapType& Map)
{
    TMapSnapshot s;
    s.Width = Map.Width;
    s.Height = Map.Height;
    s.TileCount = Map.TileCount;
    const int32_t cells = Map.Width * Map.Height;
    s.Cells.assign(Map.Cells.get(), Map.Cells.get() + cells);
    for (int32_t p = 0; p < Map.PropCount; ++p) {
        s.Defs.push_back(Map.PropDefs[p]);
        s.Values.push_back(Copy(Map.GetPropData(p), cells));
        s.InitVals.push_back(Copy(Map.GetPropInitVal(p), Map.TileCount));
    }
    return s;
}

// The old properties go first, and the size and tile count are set before the saved ones are
// inserted, because the copies below write Width * Height cell values and TileCount initial values
// without checking for room.
void TMapSnapshot::Restore(TGBMapType& Map) const
{
    while (Map.PropCount > 0)
        Map.DeletePropDef(Map.PropCount - 1);
    Map.SetBounds(Width, Height, false);
    std::copy(Cells.begin(), Cells.end(), Map.Cells.get());
    Map.SetTileCount(TileCount);
    for (size_t p = 0; p < Defs.size(); ++p) {
        const auto index = static_cast<int32_t>(p);
        Map.InsertPropDef(index, Defs[p]);
        std::copy(Values[p].begin(), Values[p].end(), Map.GetPropData(index));
        std::copy(InitVals[p].begin(), InitVals[p].end(), Map.GetPropInitVal(index));
    }
}

bool TMapSnapshot::operator==(const TMapSnapshot& o) const
{
    // With both ends given, std::equal also compares the lengths, so lists of different size are
    // unequal and not read past their end.
    return Width == o.Width && Height == o.Height && TileCount == o.TileCount &&
           std::equal(Cells.begin(), Cells.end(), o.Cells.begin(), o.Cells.end(), SameCell) &&
           std::equal(Defs.begin(), Defs.end(), o.Defs.begin(), o.Defs.end(), SameDef) && Values == o.Values &&
           InitVals == o.InitVals;
}

void TMapHistory::Record(TMapStep Step)
{
    // Changes without effect are dropped first, so an edit that changed nothing adds no undo step
    // and leaves the redo steps alone.
    std::erase_if(Step.Cells, [](const TCellChange& c) { return SameCell(c.Before, c.After); });
    std::erase_if(Step.Values, [](const TValueChange& v) { return v.Before == v.After; });
    if (Step.Before && Step.After && *Step.Before == *Step.After)
        Step.Before.reset();
    if (Step.Empty())
        return;
    if (Saved && *Saved > Done)
        Saved.reset(); // the saved state was undone and is now overwritten
    // Cuts off the undone steps. With 5 steps and Done at 3, the last two go and the new step
    // becomes the fourth.
    Steps.resize(Done);
    Steps.push_back(std::move(Step));
    Done = Steps.size();
}

bool TMapHistory::ExtendValue(const TValueChange& Change)
{
    // Only the newest step can grow, and only with nothing left to redo. At the saved position it
    // must not, or the changed map would still count as saved.
    if (Done == 0 || Done != Steps.size() || AtSaved())
        return false;
    TMapStep& last = Steps.back();
    if (last.Before || !last.Cells.empty() || last.Values.size() != 1 || last.Values[0].Prop != Change.Prop ||
        last.Values[0].Index != Change.Index)
        return false;
    // Before stays as it was: typing 1 and then 12 over a 0 leaves one step from 0 to 12.
    last.Values[0].After = Change.After;
    return true;
}

bool TMapHistory::ExtendCells(const std::vector<TCellChange>& Changes)
{
    if (Done == 0 || Done != Steps.size() || AtSaved() || Steps.back().Before || !Steps.back().Values.empty())
        return false;
    std::vector<TCellChange>& cells = Steps.back().Cells;
    for (const TCellChange& change : Changes) {
        const auto held =
            std::find_if(cells.begin(), cells.end(), [&](const TCellChange& c) { return c.Index == change.Index; });
        // A cell already in the step keeps its first Before. Tile 0 to 3, then 3 to 7, becomes 0
        // to 7, and one undo gives back 0.
        if (held != cells.end())
            held->After = change.After;
        else if (!SameCell(change.Before, change.After))
            cells.push_back(change);
    }
    return true;
}

const TMapStep* TMapHistory::Undo(TGBMapType& Map)
{
    if (!CanUndo())
        return nullptr;
    // The result points into Steps, so it holds only until the list is next changed.
    const TMapStep& step = Steps[--Done];
    if (step.Before)
        step.Before->Restore(Map);
    // Backwards, so that if an index occurs twice its earliest Before is written last and stays.
    for (auto c = step.Cells.rbegin(); c != step.Cells.rend(); ++c)
        Map.Cells[c->Index] = c->Before;
    for (auto v = step.Values.rbegin(); v != step.Values.rend(); ++v)
        Map.GetPropData(v->Prop)[v->Index] = v->Before;
    return &step;
}

const TMapStep* TMapHistory::Redo(TGBMapType& Map)
{
    if (!CanRedo())
        return nullptr;
    const TMapStep& step = Steps[Done++];
    if (step.After)
        step.After->Restore(Map);
    for (const TCellChange& c : step.Cells)
        Map.Cells[c.Index] = c.After;
    for (const TValueChange& v : step.Values)
        Map.GetPropData(v.Prop)[v.Index] = v.After;
    return &step;
}

void TMapHistory::Clear()
{
    Steps.clear();
    Done = 0;
    // The map as it stands at this moment counts as saved.
    Saved = 0;
}

void TMapHistory::Renumber(const examples_shared::TTileRenumber& Notice)
{
    const auto renumber = [&](TGBMapCell& cell) { cell.Tile = RenumberedTile(Notice, cell.Tile); };
    // Undone steps are included, and both sides of each, since undo or redo can still write any of
    // them into the map.
    for (TMapStep& step : Steps) {
        for (TCellChange& c : step.Cells) {
            renumber(c.Before);
            renumber(c.After);
        }
        for (std::optional<TMapSnapshot>* side : {&step.Before, &step.After})
            if (*side) {
                std::for_each((*side)->Cells.begin(), (*side)->Cells.end(), renumber);
                for (std::vector<uint16_t>& values : (*side)->InitVals)
                    values = RenumberedInitVals(Notice, values);
                if (!(*side)->InitVals.empty())
                    (*side)->TileCount = static_cast<int32_t>((*side)->InitVals.front().size());
            }
    }
}

// Tile 0 stands in for a deleted tile and for a new number that does not fit 16 bits; both are
// added to Deleted, which is not reset here and may be null.
uint16_t RenumberedTile(const examples_shared::TTileRenumber& Notice, uint16_t Old, int32_t* Deleted)
{
    const std::optional<uint32_t> now = Notice.Apply(Old);
    if (now && *now <= 0xFFFF)
        return static_cast<uint16_t>(*now);
    if (Deleted)
        ++*Deleted;
    return 0;
}

std::vector<uint16_t> RenumberedInitVals(const examples_shared::TTileRenumber& Notice,
                                         const std::vector<uint16_t>& Values)
{
    using examples_shared::TTileRenumberKind;
    const auto count = static_cast<uint32_t>(Values.size());
    uint32_t newCount = count;
    // An insertion beyond the end leaves the count alone. A deletion counts only tiles that exist:
    // with 10 tiles, A = 8 and B = 4, it removes 10 - 8 = 2 and leaves 8.
    if (Notice.Kind == TTileRenumberKind::Insert && Notice.A <= count)
        newCount += Notice.B;
    else if (Notice.Kind == TTileRenumberKind::Delete)
        newCount -= std::min<uint32_t>(uint32_t{Notice.A} + Notice.B, count) - std::min<uint32_t>(Notice.A, count);
    // Starts at zero, which inserted tiles keep. Tile numbers have 16 bits, hence at most 65536
    // entries.
    std::vector<uint16_t> renumbered(std::min<uint32_t>(newCount, 65536), 0);
    for (uint32_t t = 0; t < count; ++t)
        if (const std::optional<uint32_t> now = Notice.Apply(t); now && *now < renumbered.size())
            renumbered[*now] = Values[t];
    return renumbered;
}

void RenumberMap(const examples_shared::TTileRenumber& Notice, TGBMapType& Map, int32_t* Deleted)
{
    for (int32_t i = 0; i < Map.Width * Map.Height; ++i)
        Map.Cells[i].Tile = RenumberedTile(Notice, Map.Cells[i].Tile, Deleted);
    // All new lists are built before SetTileCount, while the map still has its old count and
    // values to read.
    std::vector<std::vector<uint16_t>> values;
    for (int32_t p = 0; p < Map.PropCount; ++p)
        values.push_back(RenumberedInitVals(Notice, Copy(Map.GetPropInitVal(p), Map.TileCount)));
    if (values.empty())
        return;
    Map.SetTileCount(static_cast<int32_t>(values.front().size()));
    for (int32_t p = 0; p < Map.PropCount; ++p)
        std::copy(values[p].begin(), values[p].end(), Map.GetPropInitVal(p));
}

} // namespace map_editor
