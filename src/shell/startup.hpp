// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: start-up, the title cycle, the way out.
#pragma once

namespace shell {

/// Runs the game until it ends; returns its exit status.
int RunGame();
/// The common way out through the farewell screen.
[[noreturn]] void QuitProgram();

}  // namespace shell
