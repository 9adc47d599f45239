// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzle's clock.
#include "puzzle/clock.hpp"

#include <algorithm>

#include "common/numeric.hpp"
#include "platform/platform.hpp"
#include "puzzle/game_state.hpp"

namespace puzzle {

int16_t ElapsedSinceStart() {
    const double elapsed =
        static_cast<double>(platform::TimeOfDay()) - static_cast<double>(board.StartTime);
    // Safer than the original: a game longer than 32767 seconds no longer overflows the 16-bit
    // time; it counts as 32767 seconds (09:06:07).
    const double held = std::clamp(elapsed, -32768.0, 32767.0);
    return static_cast<int16_t>(common::RoundToInt(held));
}

}  // namespace puzzle
