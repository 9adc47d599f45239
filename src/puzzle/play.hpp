// SPDX-License-Identifier: GPL-3.0-or-later
// One game: set-up, the play loop, the play screen.
#pragma once

#include "input/hot_spot.hpp"

namespace puzzle {

/// The play screen's bar: the puzzle box, then the File and Options titles and the Pieces
/// frame (those three only for a fresh press).
inline constexpr input::HotSpot kPuzzleBoxSpot = {158, 5, 225, 35, input::kPuzzleBox};
inline constexpr input::HotSpot kBarSpots[3] = {{0, 0, 75, 15, input::kFileMenu},
                                                {76, 0, 145, 15, input::kOptionsMenu},
                                                {261, 8, 294, 41, input::kPiecesFrame}};

void PlayPuzzle();
void DrawPlayScreen();
void RedrawPlayScreen();
void TakeShownPiece();

}  // namespace puzzle
