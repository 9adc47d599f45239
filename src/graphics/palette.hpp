// SPDX-License-Identifier: GPL-3.0-or-later
// Palette control and fades: the target and working palettes, ramps, panel colours.
#pragma once

#include <cstdint>

#include "graphics/graphics_state.hpp"

namespace graphics {

void SetDacColor(float index, float red, float green, float blue);
void BlackOutPalette(int n);
void FadeIn(int n);
void FadeOut(int n);
void LoadRampPalette();
void SetPanelColors();

/// A colour as the DAC takes it: red, green and blue of 0..63.
struct DacColour {
    int red, green, blue;
};
/// The palette of a screen on the tiled background: the display's standard palette, the
/// ramps, and the screen's own four panel shades in registers 251..254.
void LoadTiledScreenPalette(const DacColour (&shades)[4]);

}  // namespace graphics
