// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse gateway: every mouse operation is one call of the driver through four registers.
#include "input/mouse.hpp"

#include "common/numeric.hpp"
#include "platform/platform.hpp"

namespace input {

// Each register is both argument and answer: callers load ax with the function number and read
// back whatever the driver leaves in the same variables.
void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
    platform::MouseCall(ax, bx, cx, dx);
}

int16_t MouseDetect() {
    int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    MouseCall(ax, bx, cx, dx);
    return ax;
}

void MouseCommand(int fn) {
    int16_t ax = static_cast<int16_t>(fn), bx = 0, cx = 0, dx = 0;
    MouseCall(ax, bx, cx, dx);
}

MouseReading MouseRead() {
    int16_t ax = 3, bx = 0, cx = 0, dx = 0;
    MouseCall(ax, bx, cx, dx);
    MouseReading r;
    // Bit 0 of bx is the left button and bit 1 the right; WaitForClick compares left with -1
    // directly.
    r.left = (bx & 1) ? -1 : 0;
    r.right = (bx & 2) ? -1 : 0;
    r.x = cx;
    r.y = dx;
    return r;
}

void SetMousePos(int x, int y) {
    int16_t ax = 4, bx = 0, cx = static_cast<int16_t>(x), dx = static_cast<int16_t>(y);
    MouseCall(ax, bx, cx, dx);
}

void SetMouseRange(int xMin, int yMin, int xMax, int yMax) {
    int16_t ax = 7, bx = 0, cx = static_cast<int16_t>(xMin), dx = static_cast<int16_t>(xMax);
    MouseCall(ax, bx, cx, dx);
    // Each axis has its own function; all four registers are loaded again because the first call
    // may have changed them.
    ax = 8, bx = 0, cx = static_cast<int16_t>(yMin), dx = static_cast<int16_t>(yMax);
    MouseCall(ax, bx, cx, dx);
}

void UpdatePointer(const MouseReading& reading) {
    // The driver counts two x units per screen pixel but one y unit. Dividing as float keeps the
    // half for RoundToInt: 7 gives 3.5 and so 4, 5 gives 2.5 and so 2.
    state.PointerX = static_cast<int16_t>(common::RoundToInt(static_cast<float>(reading.x) / 2));
    state.PointerY = reading.y;
}

std::string ReadKey() { return platform::KeyRead(); }

void DropKeys() {
    while (!ReadKey().empty()) {
    }
}

}  // namespace input
