// SPDX-License-Identifier: GPL-3.0-or-later
// One game: set-up, the play loop, the play screen.
#pragma once

namespace puzzle {

void PlayPuzzle();
void DrawPlayScreen();
void RedrawPlayScreen();
void TakeShownPiece();

}  // namespace puzzle
