// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzle board: sizes, cells, cutting, the box, stacking, picking, snapping, counting.
#pragma once

#include <cstdint>
#include <span>

namespace puzzle {

struct PuzzleSize {
    int16_t PieceCount;
    int16_t columns;
    int16_t rows;
    int16_t PieceWidth;
    int16_t PieceHeight;
    int16_t SlotWords;
    int16_t dragXMin, dragXMax;  // driver units
    int16_t dragYMin, dragYMax;  // pixels
    int16_t frameOffset;         // Pieces-frame offset of the shown piece
};

inline constexpr PuzzleSize kPuzzleSizes[4] = {
    {50, 10, 5, 30, 30, 600, 19, 558, 42, 162, 0},
    {150, 15, 10, 20, 15, 210, 19, 578, 42, 177, 5},
    {200, 20, 10, 15, 15, 160, 19, 588, 42, 177, 7},
    {450, 30, 15, 10, 10, 70, 19, 598, 42, 182, 10},
};

/// The puzzle area: the picture's place and where the cells lie.
inline constexpr int kAreaLeft = 9;
inline constexpr int kAreaTop = 42;
inline constexpr int kAreaRight = 308;
inline constexpr int kAreaBottom = 191;

/// The size index of a piece count (50, 150, 200, 450), or -1 for any other count.
int SizeIndexForCount(int pieceCount);

void SetPuzzleSize(int sizeIndex);
/// The home cell of piece n, numbered down the columns of the current size.
int16_t HomeX(int n);
int16_t HomeY(int n);
/// Slot n of `PieceImages`: the image block of piece n.
std::span<uint8_t> PieceImage(int n);

void CutPieces();
int16_t CountOut();
int16_t CountPlaced();
void DrawFromBox();
void PushOut(int p);
void RaiseToTop(int p);
void PutBack(int p);
/// The topmost piece strictly inside at (x, y), or 0 for none.
int16_t TopmostPieceAt(int x, int y);
bool Overlaps(int a, int b);
void Snap(int p);
void RebuildStackOrder();

}  // namespace puzzle
