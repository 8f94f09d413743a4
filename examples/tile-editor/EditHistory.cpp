/*
 * Captures, compares and restores the data an edit can change, and keeps such states on an undo
 * and a redo stack. Capture fixes the byte layout of a state, and Matches, TileCount and Restore
 * must walk it the same way. Undo and Redo both go through Take, which pops a step from one stack
 * and pushes the caller's current state on the other.
 */
#include <examples/tile-editor/EditHistory.h>

#include <pixlark/GBTileSet.h>
#include <platform/base/List.h>

#include <algorithm>
#include <utility>

namespace tile_editor {

using namespace pixlark;

namespace {

int32_t TilePixels(TGBTileSize Size)
{
    int32_t w = 0;
    int32_t h = 0;
    DetermineTileSize(Size, w, h);
    return w * h;
}

} // namespace

TEditState TEditState::Capture(TGBTileSize Size, const platform::TList& Tiles, const TGBColorController& Colors)
{
    TEditState state;
    state.TileSize = Size;
    int32_t w = 0;
    int32_t h = 0;
    DetermineTileSize(Size, w, h);
    // An 8x8 tile takes 64 + 2 = 66 bytes, so ten tiles reserve 660.
    state.Tiles.reserve(static_cast<size_t>(Tiles.GetCount()) * (w * h + 2));
    for (int32_t n = 0; n < Tiles.GetCount(); ++n) {
        const auto& tile = TileRecordAt<platform::EListError>(Tiles, n);
        for (int32_t y = 0; y < h; ++y)
            state.Tiles.insert(state.Tiles.end(), tile.Pixels + y * 32, tile.Pixels + y * 32 + w);
        // Rows lie 32 bytes apart in a record whatever the tile size; only the first w pixels of
        // the first h rows are kept, then the two set numbers.
        state.Tiles.insert(state.Tiles.end(), tile.ColorSet, tile.ColorSet + 2);
    }
    state.Palette = Colors.Palette;
    state.CGBSets = Colors.CGBSets;
    state.SGBSets = Colors.SGBSets;
    return state;
}

bool TEditState::Matches(TGBTileSize Size, const platform::TList& List, const TGBColorController& Colors) const
{
    if (Size != TileSize || Colors.Palette != Palette || Colors.CGBSets != CGBSets || Colors.SGBSets != SGBSets)
        return false;
    int32_t w = 0;
    int32_t h = 0;
    DetermineTileSize(Size, w, h);
    const auto record = static_cast<size_t>(w * h + 2);
    // Equal lengths ensure that the walk below cannot read past the end of the stored bytes.
    if (Tiles.size() != static_cast<size_t>(List.GetCount()) * record)
        return false;
    const uint8_t* state = Tiles.data();
    for (int32_t n = 0; n < List.GetCount(); ++n) {
        const auto& tile = TileRecordAt<platform::EListError>(List, n);
        for (int32_t y = 0; y < h; ++y, state += w)
            if (!std::equal(state, state + w, tile.Pixels + y * 32))
                return false;
        if (!std::equal(state, state + 2, tile.ColorSet))
            return false;
        state += 2;
    }
    return true;
}

int32_t TEditState::TileCount() const { return static_cast<int32_t>(Tiles.size() / (TilePixels(TileSize) + 2)); }

void TEditState::Restore(platform::TList& List, TGBColorController& Colors) const
{
    int32_t w = 0;
    int32_t h = 0;
    DetermineTileSize(TileSize, w, h);
    std::vector<TGBTile*> records;
    records.reserve(TileCount());
    for (size_t at = 0; at < Tiles.size(); at += w * h + 2) {
        // Pixels outside w x h are not part of the state, so they keep the initial values given
        // here.
        auto* tile = new TGBTile{};
        for (int32_t y = 0; y < h; ++y)
            std::copy_n(Tiles.data() + at + y * w, w, tile->Pixels + y * 32);
        std::copy_n(Tiles.data() + at + w * h, 2, tile->ColorSet);
        records.push_back(tile);
    }
    // The new records are complete before the first old one is freed. The caller must have
    // detached its views by now.
    for (int32_t n = 0; n < List.GetCount(); ++n)
        delete static_cast<TGBTile*>(List.Get(n));
    List.Clear();
    for (TGBTile* tile : records)
        List.Add(tile);
    Colors.SetPalette(Palette);
    Colors.SetCGBSets(CGBSets);
    Colors.SetSGBSets(SGBSets);
}

examples_shared::TTileRenumber InverseOf(const examples_shared::TTileRenumber& Notice)
{
    using examples_shared::TTileRenumberKind;
    switch (Notice.Kind) {
    // Insert (5, 1) becomes Delete (5, 1), and Move (2, 6) becomes Move (6, 2).
    case TTileRenumberKind::Insert: return {TTileRenumberKind::Delete, Notice.A, Notice.B};
    case TTileRenumberKind::Delete: return {TTileRenumberKind::Insert, Notice.A, Notice.B};
    case TTileRenumberKind::Move: return {TTileRenumberKind::Move, Notice.B, Notice.A};
    }
    return Notice;
}

void TEditHistory::Record(TEditStep Before)
{
    Undos.push_back(std::move(Before));
    // The redo steps continue from a state that the new edit leaves behind.
    Redos.clear();
}

namespace {

// The last step of From, with Current (the state now) put on To under the same notice.
TEditStep Take(std::vector<TEditStep>& From, std::vector<TEditStep>& To, TEditStep Current)
{
    // From must not be empty, which the callers of Undo and Redo check first.
    TEditStep taken = std::move(From.back());
    From.pop_back();
    // The notice belongs to the edit between the two states, so it travels along unchanged;
    // inverting it is left to the undoing side.
    Current.Renumber = taken.Renumber;
    To.push_back(std::move(Current));
    return taken;
}

} // namespace

TEditStep TEditHistory::Undo(TEditStep Current) { return Take(Undos, Redos, std::move(Current)); }

TEditStep TEditHistory::Redo(TEditStep Current) { return Take(Redos, Undos, std::move(Current)); }

void TEditHistory::Clear()
{
    Undos.clear();
    Redos.clear();
}

} // namespace tile_editor
