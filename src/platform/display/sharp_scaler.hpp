// SPDX-License-Identifier: GPL-3.0-or-later
// The sharp scaler: the frame in true colour drawn into a 32-bit picture of any size, every
// frame pixel the same size, only the pixels that lie across an edge mixed, never a blur.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/window_layout.hpp"

namespace platform {

/// The frame in true colour, 0xRRGGBB, as it is to be shown (pointer drawn in).
using TrueColourFrame = uint32_t[200][320];

/// Where the three channels lie in a 32-bit pixel of the target, how many low bits each
/// loses, and the bits every pixel has set (its alpha).
struct PixelFormat {
    int redShift = 16, greenShift = 8, blueShift = 0;
    int redLoss = 0, greenLoss = 0, blueLoss = 0;
    uint32_t alwaysSet = 0;
};

/// A 32-bit picture to draw into: rows `pitch` bytes apart.
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    PixelFormat format;
};

class SharpScaler {
public:
    /// Lays the frame out over the rectangle `picture` of the target.
    void Layout(const Rect& picture);
    const Rect& Picture() const { return picture_; }

    /// Draws the target's area (columns area.x .. area.x + area.w - 1, rows likewise) from the
    /// frame; what lies outside the picture is black. The area must lie inside the target.
    void Draw(const TrueColourFrame& frame, const PixelTarget& target, const Rect& area) const;

    /// The area of the target that shows any of the frame pixels x0..x1, y0..y1.
    Rect AreaShowing(int x0, int x1, int y0, int y1) const;

private:
    Rect picture_;
    std::vector<Tap> columns_;  // for each picture column, the frame columns it shows
    std::vector<Tap> rows_;
};

}  // namespace platform
