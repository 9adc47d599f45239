// SPDX-License-Identifier: GPL-3.0-or-later
// The shared game state and its start-up values.
#include "puzzle/game_state.hpp"

namespace puzzle {

GameState game;
Board board;
Buffers buffers;

void ResetGameState() {
    game = GameState{};
    board = Board{};
    buffers = Buffers{};
}

}  // namespace puzzle
