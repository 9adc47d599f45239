// SPDX-License-Identifier: GPL-3.0-or-later
// The farewell screen, the last thing the program shows.
#pragma once

namespace shell {

/// The farewell message, line by line; each line is drawn twice.
inline constexpr const char* kFarewellLines[6] = {
    "For only $5, you can purchase the",  "C++ 20 source code - this includes",
    "SoundBlaster, mouse, and graphics",  "routines. Now you can show off to",
    "all of your C++ 20 chums! Refer to", "TESSAL2.TXT for further details.",
};

/// Ends the program with status 0 after a click or a key.
[[noreturn]] void FarewellScreen();

}  // namespace shell
