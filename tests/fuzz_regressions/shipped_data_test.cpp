// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped saved games, made by the ship-data tool: the game reads the file whole, writes it
// back byte for byte, and finds two slots it can load, each counting its pieces at home
// truly. Slot 2 is the half-done game, whose maker ran past the end of its pieces (found when
// the tool ran under AddressSanitizer): its border and corner at home and the fifteen loose
// pieces meant, each away from home.
#include <gtest/gtest.h>

#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/saved_game.hpp"
#include "support/test_machine.hpp"

namespace {

TEST(ShippedSavedGames, TwoLoadableSlotsTheSecondHalfDoneWithFifteenLoosePieces) {
    testing_support::ResetEverything();
    testing_support::GameFolder folder({"piecedat.vl!"});
    puzzle::SavedGames games;
    ASSERT_EQ(puzzle::ReadSavedGames(games), puzzle::SavedFileProblem::None);
    EXPECT_EQ(puzzle::FormatSavedGames(games), folder.Read("piecedat.vl!"));
    int loose[3] = {};
    for (int s = 1; s <= 2; ++s) {
        SCOPED_TRACE("slot " + std::to_string(s));
        const puzzle::SavedSlot& slot = games.slot[s];
        ASSERT_TRUE(puzzle::IsLoadableSlot(slot));
        EXPECT_GE(slot.header.seconds, 0);
        puzzle::SetPuzzleSize(puzzle::SizeIndexForCount(slot.header.pieceCount));
        int home = 0;
        for (int n = 1; n <= slot.header.pieceCount; ++n) {
            const auto k = static_cast<std::size_t>(n);
            if (slot.Level[k] == 0) {
                continue;
            }
            if (slot.PosX[k] == puzzle::HomeX(n) && slot.PosY[k] == puzzle::HomeY(n)) {
                ++home;
            } else {
                ++loose[s];
            }
        }
        EXPECT_EQ(home, slot.header.placed);
    }
    EXPECT_EQ(games.slot[2].header.pieceCount, 150);
    EXPECT_EQ(loose[2], 15);
}

}  // namespace
