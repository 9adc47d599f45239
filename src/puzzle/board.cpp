// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzle board: sizes, cells, cutting, the box, stacking, picking, snapping, counting.
#include "puzzle/board.hpp"

#include <cmath>

#include "graphics/screen.hpp"
#include "platform/platform.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/kept_puzzle.hpp"
#include "selection/selection_state.hpp"

namespace puzzle {
namespace {

// The area is 150 pixels high, so piece heights of 30, 15 and 10 give 5, 10 and 15 rows.
int Rows() { return (kAreaBottom - kAreaTop + 1) / board.PieceHeight; }

// Moves the pieces above p down one level each, in ascending order.
void CloseGapAbove(int p, int n) {
    // Ascending order matters: each piece moves into a slot already read. With p at level 3 of 5,
    // levels 4 and 5 become 3 and 4. The piece p must be out, and its own level is left for the
    // caller to set.
    for (int j = board.Level[p] + 1; j <= n; ++j) {
        const int q = board.StackOrder[j];
        board.Level[q] = static_cast<int16_t>(board.Level[q] - 1);
        board.StackOrder[board.Level[q]] = static_cast<int16_t>(q);
    }
}

}  // namespace

int SizeIndexForCount(int pieceCount) {
    for (int i = 0; i < 4; ++i) {
        if (kPuzzleSizes[i].PieceCount == pieceCount) {
            return i;
        }
    }
    return -1;
}

void SetPuzzleSize(int sizeIndex) {
    const PuzzleSize& size = kPuzzleSizes[sizeIndex];
    board.PieceCount = size.PieceCount;
    board.PieceWidth = size.PieceWidth;
    board.PieceHeight = size.PieceHeight;
    board.SlotWords = size.SlotWords;
}

// Numbering runs down a column first. With 50 pieces (5 rows), piece 7 has 6 / 5 = 1 and 6 % 5 =
// 1, so its home is x = 39, y = 72.
int16_t HomeX(int n) {
    return static_cast<int16_t>(kAreaLeft + ((n - 1) / Rows()) * board.PieceWidth);
}

int16_t HomeY(int n) {
    return static_cast<int16_t>(kAreaTop + ((n - 1) % Rows()) * board.PieceHeight);
}

std::span<uint8_t> PieceImage(int n) {
    // Slots are found by the current SlotWords, so images cut at one size can't be read at
    // another. Pieces count from 1, so the buffer needs room for PieceCount + 1 slots.
    const std::size_t bytes = static_cast<std::size_t>(board.SlotWords) * 2;
    return std::span<uint8_t>(buffers.PieceImages)
        .subspan(static_cast<std::size_t>(n) * bytes, bytes);
}

void CutPieces() {
    const int w = board.PieceWidth, h = board.PieceHeight;
    // The picture's edge line goes on before the cut, so edge pieces carry it.
    graphics::DrawBox(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom, 15);
    int n = 0;
    // Columns outside, rows inside: n then matches the numbering of HomeX and HomeY.
    for (int x = kAreaLeft; x <= kAreaRight; x += w) {
        for (int y = kAreaTop; y <= kAreaBottom; y += h) {
            ++n;
            graphics::GetBlock(x, y, x + w - 1, y + h - 1, PieceImage(n));
        }
    }
    graphics::FillBox(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom, 0);
}

// Level 0 means in the box. Pieces out hold levels 1 to this count without gaps, so the count is
// also the top level.
int16_t CountOut() {
    int16_t count = 0;
    for (int p = 1; p <= board.PieceCount; ++p) {
        if (board.Level[p] > 0) {
            ++count;
        }
    }
    return count;
}

int16_t CountPlaced() {
    const int w = board.PieceWidth, h = board.PieceHeight;
    int16_t count = 0;
    int k = 0;
    for (int x = kAreaLeft; x <= kAreaRight; x += w) {
        for (int y = kAreaTop; y <= kAreaBottom; y += h) {
            ++k;
            // The level is tested too, because PutBack leaves a piece's old position in place.
            if (board.PosX[k] == x && board.PosY[k] == y && board.Level[k] > 0) {
                ++count;
            }
        }
    }
    return count;
}

void DrawFromBox() {
    const int o = kPuzzleSizes[selection::state.SizeIndex].frameOffset;
    // With no piece left in the box, the loop below would never end.
    if (CountOut() == board.PieceCount) {
        return;
    }
    do {
        // The product is exact in double, so the draw never reaches PieceCount + 1.
        const double r = static_cast<double>(platform::Rnd());
        // For 50 pieces, r = 0.5 gives piece 26. A piece already out is drawn again; the one
        // chosen stays at level 0 until PushOut.
        board.ShownPiece = static_cast<int16_t>(std::floor(r * board.PieceCount) + 1);
    } while (board.Level[board.ShownPiece] > 0);
    graphics::PutBlock(263 + o, 10 + o, PieceImage(board.ShownPiece), graphics::kPset);
    NoteBoardChanged();
}

// The piece must still be in the box, or it would be counted in k and leave a gap in the levels.
void PushOut(int p) {
    const int k = CountOut();
    board.Level[p] = static_cast<int16_t>(k + 1);
    board.StackOrder[k + 1] = static_cast<int16_t>(p);
}

void RaiseToTop(int p) {
    const int n = CountOut();
    CloseGapAbove(p, n);
    board.Level[p] = static_cast<int16_t>(n);
    board.StackOrder[n] = static_cast<int16_t>(p);
}

void PutBack(int p) {
    // Counted and closed up while p still has its level, which CloseGapAbove starts from.
    const int n = CountOut();
    CloseGapAbove(p, n);
    // StackOrder(n) keeps a stale entry above the new count; it is never read.
    board.Level[p] = 0;
}

int16_t TopmostPieceAt(int x, int y) {
    const int w = board.PieceWidth, h = board.PieceHeight;
    // From the top down, so the first hit is the piece seen there.
    for (int k = CountOut(); k >= 1; --k) {
        const int p = board.StackOrder[k];
        // Kept as the game has it: strict on every side, so a piece's own left column and
        // top row do not pick it.
        if (board.PosX[p] < x && x < board.PosX[p] + w && board.PosY[p] < y &&
            y < board.PosY[p] + h && board.Level[p] > 0) {
            return static_cast<int16_t>(p);
        }
    }
    return 0;
}

// Pieces that only touch don't overlap: at width 30, x = 9 and x = 39 give false.
bool Overlaps(int a, int b) {
    const int w = board.PieceWidth, h = board.PieceHeight;
    return board.PosX[b] - w < board.PosX[a] && board.PosX[a] < board.PosX[b] + w &&
           board.PosY[b] - h < board.PosY[a] && board.PosY[a] < board.PosY[b] + h;
}

void Snap(int p) {
    const int hx = HomeX(p), hy = HomeY(p);
    // Both axes must be within 5 pixels: a home x of 39 takes 34 to 44. CountPlaced needs the
    // exact cell.
    if (hx - 6 < board.PosX[p] && board.PosX[p] < hx + 6 && hy - 6 < board.PosY[p] &&
        board.PosY[p] < hy + 6) {
        board.PosX[p] = static_cast<int16_t>(hx);
        board.PosY[p] = static_cast<int16_t>(hy);
    }
}

// Derives StackOrder from Level alone. If two pieces shared a level, the higher-numbered one would
// be entered.
void RebuildStackOrder() {
    const int n = CountOut();
    for (int c = 1; c <= n; ++c) {
        for (int d = 1; d <= board.PieceCount; ++d) {
            if (board.Level[d] == c) {
                board.StackOrder[c] = static_cast<int16_t>(d);
            }
        }
    }
}

}  // namespace puzzle
