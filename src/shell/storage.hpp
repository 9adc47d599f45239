// SPDX-License-Identifier: GPL-3.0-or-later
// The game's storage: every subsystem's state back to its start-up values at once.
#pragma once

namespace shell {

/// All storage as it is before anything is drawn: the screen services', the input's, the
/// music's, the puzzle's, the hall of fame's and the shell's. Start-up calls it, and so does
/// every test that starts the game afresh.
void CreateStorage();

}  // namespace shell
