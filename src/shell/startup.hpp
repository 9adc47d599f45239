// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: start-up, the title cycle, the way out.
#pragma once

#include "input/hot_spot.hpp"

namespace shell {

/// The title menu's items, top to bottom, as `MenuState` holds the highlighted one.
inline constexpr int kBeginGame = 1;
inline constexpr int kHowToPlay = 2;
inline constexpr int kHallOfFameItem = 3;
inline constexpr int kWhatsNew = 4;
inline constexpr int kGetOuttaHere = 5;

/// The title screen's five menu items, top to bottom (hot-spot ids kTitleItem + item).
inline constexpr input::HotSpot kMenuSpots[5] = {
    {107, 107, 201, 120, input::kTitleItem + kBeginGame},
    {103, 127, 205, 139, input::kTitleItem + kHowToPlay},
    {101, 145, 207, 158, input::kTitleItem + kHallOfFameItem},
    {60, 166, 254, 178, input::kTitleItem + kWhatsNew},
    {94, 183, 213, 199, input::kTitleItem + kGetOuttaHere},
};

/// Runs the game until it ends; returns its exit status.
int RunGame();
/// The common way out through the farewell screen.
[[noreturn]] void QuitProgram();

}  // namespace shell
