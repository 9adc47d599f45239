// SPDX-License-Identifier: GPL-3.0-or-later
// Reducing a true-colour image to the game's palette registers.
#include "quantise.hpp"

#include <libimagequant.h>

#include <algorithm>
#include <cmath>

namespace pictures {

// Turns a photograph into the puzzle's 300 x 150 indexed picture. PuzzlePicture lays it over
// black, FitTo cuts out the middle and averages it down, and Quantise lets libimagequant choose
// the colours and then renumbers them. The renumbering puts pinned colours in the registers the
// caller names, and palette and pixels are both rewritten through the same table, so they stay in
// step. Pinned indices must be distinct and below the number of colours.
bool Quantise(const RgbaImage& source, int colours, const std::vector<PinnedColour>& pinned,
              IndexedImage& out, std::string& error) {
    liq_attr* attr = liq_attr_create();
    liq_set_max_colors(attr, colours);
    liq_set_min_posterization(attr, 2);  // the DAC keeps 6 bits of each component
    liq_set_speed(attr, 1);
    liq_image* image =
        liq_image_create_rgba(attr, source.pixels.data(), source.width, source.height, 0);
    for (const PinnedColour& p : pinned) {
        liq_image_add_fixed_color(image, liq_color{p.red, p.green, p.blue, 255});
    }
    liq_result* result = nullptr;
    if (liq_image_quantize(image, attr, &result) != LIQ_OK) {
        error = "the quantiser failed";
        liq_image_destroy(image);
        liq_attr_destroy(attr);
        return false;
    }
    liq_set_dithering_level(result, 1.0f);
    std::vector<uint8_t> remapped(static_cast<std::size_t>(source.width) * source.height);
    liq_write_remapped_image(result, image, remapped.data(), remapped.size());
    // The palette is fetched after the remapping, which can still adjust it. It belongs to the
    // result, so the result is destroyed only when the last entry has been used.
    const liq_palette* palette = liq_get_palette(result);

    // Move every pinned colour to its register; the others fill the rest in the quantiser's
    // order.
    const int count = static_cast<int>(palette->count);
    // From the quantiser's entry to the game's register, -1 while undecided. With black pinned to
    // 0 and white to 15, the entries grey, white, black, red get 1, 15, 0, 2.
    std::vector<int> registerOf(count, -1);
    std::vector<bool> taken(colours, false);
    for (const PinnedColour& p : pinned) {
        int best = -1;
        long bestDistance = 0;
        for (int i = 0; i < count; ++i) {
            // An entry already given to an earlier pinned colour cannot serve a second one.
            if (registerOf[i] >= 0) {
                continue;
            }
            const liq_color& c = palette->entries[i];
            const long d =
                std::labs(c.r - p.red) + std::labs(c.g - p.green) + std::labs(c.b - p.blue);
            if (best < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        if (best >= 0) {
            registerOf[best] = p.index;
        }
        // Reserved even when no entry was left for it, so that no other colour lands in the
        // register.
        taken[p.index] = true;
    }
    int next = 0;
    for (int i = 0; i < count; ++i) {
        if (registerOf[i] >= 0) {
            continue;
        }
        while (taken[next]) {
            ++next;
        }
        registerOf[i] = next;
        taken[next] = true;
    }
    out.width = source.width;
    out.height = source.height;
    // Registers that no colour is given stay black.
    out.palette.assign(colours, Colour{0, 0, 0});
    for (int i = 0; i < count; ++i) {
        const liq_color& c = palette->entries[i];
        out.palette[registerOf[i]] = {static_cast<uint8_t>(c.r >> 2),
                                      static_cast<uint8_t>(c.g >> 2),
                                      static_cast<uint8_t>(c.b >> 2)};
    }
    // The quantiser's nearest entry may be slightly off, so the exact pinned colour is written
    // over it, cut to 6 bits: 255 becomes 63.
    for (const PinnedColour& p : pinned) {
        out.palette[p.index] = {static_cast<uint8_t>(p.red >> 2),
                                static_cast<uint8_t>(p.green >> 2),
                                static_cast<uint8_t>(p.blue >> 2)};
    }
    out.pixels.resize(remapped.size());
    for (std::size_t i = 0; i < remapped.size(); ++i) {
        out.pixels[i] = static_cast<uint8_t>(registerOf[remapped[i]]);
    }
    liq_result_destroy(result);
    liq_image_destroy(image);
    liq_attr_destroy(attr);
    return true;
}

// The source is a copy of its own, so darkening it in place does not touch the caller's image.
bool PuzzlePicture(RgbaImage source, IndexedImage& out, std::string& error) {
    // Shown over black before it is scaled, so that a clear pixel darkens only its own share
    // of a puzzle pixel, not the colour of the pixels beside it.
    for (std::size_t i = 0; i < source.pixels.size(); i += 4) {
        const int alpha = source.pixels[i + 3];
        for (int k = 0; k < 3; ++k) {
            source.pixels[i + k] = static_cast<uint8_t>((source.pixels[i + k] * alpha + 127) / 255);
        }
        source.pixels[i + 3] = 255;
    }
    // With 251 colours the pixels use registers 0 to 250; black is held at 0 and white at 15.
    return Quantise(FitTo(source, 300, 150), 251, {{0, 0, 0, 0}, {15, 255, 255, 255}}, out, error);
}

RgbaImage FitTo(const RgbaImage& source, int width, int height) {
    // The largest middle part of the source with the target's shape.
    double cropW = source.width, cropH = source.height;
    // Compares the two shapes by cross-multiplying. For 4000 x 3000 to 300 x 150, 600000 is not
    // above 900000, so the full width stays, the height is cut to 2000 and 500 rows are left off
    // at the top.
    if (cropW * height > cropH * width) {
        cropW = cropH * width / height;
    } else {
        cropH = cropW * height / width;
    }
    const double left = (source.width - cropW) / 2, top = (source.height - cropH) / 2;
    const double sx = cropW / width, sy = cropH / height;
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Average over the source area this pixel covers (at least one source pixel).
            const double x0 = left + x * sx, x1 = std::max(x0 + sx, x0 + 1);
            const double y0 = top + y * sy, y1 = std::max(y0 + sy, y0 + 1);
            double sum[4] = {}, weight = 0;
            for (int v = static_cast<int>(std::floor(y0)); v < static_cast<int>(std::ceil(y1));
                 ++v) {
                // The share of source row v inside the area; wx is the same for columns. An area
                // from 13.33 to 26.67 takes 0.67 of pixel 13, all of 14 to 25 and 0.67 of 26.
                const double wy = std::min<double>(v + 1, y1) - std::max<double>(v, y0);
                for (int u = static_cast<int>(std::floor(x0)); u < static_cast<int>(std::ceil(x1));
                     ++u) {
                    const double wx = std::min<double>(u + 1, x1) - std::max<double>(u, x0);
                    // When enlarging, the one-pixel minimum can reach past the right or bottom
                    // edge; the edge pixel is then repeated.
                    const int cu = std::clamp(u, 0, source.width - 1);
                    const int cv = std::clamp(v, 0, source.height - 1);
                    const uint8_t* p =
                        &source.pixels[(static_cast<std::size_t>(cv) * source.width + cu) * 4];
                    for (int k = 0; k < 4; ++k) {
                        sum[k] += p[k] * wx * wy;
                    }
                    weight += wx * wy;
                }
            }
            // The area is at least one pixel each way, so the weight is not zero, and a weighted
            // mean of bytes stays within 0 to 255.
            for (int k = 0; k < 4; ++k) {
                out.pixels[(static_cast<std::size_t>(y) * width + x) * 4 + k] =
                    static_cast<uint8_t>(std::lround(sum[k] / weight));
            }
        }
    }
    return out;
}

}  // namespace pictures
