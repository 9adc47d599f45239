// The farewell screen, the last thing the program shows.
#pragma once

namespace shell {

/// Ends the program with status 0 after a click or a key.
[[noreturn]] void FarewellScreen();

}  // namespace shell
