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

}  // namespace graphics
