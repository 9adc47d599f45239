// SPDX-License-Identifier: GPL-3.0-or-later
// The display's own 8 x 8 font for the character grid and the text screen.
#pragma once

#include <cstdint>

namespace graphics {

/// Eight rows of character code, top row first; bit 7 is the leftmost pixel.
const uint8_t* BuiltinGlyph(uint8_t code);

}  // namespace graphics
