// SPDX-License-Identifier: GPL-3.0-or-later
// What the screen services keep: the character grid, the two palettes, the font.
#pragma once

#include <cstdint>

namespace graphics {

/// The character grid's cursor and colour, and which mode the display is in.
struct ScreenState {
    int16_t cursorRow = 1;
    int16_t cursorColumn = 1;
    int16_t textColour = 15;
    bool textMode = false;
};
extern ScreenState screen;

/// Registers 0..255, components 1..3 (red, green, blue); component 0 is not used.
struct PaletteState {
    int16_t TargetPalette[256][4];
    int16_t WorkingPalette[256][4];
};
extern PaletteState palette;

/// The font's glyph cells, one byte a pixel, and its glyph size.
struct FontState {
    uint8_t FontBits[16385];  // cells 1..16384; cell 0 is not used
    int16_t GlyphWidth;
    int16_t GlyphHeight;
};
extern FontState font;

/// All three as they are before anything is drawn.
void ResetGraphics();

}  // namespace graphics
