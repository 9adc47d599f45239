// The board model: the grid of every size, snapping, stacking and the pick test.
#include "puzzle/board.hpp"

#include "puzzle/game_state.hpp"
#include "support/test_machine.hpp"

namespace {

using puzzle::board;

class BoardTest : public testing_support::MachineTest {};

TEST_F(BoardTest, GridCoversThePuzzleAreaAtEverySize) {
    struct Case {
        int size, count, columns, rows;
    };
    for (const Case& c : {Case{0, 50, 10, 5}, Case{1, 150, 15, 10}, Case{2, 200, 20, 10},
                          Case{3, 450, 30, 15}}) {
        puzzle::SetPuzzleSize(c.size);
        ASSERT_EQ(board.PieceCount, c.count);
        EXPECT_EQ(board.PieceWidth * c.columns, 300) << c.count;
        EXPECT_EQ(board.PieceHeight * c.rows, 150) << c.count;
        const int last = board.PieceCount;
        EXPECT_EQ(puzzle::HomeX(last) + board.PieceWidth - 1, 308) << c.count;
        EXPECT_EQ(puzzle::HomeY(last) + board.PieceHeight - 1, 191) << c.count;
        EXPECT_EQ(puzzle::HomeX(1), 9);
        EXPECT_EQ(puzzle::HomeY(1), 42);
        EXPECT_EQ(puzzle::SizeIndexForCount(c.count), c.size);
        // The largest slot ends inside the image array.
        EXPECT_LE((board.PieceCount + 1) * board.SlotWords - 1, 32159);
    }
    EXPECT_EQ(puzzle::SizeIndexForCount(100), -1);
}

TEST_F(BoardTest, CellsRunDownTheColumns) {
    puzzle::SetPuzzleSize(0);
    struct Case {
        int n, x, y;
    };
    for (const Case& c : {Case{1, 9, 42}, Case{2, 9, 72}, Case{5, 9, 162}, Case{6, 39, 42},
                          Case{50, 279, 162}}) {
        EXPECT_EQ(puzzle::HomeX(c.n), c.x) << c.n;
        EXPECT_EQ(puzzle::HomeY(c.n), c.y) << c.n;
    }
}

}  // namespace
