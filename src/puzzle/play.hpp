// SPDX-License-Identifier: GPL-3.0-or-later
// One game: set-up, the play loop, the play screen.
#pragma once

#include "puzzle/hotspots.hpp"

namespace puzzle {

/// The play screen's bar: the puzzle box, then the File and Options titles and the Pieces
/// frame (those three only for a fresh press).
inline constexpr HotSpot kPuzzleBoxSpot = {158, 5, 225, 35, kPuzzleBox};
inline constexpr HotSpot kBarSpots[3] = {
    {0, 0, 75, 15, kFileMenu}, {76, 0, 145, 15, kOptionsMenu}, {261, 8, 294, 41, kPiecesFrame}};

void PlayPuzzle();
void DrawPlayScreen();
void RedrawPlayScreen();
void TakeShownPiece();

}  // namespace puzzle
