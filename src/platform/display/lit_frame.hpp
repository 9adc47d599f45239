// SPDX-License-Identifier: GPL-3.0-or-later
// The frame as the player sees it: through the DAC in true colour, the game's pointer drawn
// over it. The window and the page show this, through the sharp scaler.
#pragma once

#include "platform/display/sharp_scaler.hpp"
#include "platform/machine.hpp"

namespace platform {

/// The machine's frame through its DAC, with our arrow drawn with its tip at screen pixel
/// (pointerX, pointerY) when the pointer is shown.
void LightFrame(const Machine& machine, bool pointerShown, int pointerX, int pointerY,
                TrueColourFrame& lit);

/// True when some pixel of the machine's frame shows a colour other than black.
bool FrameIsLit(const Machine& machine);

/// The smallest rectangle of frame pixels x0..x1, y0..y1 that holds every pixel in which the
/// two frames differ; false when they are the same.
bool ChangedPixels(const TrueColourFrame& a, const TrueColourFrame& b, int& x0, int& x1, int& y0,
                   int& y1);

}  // namespace platform
