/*
 * Checks how an old tile number maps to its new one after an insertion, deletion or move, and that
 * such a notice survives packing into two message parameters.
 */
#include <examples/shared/TileRenumbering.h>

#include <gtest/gtest.h>

using examples_shared::TTileRenumber;
using examples_shared::TTileRenumberKind;

namespace {

// Stands for Apply's empty result, so one comparison covers kept and deleted tiles.
constexpr uint32_t Gone = 0xFFFFFFFF;

struct TCase {
    TTileRenumber Notice;
    uint32_t Old;
    uint32_t New; // Gone: the cell's tile was deleted
};

TEST(TileRenumbering, CellsFollowTheirPicture)
{
    // Insert and Delete take a first tile and a count: deleting 2 at 4 empties 4 and 5, and 6
    // becomes 4. Move takes source and final position: 2 to 5 shifts 3 through 5 down by one and
    // leaves 6.
    const TCase Cases[] = {
        {{TTileRenumberKind::Insert, 4, 2}, 3, 3},    {{TTileRenumberKind::Insert, 4, 2}, 4, 6},
        {{TTileRenumberKind::Insert, 0, 1}, 0, 1},    {{TTileRenumberKind::Delete, 4, 2}, 3, 3},
        {{TTileRenumberKind::Delete, 4, 2}, 4, Gone}, {{TTileRenumberKind::Delete, 4, 2}, 5, Gone},
        {{TTileRenumberKind::Delete, 4, 2}, 6, 4},    {{TTileRenumberKind::Move, 2, 5}, 2, 5},
        {{TTileRenumberKind::Move, 2, 5}, 3, 2},      {{TTileRenumberKind::Move, 2, 5}, 5, 4},
        {{TTileRenumberKind::Move, 2, 5}, 6, 6},      {{TTileRenumberKind::Move, 5, 2}, 5, 2},
        {{TTileRenumberKind::Move, 5, 2}, 2, 3},      {{TTileRenumberKind::Move, 5, 2}, 4, 5},
        {{TTileRenumberKind::Move, 5, 2}, 1, 1},      {{TTileRenumberKind::Move, 3, 3}, 3, 3},
    };
    for (const TCase& C : Cases) {
        const auto Got = C.Notice.Apply(C.Old);
        EXPECT_EQ(Got.value_or(Gone), C.New)
            << "kind " << C.Notice.WParam() << " (" << C.Notice.A << ", " << C.Notice.B << ") on " << C.Old;
    }
}

TEST(TileRenumbering, TravelsInOneMessageAndRefusesUnknownKinds)
{
    // 0xFFFE needs 16 bits, so narrower packing would fail; unequal A and B expose a swap.
    const TTileRenumber Sent{TTileRenumberKind::Move, 0xFFFE, 7};
    const auto Got = TTileRenumber::FromMessage(Sent.WParam(), Sent.LParam());
    // Stops here on an empty result, which the lines below would dereference.
    ASSERT_TRUE(Got);
    EXPECT_EQ(Got->Kind, TTileRenumberKind::Move);
    EXPECT_EQ(Got->A, 0xFFFE);
    EXPECT_EQ(Got->B, 7);
    EXPECT_FALSE(TTileRenumber::FromMessage(0, 0));
    EXPECT_FALSE(TTileRenumber::FromMessage(4, 0));
}

} // namespace
