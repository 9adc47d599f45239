// SPDX-License-Identifier: GPL-3.0-or-later
// The page's picture: the frame and pointer scaled sharply into the canvas, letterboxed.
#pragma once

#include "platform/display/window_layout.hpp"

namespace platform::web {

/// The canvas now has this many pixels; the next present repaints it whole.
void VideoResize(int width, int height);
/// The picture's rectangle in canvas pixels.
const Rect& VideoPicture();
/// Puts what changed since the last present on the canvas, the pointer's arrow only when
/// `drawPointer`; false when nothing had.
bool VideoPresent(bool drawPointer);

}  // namespace platform::web
