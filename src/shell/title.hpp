// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen and its main menu.
#pragma once

#include "shell/shell_state.hpp"

namespace shell {

void DrawTitleScreen();

}  // namespace shell

namespace shell {

/// The title picture and tile are let go when a menu choice is taken.
void DiscardTitleArt();

}  // namespace shell
