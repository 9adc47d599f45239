// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzle's clock: the seconds since the game started, as the best times and saved games
// keep them.
#pragma once

#include <cstdint>

namespace puzzle {

/// The clock minus the game's start, rounded, held to what a best time can store.
int16_t ElapsedSinceStart();

}  // namespace puzzle
