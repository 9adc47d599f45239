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

/// As it is before the first reading.
void ResetInput();

}  // namespace input
