// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: start-up, the title cycle, the way out.
#pragma once

#include "input/hot_spot.hpp"

namespace shell {

/// The title screen's five menu items, top to bottom (ids 1..5).
inline constexpr input::HotSpot kMenuSpots[5] = {
    {107, 107, 201, 120, input::kTitleItem + 1}, {103, 127, 205, 139, input::kTitleItem + 2},
    {101, 145, 207, 158, input::kTitleItem + 3}, {60, 166, 254, 178, input::kTitleItem + 4},
    {94, 183, 213, 199, input::kTitleItem + 5},
};

/// Runs the game until it ends; returns its exit status.
int RunGame();
/// The common way out through the farewell screen.
[[noreturn]] void QuitProgram();

}  // namespace shell
