// SPDX-License-Identifier: GPL-3.0-or-later
// The board model: the grid of every size, snapping, stacking and the pick test.
#include "puzzle/board.hpp"

#include <initializer_list>
#include <vector>

#include "graphics/screen.hpp"
#include "puzzle/game_state.hpp"
#include "support/test_machine.hpp"

namespace {

using puzzle::board;

// Checks the board model through the shared board object and the functions that change it. Tests
// choose a puzzle size first, because it fixes the piece count and the piece width and height used
// afterwards, then push pieces out, write their positions and read back coordinates, levels and
// picks. SetUpBoard does this for a 50-piece board, while Stack and ExpectStackInvariants look at
// the stacking from its two sides, StackOrder and Level. Tests that call SetUpBoard in a loop
// reset the game state first, so that pieces from one case do not stay out in the next.
class BoardTest : public testing_support::MachineTest {};

TEST_F(BoardTest, GridCoversThePuzzleAreaAtEverySize) {
    struct Case {
        int size, count, columns, rows;
    };
    // Columns times piece width must give 300 pixels and rows times piece height 150, with no
    // remainder. Size 3, for example, has 30 x 15 = 450 pieces of 10 x 10 pixels.
    for (const Case& c :
         {Case{0, 50, 10, 5}, Case{1, 150, 15, 10}, Case{2, 200, 20, 10}, Case{3, 450, 30, 15}}) {
        puzzle::SetPuzzleSize(c.size);
        ASSERT_EQ(board.PieceCount, c.count);
        EXPECT_EQ(board.PieceWidth * c.columns, 300) << c.count;
        EXPECT_EQ(board.PieceHeight * c.rows, 150) << c.count;
        const int last = board.PieceCount;
        // The last piece sits in the bottom right corner, so its last pixel is the end of the
        // area: 9 + 300 - 1 = 308 across and 42 + 150 - 1 = 191 down.
        EXPECT_EQ(puzzle::HomeX(last) + board.PieceWidth - 1, 308) << c.count;
        EXPECT_EQ(puzzle::HomeY(last) + board.PieceHeight - 1, 191) << c.count;
        EXPECT_EQ(puzzle::HomeX(1), 9);
        EXPECT_EQ(puzzle::HomeY(1), 42);
        EXPECT_EQ(puzzle::SizeIndexForCount(c.count), c.size);
        // The largest slot ends inside the image array.
        EXPECT_LE((board.PieceCount + 1) * board.SlotWords - 1, 32159);
    }
    // A count that matches none of the sizes gives -1, not the nearest size.
    EXPECT_EQ(puzzle::SizeIndexForCount(100), -1);
}

// Numbering starts at 1 and fills a column before moving right. With 30-pixel pieces in 5 rows,
// piece 5 is at y = 42 + 4 * 30 = 162 and piece 6 starts the second column at x = 39.
TEST_F(BoardTest, CellsRunDownTheColumns) {
    puzzle::SetPuzzleSize(0);
    struct Case {
        int n, x, y;
    };
    for (const Case& c :
         {Case{1, 9, 42}, Case{2, 9, 72}, Case{5, 9, 162}, Case{6, 39, 42}, Case{50, 279, 162}}) {
        EXPECT_EQ(puzzle::HomeX(c.n), c.x) << c.n;
        EXPECT_EQ(puzzle::HomeY(c.n), c.y) << c.n;
    }
}

}  // namespace

