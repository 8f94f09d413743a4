// The map editor's undo and redo: every edit of the map is one step that knows the map before and
// after it. Edits of cells and property values keep only the cells they changed; a change of the
// map's size or of its property definitions keeps the whole map on both sides. Steps name tiles
// by number, so when the tile set is renumbered the history is renumbered with the map.
#pragma once

#include <examples/shared/TileRenumbering.h>

#include <pixlark/gbconst.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace map_editor {

// A copy of everything a TGBMapType holds.
struct TMapSnapshot {
    int32_t Width = 0, Height = 0, TileCount = 0;
    std::vector<pixlark::TGBMapCell> Cells;
    std::vector<pixlark::TGBPropDef> Defs;
    std::vector<std::vector<uint16_t>> Values; // per property, one per cell
    std::vector<std::vector<uint16_t>> InitVals; // per property, one per tile number

    static TMapSnapshot Take(const pixlark::TGBMapType& Map);
    // Makes Map exactly what was taken (its Cells array is replaced).
    void Restore(pixlark::TGBMapType& Map) const;
    bool operator==(const TMapSnapshot&) const;
};

struct TCellChange {
    int32_t Index;
    pixlark::TGBMapCell Before, After;
};
struct TValueChange {
    int32_t Prop, Index;
    uint16_t Before, After;
};

struct TMapStep {
    std::string What; // "Fill zone", "Map size", ... as the Edit menu names it
    std::vector<TCellChange> Cells;
    std::vector<TValueChange> Values;
    // Both set for an edit of the whole map; then Cells and Values are empty.
    std::optional<TMapSnapshot> Before, After;

    bool Empty() const { return Cells.empty() && Values.empty() && !Before; }
};

// Where a cell that showed tile Old points after the tile editor's renumbering: the same picture,
// or tile 0 when its tile was deleted (Deleted, when given, counts those).
uint16_t RenumberedTile(const examples_shared::TTileRenumber& Notice, uint16_t Old, int32_t* Deleted = nullptr);
// A property's initial values (one per tile number) after the renumbering: each stays with its
// tile, a deleted tile's value goes, an inserted tile's is 0.
std::vector<uint16_t> RenumberedInitVals(const examples_shared::TTileRenumber& Notice,
                                         const std::vector<uint16_t>& Values);
// The whole map after the renumbering: cells and initial values.
void RenumberMap(const examples_shared::TTileRenumber& Notice, pixlark::TGBMapType& Map, int32_t* Deleted);

class TMapHistory {
public:
    // Adds a done step (an empty one is dropped); the steps that could be redone are dropped.
    void Record(TMapStep Step);
    // Typing on in the same box: when the last step is the newest, changed only Change's value
    // and the map has not been saved since, that step takes Change's new value and true is
    // returned; otherwise nothing changes.
    bool ExtendValue(const TValueChange& Change);
    // A drag going on: when the last step is the newest and edits cells only, Changes join it (a
    // cell it holds already keeps its first Before) and true is returned; otherwise nothing
    // changes.
    bool ExtendCells(const std::vector<TCellChange>& Changes);
    bool CanUndo() const { return Done > 0; }
    bool CanRedo() const { return Done < Steps.size(); }
    // The step Undo or Redo would apply, nullptr for none.
    const TMapStep* NextUndo() const { return CanUndo() ? &Steps[Done - 1] : nullptr; }
    const TMapStep* NextRedo() const { return CanRedo() ? &Steps[Done] : nullptr; }
    // Puts Map back to before the last done step (after the next undone one for Redo) and returns
    // that step, or nullptr when there is none.
    const TMapStep* Undo(pixlark::TGBMapType& Map);
    const TMapStep* Redo(pixlark::TGBMapType& Map);
    void Clear();

    // Whether the map is as it was when MarkSaved was last called (a new history: as it was
    // loaded). After MarkUnsaveable no undo or redo gets back there.
    bool AtSaved() const { return Saved && *Saved == Done; }
    void MarkSaved() { Saved = Done; }
    void MarkUnsaveable() { Saved.reset(); }

    // Rewrites every tile number (and initial values per tile) the steps hold.
    void Renumber(const examples_shared::TTileRenumber& Notice);

private:
    std::vector<TMapStep> Steps;
    size_t Done = 0; // Steps[0 .. Done-1] are done
    std::optional<size_t> Saved = 0;
};

} // namespace map_editor
