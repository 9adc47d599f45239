// Interim chooser calls until the choosers are in.
// Each definition here goes when its real one lands.
#include "puzzle/game_state.hpp"
#include "selection/choosers.hpp"

namespace selection {

// "Begin game" goes back to the title until the game is in.
void ChoosePicture() { puzzle::game.BackToMenu = 1; }
void ChooseSize() {}
void DrawBestTimesPanel() {}

}  // namespace selection
