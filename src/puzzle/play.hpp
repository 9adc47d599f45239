// SPDX-License-Identifier: GPL-3.0-or-later
// One game: set-up, the play loop, the play screen.
#pragma once

#include "input/hot_spot.hpp"

namespace puzzle {

/// The play screen's puzzle box, tested while the button is held.
inline constexpr input::HotSpot kPuzzleBoxSpot = {158, 5, 225, 35, input::kPuzzleBox};

/// A title of the play screen's bar: its spot (tested on a fresh press) and its label,
/// printed on the character grid at (row, column) in gridColour and drawn over it at (x, y).
struct BarItem {
    input::HotSpot spot;
    const char* label;
    int row, column, x, y;
    int gridColour, colour;
};
/// File, Options, and the Pieces frame, whose spot is its frame.
inline constexpr BarItem kBarItems[3] = {
    {{0, 0, 75, 15, input::kFileMenu}, "File", 1, 2, 15, 7, 253, 252},
    {{76, 0, 145, 15, input::kOptionsMenu}, "Options", 1, 11, 87, 7, 253, 252},
    {{261, 8, 294, 41, input::kPiecesFrame}, "Pieces", 1, 33, 263, 7, 255, 254},
};

void PlayPuzzle();
/// Begin game with a kept puzzle (the pointer hidden): straight to the play screen with it as
/// it was kept.
void GoOnWithKeptPuzzle();
void DrawPlayScreen();
void RedrawPlayScreen();
void TakeShownPiece();

}  // namespace puzzle
