// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold of the board and of the game's files whatever the player or the data did.
#pragma once

#include <string>

namespace fuzz {

/// The board out of the box: the levels of the pieces out are 1..n once each, `StackOrder`
/// agrees with them, and every piece out lies inside the puzzle area (the piece hanging on the
/// pointer aside, whose position is where it was taken from). Empty when all holds, else
/// what does not.
std::string BoardProblem();

/// "ptimes.vl!" is there with its 400 bytes at least.
std::string BestTimesFileProblem(const std::string& path);

/// "piecedat.vl!" is whole: two header lines and the piece lines of both slots, numbers in
/// decimal between commas, CR LF line ends, one of the four sizes and a picture 0..3 in each
/// header, and nothing after the last line.
std::string SavedGamesFileProblem(const std::string& path);

}  // namespace fuzz
