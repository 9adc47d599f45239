// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the machine both back ends share: frame buffer, DAC, mouse driver, key queue.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

/// The mouse driver's own state (INT 33h): position and ranges in driver units.
struct MouseDriver {
    bool present = true;
    int16_t shown = -1;  // visibility counter: drawn only at 0
    int16_t x = 320, y = 100;
    int16_t xMin = 0, xMax = 639, yMin = 0, yMax = 199;
    int16_t buttons = 0;               // bit 0 left, bit 1 right
    int16_t unread = 0;                // pressed since the game last read the buttons
    int16_t releaseLater = 0;          // released before the game saw the press
    int16_t handX = 320, handY = 100;  // where the hand last put the mouse, before clamping
};

/// The keyboard buffer holds 15 keys, like the PC's; further keys are dropped.
inline constexpr std::size_t kKeyQueueSize = 15;

/// Keys waiting to be read, oldest first.
struct KeyQueue {
    std::array<std::string, kKeyQueueSize> keys;
    std::size_t head = 0;
    std::size_t count = 0;
};

struct Machine {
    uint8_t frame[200][320];
    uint8_t dac[256][3];
    int dacIndex;
    int dacComponent;
    MouseDriver mouse;
    KeyQueue keys;
    uint32_t rndState;
    uint64_t frameVersion;    // bumped by every frame or DAC change
    uint64_t pointerVersion;  // bumped by every pointer move or visibility change
};

/// The one machine.
Machine& TheMachine();

/// Powers the machine on again: black frame and DAC, mouse driver reset, no keys.
void ResetMachine();

// ---- What the back ends feed in ----

/// The hand moved the mouse to (x, y) in driver units; the driver clamps it to its range.
void HandMoveTo(int x, int y);

/// The hand holds these buttons (bit 0 left, bit 1 right).
void HandButtons(int buttons);

/// A button went down or up (bit 0 left, bit 1 right). A press is reported to at least one
/// reading of the buttons, so a click quicker than the game's loop is never lost.
void HandPress(int button);
void HandRelease(int button);

/// A key pressed: one character, or "\0" followed by the scan code for an extended key.
void PushKey(const std::string& key);

/// Whether the pointer is drawn now, and where in screen pixels.
bool PointerVisible();
int PointerScreenX();
int PointerScreenY();

}  // namespace platform
