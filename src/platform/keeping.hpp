// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the puzzle on the board when the program ends or goes out of sight: the game hands
// its way of keeping it to the platform, and a back end calls it at the moment.
#pragma once

#include <string>

namespace platform {

/// Keep the puzzle now: writes the kept puzzle at once when one is on the board and not
/// finished (a back end calls it before the program ends or when its page is hidden).
void KeepPuzzleNow();

/// What KeepPuzzleNow does; nothing until the game sets it (nullptr sets it back to nothing).
void SetPuzzleKeeper(void (*keeper)());

/// The fine time in seconds, read without counting as one of the game's clock reads.
double PortSeconds();

/// A notice in the port's own style, over the picture and never in the game's frame (the
/// runner keeps it for the tests).
void PortNotice(const std::string& text);

}  // namespace platform
