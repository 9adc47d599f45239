// Interim font and text calls until the game's own font and renderer are in: nothing is drawn.
// Each definition here goes when its real one lands.
#include "graphics/text.hpp"

namespace graphics {

FontState font;

void LoadFont() {}

void DrawText(const std::string&, int, int, int, int, int, int) {}

void DrawTime(int, int, int, int, int) {}

}  // namespace graphics
