// SPDX-License-Identifier: GPL-3.0-or-later
// The game's storage, reset in one place.
#include "shell/storage.hpp"

#include "graphics/graphics_state.hpp"
#include "halloffame/halloffame_state.hpp"
#include "input/input_state.hpp"
#include "music/music_state.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/kept_puzzle.hpp"
#include "selection/selection_state.hpp"
#include "shell/shell_state.hpp"

namespace shell {

// Each subsystem resets its own state, so a new one needs its call added here. Anything read from
// files must be loaded afterwards, or these resets would discard it.
void CreateStorage() {
    graphics::ResetGraphics();
    input::ResetInput();
    music::ResetMusic();
    puzzle::ResetGameState();
    puzzle::ResetKeeping();
    selection::ResetSelection();
    halloffame::ResetHallOfFame();
    ResetShell();
}

}  // namespace shell
