// Interim character-grid font: a hollow box for every printable character, until the
// project's own 8 x 8 face is drawn under assets/.
#include "graphics/builtin_font.hpp"

namespace graphics {

const uint8_t* BuiltinGlyph(uint8_t code) {
    static const uint8_t kBlank[8] = {};
    static const uint8_t kBox[8] = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};
    return (code > 32 && code < 127) ? kBox : kBlank;
}

}  // namespace graphics