namespace {

// A 50-piece board with the given pieces pushed out in order, each at its own place.
struct Placed {
    int piece, x, y;
};
// The list order becomes the stacking order, bottom piece first. The position is written after
// PushOut, so the listed place is the one that stands.
void SetUpBoard(std::initializer_list<Placed> pieces) {
    puzzle::SetPuzzleSize(0);
    for (const Placed& p : pieces) {
        puzzle::PushOut(p.piece);
        board.PosX[p.piece] = static_cast<int16_t>(p.x);
        board.PosY[p.piece] = static_cast<int16_t>(p.y);
    }
}

// Reads the stack from the bottom up. Levels start at 1, so entry 0 of StackOrder is not part of
// the stack.
std::vector<int> Stack() {
    std::vector<int> order;
    for (int k = 1; k <= puzzle::CountOut(); ++k) {
        order.push_back(board.StackOrder[k]);
    }
    return order;
}

// Every piece out carries one of the levels 1..CountOut, and StackOrder names it there.
void ExpectStackInvariants() {
    const int n = puzzle::CountOut();
    std::vector<int> seen(n + 1, 0);
    for (int p = 1; p <= board.PieceCount; ++p) {
        const int level = board.Level[p];
        if (level > 0) {
            // This must stop the check before the next line, since a level above n would index
            // past the end of seen.
            ASSERT_LE(level, n) << "piece " << p;
            ++seen[level];
            EXPECT_EQ(board.StackOrder[level], p) << "level " << level;
        }
    }
    // A count of exactly one per level rules out both gaps and duplicates: two pieces on level 1
    // of 2 would give counts of 2 and 0.
    for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(seen[k], 1) << "level " << k;
    }
}

