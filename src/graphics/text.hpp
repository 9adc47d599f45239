// SPDX-License-Identifier: GPL-3.0-or-later
// The game's bitmap font ("standard.vlf") and the text renderer with its ten styles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "graphics/graphics_state.hpp"

namespace graphics {

/// The most the game reads of the font file: 128 glyphs of at most 128 cells and the header
/// take some 2 100 bytes; a larger file is not a font and is refused unread.
inline constexpr std::size_t kFontFileBound = 65536;

/// Reads "standard.vlf"; a missing, empty, unreadable or inkless font ends the program with
/// its message.
void LoadFont();
/// The font from the bytes of a font file; glyphs too large for the table end the program
/// with its message.
void LoadFontBytes(std::span<const uint8_t> bytes);

void DrawText(const std::string& text, int x, int y, int stepX, int stepY, int style, int colour);

/// One `DrawText` call of a screen's table of texts.
struct TextLine {
    const char* text;
    int x, y, stepX, stepY, style, colour;
};

/// Draws the lines of a table in order.
void DrawLines(std::span<const TextLine> lines);

/// A label both ways, as the menus have it: printed on the character grid at (row, column) in
/// the grid's colour (with a line end unless told otherwise), then drawn in the game's font
/// at (x, y), steps 1, style 1, in `colour` over it.
void DrawLabel(const std::string& text, int row, int column, int x, int y, int colour,
               bool newLine = true);

/// The line at the foot of the information pages.
inline constexpr const char* kClickToContinue = "< Click mouse button to continue >";

/// Hours:minutes:seconds, each field of two digits at least.
void DrawTime(int x, int y, int seconds, int style, int colour);

}  // namespace graphics
