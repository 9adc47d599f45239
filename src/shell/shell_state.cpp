// SPDX-License-Identifier: GPL-3.0-or-later
// The game shell's state and its start-up values.
#include "shell/shell_state.hpp"

namespace shell {

ShellState state;

void ResetShell() { state = ShellState{}; }

}  // namespace shell
