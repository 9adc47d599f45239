// SPDX-License-Identifier: GPL-3.0-or-later
// Images the picture tools' tests read: a busy test card, and any image written as a JPEG,
// in any of its colour spaces.
#pragma once

#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "picture_io.hpp"

namespace pictures {

// A busy true-colour test card of 600 x 400: gradients, stripes and a white and a black bar.
inline RgbaImage TestCard() {
    RgbaImage card;
    card.width = 600;
    card.height = 400;
    for (int y = 0; y < card.height; ++y) {
        for (int x = 0; x < card.width; ++x) {
            uint8_t r = static_cast<uint8_t>(x * 255 / 599),
                    g = static_cast<uint8_t>(y * 255 / 399);
            uint8_t b = static_cast<uint8_t>(((x / 16 + y / 16) % 2) ? 200 : 40);
            if (y >= 180 && y < 220) {
                r = g = b = x < 300 ? 255 : 0;
            }
            card.pixels.insert(card.pixels.end(), {r, g, b, 255});
        }
    }
    return card;
}

// How a test JPEG is stored.
struct JpegOptions {
    J_COLOR_SPACE stored = JCS_YCbCr;  // or JCS_GRAYSCALE (from the red), JCS_CMYK, JCS_YCCK
    int quality = 95;
    bool fullResolution = false;  // colour kept at every pixel, not every other one
    // Inks (JCS_CMYK, JCS_YCCK) as Adobe's programs store them: inverted, 255 for none, with
    // Adobe's APP14 segment. Without it (CMYK only) the inks are plain and there is no APP14.
    bool adobe = true;
    std::vector<std::string> app1;  // the data of APP1 segments, in order
};

// The inks that print a colour: as much black as its brightest channel leaves, and of each
// other ink what dims that channel from the brightest.
inline std::array<uint8_t, 4> Inks(const uint8_t* rgb) {
    const int most = std::max({rgb[0], rgb[1], rgb[2]});
    std::array<uint8_t, 4> inks{0, 0, 0, static_cast<uint8_t>(255 - most)};
    for (int k = 0; k < 3 && most > 0; ++k) {
        inks[k] = static_cast<uint8_t>(255 - (rgb[k] * 255 + most / 2) / most);
    }
    return inks;
}

// An image as a JPEG.
inline bool WriteJpeg(const std::string& path, const RgbaImage& image,
                      const JpegOptions& options = {}) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool grey = options.stored == JCS_GRAYSCALE;
    const bool inks = options.stored == JCS_CMYK || options.stored == JCS_YCCK;
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = grey ? 1 : inks ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : inks ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, options.stored);
    info.write_Adobe_marker = inks && options.adobe;
    if (options.fullResolution) {
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
        }
    }
    jpeg_set_quality(&info, options.quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (const std::string& data : options.app1) {
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(data.data()),
                          static_cast<unsigned>(data.size()));
    }
    const int components = info.input_components;
    const uint8_t invert = inks && options.adobe ? 255 : 0;
    std::vector<uint8_t> row(static_cast<std::size_t>(image.width) * components);
    while (info.next_scanline < info.image_height) {
        const std::size_t y = info.next_scanline;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* pixel = &image.pixels[(y * image.width + x) * 4];
            if (inks) {
                const std::array<uint8_t, 4> ink = Inks(pixel);
                for (int k = 0; k < 4; ++k) {
                    row[x * 4 + k] = ink[k] ^ invert;
                }
            } else {
                std::copy(pixel, pixel + components, &row[x * components]);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
    return true;
}

}  // namespace pictures
