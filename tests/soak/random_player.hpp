// SPDX-License-Identifier: GPL-3.0-or-later
// A random player on the headless machine: it presses, drags, right-clicks and types across
// every screen, restarts the game whenever it ends, and checks the board, the pointer and the
// game's files between its moves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct SoakReport {
    double virtualSeconds = 0;
    int sessions = 0;                   // runs of the game from start-up to its end
    int endedByQuit = 0;                // farewell or Esc: exit status 0
    int endedByScript = 0;              // the session's moves ran out first
    int moves = 0;                      // hand actions
    int checks = 0;                     // passes of the checks
    int gamesStarted = 0;               // puzzles cut
    int bestTimesWritten = 0;           // "ptimes.vl!" rewritten: a puzzle finished
    int gamesSaved = 0;                 // "piecedat.vl!" rewritten: a save
    std::vector<std::string> problems;  // what did not hold, with the virtual time
};

/// Plays for this many virtual seconds with this seed in the current folder, which holds the
/// game's data files.
SoakReport PlayRandomly(uint32_t seed, double virtualSeconds);

}  // namespace soak
