// The tile editor's undo and redo: a snapshot of the edited data (tile size, tiles, palette and
// colour sets) taken before every edit, and the renumbering notice of the edits that insert,
// delete or move tiles, so that undoing one tells a following map editor the inverse.
#pragma once

#include <examples/shared/TileRenumbering.h>

#include <pixlark/ColorController.h>
#include <pixlark/gbconst.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class TList;
}

namespace tile_editor {

// What an edit can change: everything a tile-set document saves except its colour mode and
// colour-set slot, which are views the user switches (saved, but not undone).
struct TEditState {
    pixlark::TGBTileSize TileSize = pixlark::gbts8x8;
    // Each tile's W x H pixel values row by row, then its two colour-set numbers.
    std::vector<uint8_t> Tiles;
    pixlark::TGBPalette Palette{};
    pixlark::TGBColorSets CGBSets{};
    pixlark::TGBColorSets SGBSets{};

    bool operator==(const TEditState&) const = default;

    // The state of a tile set of Size with the controller's palette and colour sets.
    static TEditState Capture(pixlark::TGBTileSize Size, const platform::TList& Tiles,
                              const pixlark::TGBColorController& Colors);
    // Replaces every record of Tiles by new ones of this state (records are freed with delete,
    // so pointers to them held elsewhere become invalid) and gives Colors its palette and sets.
    void Restore(platform::TList& Tiles, pixlark::TGBColorController& Colors) const;
    // Whether Capture(Size, Tiles, Colors) would equal this state, without building it: the
    // editor asks after every painted pixel.
    bool Matches(pixlark::TGBTileSize Size, const platform::TList& Tiles,
                 const pixlark::TGBColorController& Colors) const;
    int32_t TileCount() const;
};

// One step that can be undone: the state before it (or, on the redo side, the state it made),
// and for an insertion, deletion or move of tiles the notice it announced.
struct TEditStep {
    TEditState State;
    std::optional<examples_shared::TTileRenumber> Renumber;
    int32_t SelTile = 0; // the tile selected when the state was taken
};

// The notice that takes back what Notice announced: an insertion is undone by a deletion of the
// same tiles and a move by the move back.
examples_shared::TTileRenumber InverseOf(const examples_shared::TTileRenumber& Notice);

class TEditHistory {
public:
    // Before an edit: Before becomes the step undone next; the redo side is dropped.
    void Record(TEditStep Before);
    bool CanUndo() const { return !Undos.empty(); }
    bool CanRedo() const { return !Redos.empty(); }
    // Takes the step to go back to, putting Current (the state now) on the other side with the
    // same notice. Only when CanUndo / CanRedo.
    TEditStep Undo(TEditStep Current);
    TEditStep Redo(TEditStep Current);
    void Clear();

private:
    std::vector<TEditStep> Undos;
    std::vector<TEditStep> Redos;
};

} // namespace tile_editor
