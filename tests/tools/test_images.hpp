// SPDX-License-Identifier: GPL-3.0-or-later
// Images the picture tools' tests read: a busy test card, and any image written as a JPEG.
#pragma once

#include <jpeglib.h>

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

// An image as a JPEG of quality 95.
inline bool WriteJpeg(const std::string& path, const RgbaImage& image) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<std::size_t>(image.width) * 3);
    while (info.next_scanline < info.image_height) {
        const std::size_t y = info.next_scanline;
        for (int x = 0; x < image.width; ++x) {
            for (int k = 0; k < 3; ++k) {
                row[x * 3 + k] = image.pixels[(y * image.width + x) * 4 + k];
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
