// SPDX-License-Identifier: GPL-3.0-or-later
// The screen services' state and its start-up values.
#include "graphics/graphics_state.hpp"

namespace graphics {

ScreenState screen;
PaletteState palette;
FontState font;

void ResetGraphics() {
    screen = ScreenState{};
    palette = PaletteState{};
    font = FontState{};
}

}  // namespace graphics
