// SPDX-License-Identifier: GPL-3.0-or-later
// Palette control and fades: the target and working palettes, ramps, panel colours.
#pragma once

#include <cstdint>

namespace graphics {

/// Registers 0..255, components 1..3 (red, green, blue); component 0 is not used.
struct PaletteState {
    int16_t TargetPalette[256][4];
    int16_t WorkingPalette[256][4];
};
extern PaletteState palette;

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