// The limit of 5 is inclusive and applies to x and y separately. (44, 77) is 5 off both ways and
// snaps, while (45, 72) is 6 off in x alone and does not.
TEST_F(BoardTest, SnapWithinFivePixelsOfItsOwnCellOnly) {
    struct Case {
        int piece, x, y;
        bool snaps;
    };
    // Piece 7 belongs at (39, 72).
    const Case cases[] = {
        {7, 44, 77, true},  {7, 34, 67, true},  {7, 44, 67, true},  {7, 39, 72, true},
        {7, 45, 72, false}, {7, 33, 72, false}, {7, 39, 78, false}, {7, 39, 66, false},
        {7, 45, 78, false}, {7, 39, 42, false},  // exactly on piece 6's cell
        {7, 40, 46, false},                      // near piece 6's cell
    };
    for (const Case& c : cases) {
        puzzle::ResetGameState();
        SetUpBoard({{c.piece, c.x, c.y}});
        puzzle::Snap(c.piece);
        const bool home = board.PosX[c.piece] == 39 && board.PosY[c.piece] == 72;
        EXPECT_EQ(home, c.snaps) << c.x << "," << c.y;
        // A refused snap must leave the piece exactly where it was dropped.
        if (!c.snaps) {
            EXPECT_EQ(board.PosX[c.piece], c.x);
            EXPECT_EQ(board.PosY[c.piece], c.y);
        }
        EXPECT_EQ(puzzle::CountPlaced(), c.snaps ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(BoardTest, OnlyPiecesOutOfTheBoxAtHomeCountAsPlaced) {
    // Piece 2 lies on piece 1's cell instead of its own at (9, 72), and piece 4 is one pixel right
    // of its cell at (9, 132), so neither counts.
    SetUpBoard({{1, 9, 42}, {2, 9, 42}, {3, 9, 102}, {4, 10, 132}});
    // Piece 5 sits at its home cell's coordinates but is still in the box.
    board.PosX[5] = 9;
    board.PosY[5] = 162;
    EXPECT_EQ(puzzle::CountOut(), 4);
    EXPECT_EQ(puzzle::CountPlaced(), 2);  // pieces 1 and 3
}

TEST_F(BoardTest, StackingOrdersAfterPushRaiseAndPutBack) {
    SetUpBoard({{1, 9, 42}, {2, 50, 50}, {3, 90, 90}});
    EXPECT_EQ(Stack(), (std::vector<int>{1, 2, 3}));
    puzzle::RaiseToTop(1);
    EXPECT_EQ(Stack(), (std::vector<int>{2, 3, 1}));
    ExpectStackInvariants();
    // Piece 3 is in the middle here, so taking it out must close the gap: piece 1 drops from level
    // 3 to level 2.
    puzzle::PutBack(3);
    EXPECT_EQ(Stack(), (std::vector<int>{2, 1}));
    EXPECT_EQ(board.Level[2], 1);
    EXPECT_EQ(board.Level[1], 2);
    EXPECT_EQ(board.Level[3], 0);
    ExpectStackInvariants();
    puzzle::RaiseToTop(1);  // already on top
    EXPECT_EQ(Stack(), (std::vector<int>{2, 1}));
    puzzle::PushOut(3);
    puzzle::PushOut(40);
    // The stack is 2, 1, 3, 40 at this point, so removing the bottom piece has to lower all three
    // others by one.
    puzzle::PutBack(2);  // the bottom one
    EXPECT_EQ(Stack(), (std::vector<int>{1, 3, 40}));
    ExpectStackInvariants();
    puzzle::PutBack(40);  // the top one
    EXPECT_EQ(Stack(), (std::vector<int>{1, 3}));
    ExpectStackInvariants();
}

TEST_F(BoardTest, RebuildStackOrderFollowsTheLevels) {
    puzzle::SetPuzzleSize(1);
    const int levels[][2] = {{120, 1}, {3, 4}, {77, 2}, {150, 3}};
    for (const auto& pl : levels) {
        board.Level[pl[0]] = static_cast<int16_t>(pl[1]);
    }
    // Clearing the old order ensures that the entries checked below come from the rebuild, which
    // has only the levels to go by.
    board.StackOrder.fill(0);
    puzzle::RebuildStackOrder();
    EXPECT_EQ(Stack(), (std::vector<int>{120, 77, 150, 3}));
    ExpectStackInvariants();
}

TEST_F(BoardTest, PickTestIsStrictAndFindsTheTopmost) {
    // Piece 1 at (100, 100), piece 2 over it at (110, 110), both 30 x 30.
    SetUpBoard({{1, 100, 100}, {2, 110, 110}});
    struct Case {
        int x, y, piece;
    };
    // A piece's left and top lines do not pick it, nor does the line just past its last pixel.
    // Piece 1 is missed at x = 100 and 130 but hit at 101 and 129. At (110, 110) the pointer is on
    // piece 2's own corner, so the pick falls through to piece 1.
    const Case cases[] = {
        {100, 100, 0}, {101, 101, 1}, {100, 115, 0}, {115, 100, 0}, {129, 129, 2},
        {130, 105, 0}, {130, 120, 2}, {115, 115, 2}, {110, 110, 1}, {111, 111, 2},
        {139, 139, 2}, {140, 139, 0}, {129, 105, 1}, {50, 50, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(puzzle::TopmostPieceAt(c.x, c.y), c.piece) << c.x << "," << c.y;
    }
    puzzle::RaiseToTop(1);
    EXPECT_EQ(puzzle::TopmostPieceAt(115, 115), 1);
    puzzle::PutBack(1);
    EXPECT_EQ(puzzle::TopmostPieceAt(115, 115), 2);
    EXPECT_EQ(puzzle::TopmostPieceAt(105, 105), 0);  // piece 1 is in the box
}

TEST_F(BoardTest, OverlapMeansSharingAPixel) {
    struct Case {
        int bx, by;
        bool overlaps;
    };
    // a at (100, 100), 30 x 30.
    const Case cases[] = {{129, 129, true}, {130, 100, false}, {100, 130, false}, {71, 71, true},
                          {70, 100, false}, {100, 70, false},  {100, 100, true},  {129, 70, false}};
    // Unlike the pick test, edge pixels count here. Piece 1 covers 100 to 129, so a piece at 129
    // shares a pixel with it and one at 130 only touches it. Both argument orders must agree.
    for (const Case& c : cases) {
        puzzle::ResetGameState();
        SetUpBoard({{1, 100, 100}, {2, c.bx, c.by}});
        EXPECT_EQ(puzzle::Overlaps(1, 2), c.overlaps) << c.bx << "," << c.by;
        EXPECT_EQ(puzzle::Overlaps(2, 1), c.overlaps) << c.bx << "," << c.by;
    }
}

TEST_F(BoardTest, DrawFromBoxShowsOnlyPiecesStillInTheBox) {
    const int status = testing_support::RunUnderScript("wait 100", [] {
        puzzle::SetPuzzleSize(0);
        for (int p = 1; p <= 50; ++p) {
            if (p != 17) {
                puzzle::PushOut(p);
            }
        }
        // Only one piece is left, so each draw must find it. A draw that ignored which pieces are
        // out would hardly show 17 twenty times running.
        for (int i = 0; i < 20; ++i) {
            puzzle::DrawFromBox();
            EXPECT_EQ(board.ShownPiece, 17);
        }
        puzzle::PushOut(17);
        // Piece 5 is already out, so no valid draw could produce this value; it survives only if
        // the call leaves ShownPiece alone.
        board.ShownPiece = 5;
        puzzle::DrawFromBox();  // the box is empty: nothing happens
        EXPECT_EQ(board.ShownPiece, 5);

        // With every piece in the box, every draw is a piece of the puzzle.
        puzzle::ResetGameState();
        puzzle::SetPuzzleSize(3);
        std::vector<int> seen(451, 0);
        for (int i = 0; i < 5000; ++i) {
            puzzle::DrawFromBox();
            // The two range checks also protect the index into seen, which has 451 entries so that
            // piece 450 fits.
            ASSERT_GE(board.ShownPiece, 1);
            ASSERT_LE(board.ShownPiece, 450);
            ++seen[board.ShownPiece];
        }
        int distinct = 0;
        for (int p = 1; p <= 450; ++p) {
            distinct += seen[p] > 0 ? 1 : 0;
        }
        // With 5000 draws each piece comes up about 11 times on average, so an even spread misses
        // almost none and 400 leaves a wide margin.
        EXPECT_GT(distinct, 400);
    });
    EXPECT_EQ(status, -1);
}

TEST_F(BoardTest, CutPiecesTakesEveryCellAndClearsTheArea) {
    for (int size = 0; size < 4; ++size) {
        puzzle::ResetGameState();
        puzzle::SetPuzzleSize(size);
        for (int y = 42; y <= 191; ++y) {
            for (int x = 9; x <= 308; ++x) {
                // Neighbouring pixels differ by 7 across and 3 down, so a cut shifted by one pixel
                // shows up. The picture has to be on the screen before CutPieces takes the pieces
                // from it.
                graphics::PlotPixel(x, y, (x * 7 + y * 3) % 250);
            }
        }
        puzzle::CutPieces();
        const int w = board.PieceWidth, h = board.PieceHeight;
        for (int n : {1, 2, board.PieceCount / 2, static_cast<int>(board.PieceCount)}) {
            const auto image = puzzle::PieceImage(n);
            ASSERT_EQ(graphics::BlockWidth(image), w);
            ASSERT_EQ(graphics::BlockHeight(image), h);
            // An inner pixel of the block and its pixel of the picture.
            const int x = puzzle::HomeX(n) + w / 2, y = puzzle::HomeY(n) + h / 2;
            // Pixels start at index 4 and run row by row. For piece 1 at size 0 the index is 4 +
            // 15 * 30 + 15 = 469, and screen pixel (24, 57) gives (168 + 171) % 250 = 89.
            EXPECT_EQ(image[4 + (h / 2) * w + w / 2], (x * 7 + y * 3) % 250) << size << " " << n;
        }
        // The edge line of colour 15 rides along the outer sides of edge pieces.
        EXPECT_EQ(puzzle::PieceImage(1)[4], 15);
        EXPECT_EQ(puzzle::PieceImage(board.PieceCount)[4 + w * h - 1], 15);
        for (int y = 42; y <= 191; y += 7) {
            for (int x = 9; x <= 308; x += 7) {
                ASSERT_EQ(testing_support::Pixel(x, y), 0);
            }
        }
    }
}

}  // namespace
