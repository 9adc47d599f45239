// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped half-done game, made by the ship-data tool, which ran past the end of its pieces
// (found when the tool ran under AddressSanitizer): slot 2 holds its border and corner at home
// and the fifteen loose pieces its maker meant, each away from home.
#include <gtest/gtest.h>

#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/saved_game.hpp"
#include "support/test_machine.hpp"

namespace {

TEST(ShippedSavedGames, HalfDoneGameHasItsFifteenLoosePieces) {
    testing_support::ResetEverything();
    testing_support::GameFolder folder({"piecedat.vl!"});
    puzzle::SavedGames games;
    ASSERT_EQ(puzzle::ReadSavedGames(games), puzzle::SavedFileProblem::None);
    const puzzle::SavedSlot& slot = games.slot[2];
    ASSERT_EQ(slot.header.pieceCount, 150);
    EXPECT_TRUE(puzzle::IsLoadableSlot(slot));
    puzzle::SetPuzzleSize(1);
    int home = 0, loose = 0;
    for (int n = 1; n <= 150; ++n) {
        const auto k = static_cast<std::size_t>(n);
        if (slot.Level[k] == 0) {
            continue;
        }
        if (slot.PosX[k] == puzzle::HomeX(n) && slot.PosY[k] == puzzle::HomeY(n)) {
            ++home;
        } else {
            ++loose;
        }
    }
    EXPECT_EQ(home, slot.header.placed);
    EXPECT_EQ(loose, 15);
}

}  // namespace
