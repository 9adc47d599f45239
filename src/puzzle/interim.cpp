// Interim game calls until the board and the play loop are in.
// Each definition here goes when its real one lands.
#include "puzzle/game_state.hpp"
#include "puzzle/play.hpp"

namespace puzzle {

void PlayPuzzle() { game.BackToMenu = 1; }
void DrawPlayScreen() {}
void RedrawPlayScreen() {}
void TakeShownPiece() {}

}  // namespace puzzle
