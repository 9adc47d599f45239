// SPDX-License-Identifier: GPL-3.0-or-later
// Reducing a true-colour image to the game's palette registers.
#pragma once

#include <vector>

#include "game_picture.hpp"

namespace pictures {

/// A colour the palette must hold at a given register.
struct PinnedColour {
    int index;
    uint8_t red, green, blue;  // 8-bit
};

/// Quantises to `colours` registers (0..colours - 1) with dithering; each pinned colour sits at
/// its register. Fails with a reason.
bool Quantise(const RgbaImage& source, int colours, const std::vector<PinnedColour>& pinned,
              IndexedImage& out, std::string& error);

/// A puzzle picture from a photograph: its middle cut to 2:1 and scaled to 300 x 150, any
/// transparency shown over black, 251 registers with dithering, register 0 black (also the
/// empty screen around the picture) and 15 white (the frame and the chooser's labels).
bool PuzzlePicture(RgbaImage source, IndexedImage& out, std::string& error);

/// Crops the middle of the image to the shape of width x height and scales it to that size,
/// averaging the source pixels under each new one.
RgbaImage FitTo(const RgbaImage& source, int width, int height);

}  // namespace pictures
