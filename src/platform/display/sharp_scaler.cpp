// SPDX-License-Identifier: GPL-3.0-or-later
// The sharp scaler.
#include "platform/display/sharp_scaler.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

// Blends b into a by weight/256, so weight must stay within 0..256. Red and blue share one
// multiplication because the empty byte between them takes blue's carry; the largest red product,
// 0xFF000000, still fits 32 bits. Blue 255 against 0 at weight 64 gives 255 * 192 >> 8 = 191.
uint32_t Mix(uint32_t a, uint32_t b, int weight) {
    if (weight == 0 || a == b) {
        return a;
    }
    const uint32_t rb = ((a & 0xFF00FF) * static_cast<uint32_t>(256 - weight) +
                         (b & 0xFF00FF) * static_cast<uint32_t>(weight)) >>
                        8;
    const uint32_t g = ((a & 0x00FF00) * static_cast<uint32_t>(256 - weight) +
                        (b & 0x00FF00) * static_cast<uint32_t>(weight)) >>
                       8;
    // The masks drop the fraction bits that the shift leaves in the neighbouring channel's place.
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

// The target pixels [first, last] that show any of the frame pixels lo..hi of one axis.
void Span(const std::vector<Tap>& taps, int lo, int hi, int& first, int& last) {
    // Both searches need taps whose first and second never decrease. A target pixel blending frame
    // pixels 9 and 10 is found for lo = 10 through its second and for hi = 9 through its first.
    first = static_cast<int>(std::lower_bound(taps.begin(), taps.end(), lo,
                                              [](const Tap& t, int v) { return t.second < v; }) -
                             taps.begin());
    last = static_cast<int>(std::upper_bound(taps.begin(), taps.end(), hi,
                                             [](int v, const Tap& t) { return v < t.first; }) -
                            taps.begin()) -
           1;
}

}  // namespace

void SharpScaler::Layout(const Rect& picture) {
    // Draw indexes the taps by offset within the picture, so rectangle and taps must change
    // together, and Layout must come before Draw.
    picture_ = picture;
    columns_ = ScalingTaps(320, picture.w);
    rows_ = ScalingTaps(200, picture.h);
}

void SharpScaler::Draw(const TrueColourFrame& frame, const PixelTarget& target,
                       const Rect& area) const {
    const PixelFormat& f = target.format;
    auto map = [&f](uint32_t rgb) {
        // Each channel loses its low bits, then moves into place: loss 3 and shift 11 turn red 255
        // into 31 << 11. Black goes through map too, so it carries alwaysSet.
        return ((((rgb >> 16) & 0xFF) >> f.redLoss) << f.redShift) |
               ((((rgb >> 8) & 0xFF) >> f.greenLoss) << f.greenShift) |
               (((rgb & 0xFF) >> f.blueLoss) << f.blueShift) | f.alwaysSet;
    };
    const Rect& r = picture_;
    uint8_t* base = target.pixels;
    const uint32_t black = map(0);
    // Nothing is clipped against the target, so the caller must pass an area that lies inside it.
    const int x0 = area.x, x1 = area.x + area.w;  // target columns [x0, x1)
    uint32_t line[320];
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * target.pitch);
        const int py = y - r.y;
        if (py < 0 || py >= r.h) {
            std::fill(row + x0, row + x1, black);
            continue;
        }
        const Tap& ty = rows_[static_cast<std::size_t>(py)];
        // A row that shows the same frame row as the one above it is a copy of that row.
        if (y > area.y && py > 0 && ty.weight == 0 && rows_[py - 1].weight == 0 &&
            rows_[py - 1].first == ty.first) {
            // The row above was finished earlier in this same call, which y > area.y ensures, so
            // its black side borders are copied along with the picture.
            std::memcpy(row + x0, base + static_cast<std::ptrdiff_t>(y - 1) * target.pitch + 4 * x0,
                        static_cast<std::size_t>(x1 - x0) * 4);
            continue;
        }
        // The vertical blend is done once per target row, so target columns that share a frame
        // column reuse it.
        for (int x = 0; x < 320; ++x) {
            line[x] = Mix(frame[ty.first][x], frame[ty.second][x], ty.weight);
        }
        for (int x = x0; x < x1; ++x) {
            const int px = x - r.x;
            if (px < 0 || px >= r.w) {
                row[x] = black;
                continue;
            }
            const Tap& tx = columns_[static_cast<std::size_t>(px)];
            // Mixing needs the 0xRRGGBB layout, so conversion to the target's format comes last.
            row[x] = map(Mix(line[tx.first], line[tx.second], tx.weight));
        }
    }
}

Rect SharpScaler::AreaShowing(int x0, int x1, int y0, int y1) const {
    int left = 0, right = 0, top = 0, bottom = 0;
    Span(columns_, x0, x1, left, right);
    Span(rows_, y0, y1, top, bottom);
    // Span's ends are inclusive, hence the + 1: left 6 and right 11 make a width of 6.
    return {picture_.x + left, picture_.y + top, right - left + 1, bottom - top + 1};
}

}  // namespace platform
