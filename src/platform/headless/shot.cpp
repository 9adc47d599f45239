// Shots of the frame: a 320 x 200 indexed PNG with the DAC's palette.
#include <png.h>

#include <cstdio>

#include "platform/headless/headless.hpp"
#include "platform/machine.hpp"

namespace platform::headless {

bool WriteShot(const std::string& fileName) {
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    const Machine& m = TheMachine();
    png_init_io(png, f);
    png_set_IHDR(png, info, 320, 200, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) {
        auto widen = [](uint8_t v) { return static_cast<png_byte>((v << 2) | (v >> 4)); };
        colours[i] = {widen(m.dac[i][0]), widen(m.dac[i][1]), widen(m.dac[i][2])};
    }
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < 200; ++y) {
        png_write_row(png, m.frame[y]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace platform::headless
