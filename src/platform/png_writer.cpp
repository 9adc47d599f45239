// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files of the frame.
#include "platform/png_writer.hpp"

#include <png.h>

#include <cstdio>
#include <vector>

namespace platform {
namespace {

// Writes rows through libpng into the open file; the callback fills one row at a time.
template <typename Setup, typename Row>
bool WriteRows(std::FILE* f, int height, Setup setup, Row row) {
    // With no handlers given, libpng reports an error by jumping to the setjmp point below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null tests come first because png_jmpbuf needs a live png. A libpng error in any later
    // call, callbacks included, returns here with a nonzero value. That jump runs no destructors,
    // so the callbacks must hold only plain locals; the row buffer lives in the caller.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    setup(png, info);
    // Setup has to run before this, since the header and palette go out here, ahead of the first
    // row.
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, row(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A picture appears under its name only once it is written whole: it is written beside it
// first and then takes the name, so whoever looks at the folder never finds half a picture.
template <typename Setup, typename Row>
bool WritePng(const std::string& fileName, int height, Setup setup, Row row) {
    const std::string temporary = fileName + ".part";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool written = WriteRows(f, height, setup, row);
    // The file is closed even after a failed write, and the result counts: buffered bytes may
    // reach the disk only now, and a full disk shows up here.
    const bool closed = std::fclose(f) == 0;
    // The rename is tried only after a good write and close, so on failure a picture already under
    // that name stays.
    if (!written || !closed || std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WriteIndexedPng(const std::string& fileName, const uint8_t (*frame)[320],
                     const uint8_t (*dac)[3]) {
    return WritePng(
        fileName, 200,
        [&](png_structp png, png_infop info) {
            png_set_IHDR(png, info, 320, 200, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_color colours[256];
            for (int i = 0; i < 256; ++i) {
                // Full brightness stays full: 63 gives 252 | 3 = 255, and 32 gives 128 | 2 = 130.
                colours[i] = {Widen(dac[i][0]), Widen(dac[i][1]), Widen(dac[i][2])};
            }
            png_set_PLTE(png, info, colours, 256);
        },
        [&](int y) { return const_cast<png_bytep>(frame[y]); });
}

bool WriteRgbPng(const std::string& fileName, const uint32_t* pixels, int width, int height,
                 bool withAlpha) {
    const int channels = withAlpha ? 4 : 3;
    // One row's buffer, refilled for each row; libpng has finished with it when png_write_row
    // returns.
    std::vector<png_byte> line(static_cast<std::size_t>(width) * channels);
    return WritePng(
        fileName, height,
        [&](png_structp png, png_infop info) {
            png_set_IHDR(png, info, static_cast<png_uint_32>(width),
                         static_cast<png_uint_32>(height), 8,
                         withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        },
        [&](int y) {
            const uint32_t* src = pixels + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                png_byte* out = &line[static_cast<std::size_t>(x) * channels];
                // Shifts give PNG's byte order on any machine: 0xFF204060 becomes 20 40 60, then
                // FF if alpha is kept.
                out[0] = static_cast<png_byte>(src[x] >> 16);
                out[1] = static_cast<png_byte>(src[x] >> 8);
                out[2] = static_cast<png_byte>(src[x]);
                if (withAlpha) {
                    out[3] = static_cast<png_byte>(src[x] >> 24);
                }
            }
            return line.data();
        });
}

}  // namespace platform
