// SPDX-License-Identifier: GPL-3.0-or-later
// What the game shell keeps: the step of the how-to-play demonstration.
#pragma once

#include <cstdint>

namespace shell {

struct ShellState {
    /// How far the player has come in the how-to-play demonstration.
    int16_t TutorialStep = 0;
};
extern ShellState state;

/// As it is before the title screen is first drawn.
void ResetShell();

}  // namespace shell
