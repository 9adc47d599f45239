// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the puzzle on the board when the program ends or goes out of sight.
#include "platform/keeping.hpp"

#include "platform/backend.hpp"

namespace platform {
namespace {

void (*puzzleKeeper)() = nullptr;

}  // namespace

void KeepPuzzleNow() {
    if (puzzleKeeper != nullptr) {
        puzzleKeeper();
    }
}

void SetPuzzleKeeper(void (*keeper)()) { puzzleKeeper = keeper; }

double PortSeconds() { return backend::Seconds(); }

}  // namespace platform
