// Interim game calls until the saved games are in.
// Each definition here goes when its real one lands.
#include "puzzle/saved_game.hpp"

namespace puzzle {

void SaveLoadDialog(int) {}

}  // namespace puzzle
