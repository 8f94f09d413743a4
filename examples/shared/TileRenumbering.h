// The notice the tile editor sends when it inserts, deletes or moves tiles, so that a map editor
// following it renumbers its cells and they keep showing the same pictures. The tile exchange
// only carries the tile set as it now is; it cannot tell a tile that moved from one that was
// redrawn, so the tools add an application message of their own beside it.
//
// The message is named per exchange ("PixlarkTileRenumber:" + exchange name), so pairs of tools
// on other exchanges do not hear it. WParam is the kind; LParam packs two 16-bit tile numbers,
// the high half first:
//   Insert  (First, Count): Count new tiles now stand at First; tiles from First on moved up
//   Delete  (First, Count): tiles First .. First + Count - 1 are gone; later ones moved down
//   Move    (From, To):     the tile at From now stands at To; the ones between shifted by one
// The editor sends the notice synchronously, before it publishes the changed tile set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace examples_shared {

inline std::string TileRenumberMessageName(const std::string& ExchangeName)
{
    return "PixlarkTileRenumber:" + ExchangeName;
}

enum class TTileRenumberKind : uint16_t { Insert = 1, Delete = 2, Move = 3 };

struct TTileRenumber {
    TTileRenumberKind Kind = TTileRenumberKind::Insert;
    uint16_t A = 0; // First (Insert, Delete) or From (Move)
    uint16_t B = 0; // Count (Insert, Delete) or To (Move)

    uint16_t WParam() const { return static_cast<uint16_t>(Kind); }
    uint32_t LParam() const { return (uint32_t{A} << 16) | B; }

    // The notice a message carries, or nothing for a kind this build does not know.
    static std::optional<TTileRenumber> FromMessage(uint32_t W, uint32_t L)
    {
        if (W < 1 || W > 3)
            return std::nullopt;
        return TTileRenumber{static_cast<TTileRenumberKind>(W), static_cast<uint16_t>(L >> 16),
                             static_cast<uint16_t>(L & 0xFFFF)};
    }

    // Where a cell that showed tile Old must point now; nothing when that tile was deleted.
    std::optional<uint32_t> Apply(uint32_t Old) const
    {
        switch (Kind) {
        case TTileRenumberKind::Insert: return Old >= A ? Old + B : Old;
        case TTileRenumberKind::Delete:
            if (Old < A)
                return Old;
            if (Old < uint32_t{A} + B)
                return std::nullopt;
            return Old - B;
        case TTileRenumberKind::Move:
            if (Old == A)
                return B;
            if (A < B && Old > A && Old <= B)
                return Old - 1;
            if (B < A && Old >= B && Old < A)
                return Old + 1;
            return Old;
        }
        return Old;
    }
};

} // namespace examples_shared
