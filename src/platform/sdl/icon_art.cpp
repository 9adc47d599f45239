// SPDX-License-Identifier: GPL-3.0-or-later
// The game's icon: drawn from shapes, so it is sharp at any size.
#include "platform/sdl/icon_art.hpp"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Inside the piece: the body and its two knobs, in units of a 32-pixel icon.
bool InPiece(double x, double y) {
    const bool body = x >= 5 && x <= 24 && y >= 9 && y <= 28;
    const bool topKnob = std::hypot(x - 14.5, y - 5.5) <= 4.2 || (x >= 12 && x <= 17 && y >= 7);
    const bool rightKnob =
        std::hypot(x - 27.2, y - 18.5) <= 3.8 || (y >= 16.5 && y <= 20.5 && x <= 26);
    return body || (topKnob && y <= 9.5) || (rightKnob && x >= 23.5);
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    auto channel = [&](int shift) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

std::vector<uint32_t> IconPixels(int size) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
    const double unit = 32.0 / size;
    constexpr int kSamples = 4;  // smooth edges
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            int inside = 0, edge = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = (px + (sx + 0.5) / kSamples) * unit;
                    const double y = (py + (sy + 0.5) / kSamples) * unit;
                    if (InPiece(x, y)) {
                        ++inside;
                        // The outline: a point near the outside.
                        if (!InPiece(x - 1.2, y) || !InPiece(x + 1.2, y) || !InPiece(x, y - 1.2) ||
                            !InPiece(x, y + 1.2)) {
                            ++edge;
                        }
                    }
                }
            }
            const double cx = (px + 0.5) * unit, cy = (py + 0.5) * unit;
            // Gold, lighter towards the top left.
            const double light = std::clamp(1.0 - (cx + cy) / 56.0, 0.0, 1.0);
            const uint32_t gold = Mix(0xFFC07818u, 0xFFFFE070u, light);
            const uint32_t ink = edge * 2 > inside ? 0xFF402008u : gold;
            const double cover = static_cast<double>(inside) / (kSamples * kSamples);
            const uint32_t alpha = static_cast<uint32_t>(std::lround(cover * 255));
            pixels[static_cast<std::size_t>(py) * size + px] = (alpha << 24) | (ink & 0xFFFFFF);
        }
    }
    return pixels;
}

}  // namespace platform
