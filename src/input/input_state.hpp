// SPDX-License-Identifier: GPL-3.0-or-later
// What the input services keep for the screens.
#pragma once

#include <cstdint>

namespace input {

/// Shared by every screen loop: the pointer in screen pixels and the button latch.
struct InputState {
    int16_t PointerX = 0;
    int16_t PointerY = 0;
    int16_t ButtonLatch = 0;
};
extern InputState state;

/// Flags through which the hot-spot actions answer the loops of more than one screen.
struct HotSpotFlags {
    int16_t DoneFlag = 0;     // "DONE" or "Cancel" was clicked
    int16_t BackToMenu = 0;   // the game goes back to the title: a restart, or Esc on a chooser
    int16_t MenuState = 0;    // the title's highlighted item, or the play screen's open menu
    int16_t OverHotSpot = 0;  // the pointer is still on the highlighted item
};
extern HotSpotFlags flags;

/// As it is before the first reading.
void ResetInput();

}  // namespace input
