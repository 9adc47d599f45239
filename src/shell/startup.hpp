// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: start-up, the title cycle, the way out.
#pragma once

#include "puzzle/hotspots.hpp"

namespace shell {

/// The title screen's five menu items, top to bottom (ids 1..5).
inline constexpr puzzle::HotSpot kMenuSpots[5] = {
    {107, 107, 201, 120, puzzle::kTitleItem + 1}, {103, 127, 205, 139, puzzle::kTitleItem + 2},
    {101, 145, 207, 158, puzzle::kTitleItem + 3}, {60, 166, 254, 178, puzzle::kTitleItem + 4},
    {94, 183, 213, 199, puzzle::kTitleItem + 5},
};

/// Runs the game until it ends; returns its exit status.
int RunGame();
/// The common way out through the farewell screen.
[[noreturn]] void QuitProgram();

}  // namespace shell
