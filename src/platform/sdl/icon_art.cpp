// SPDX-License-Identifier: GPL-3.0-or-later
// The game's icon: drawn from shapes, so it is sharp at any size.
#include "platform/sdl/icon_art.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

namespace platform {
namespace {

// The piece in units of a 32-unit square: a body with a knob on top and one on the right,
// each knob a circle joined to the body by a neck.
struct Box {
    double left, top, right, bottom;
};
struct Circle {
    double x, y, radius;
};
constexpr Box kBody{5, 9, 24, 28};
constexpr Box kTopNeck{12, 7, 17, 9};
constexpr Box kRightNeck{24, 16.5, 26, 20.5};
constexpr Circle kTopKnob{14.5, 5.5, 4.2};
constexpr Circle kRightKnob{27.2, 18.5, 3.8};
constexpr double kOutline = 1.2;  // the dark line inside the edge

// Gold, lighter towards the top left: the light colour where x + y is 0, the deep one where
// x + y is kShadeSpan and beyond. The outline's ink.
constexpr uint32_t kLightGold = 0xFFE070, kDeepGold = 0xC07818, kInk = 0x402008;
constexpr double kShadeSpan = 56;

// The shapes as they fall on a given icon size. Small icons have their straight edges on
// whole pixels, knobs of a whole number of pixels in radius on a pixel corner with their necks
// centred under them, and an outline of whole pixels, so they stay crisp instead of smeared.
struct Shapes {
    Box boxes[3];       // body, top neck, right neck
    Circle circles[2];  // top knob, right knob
    double outline;
};

Shapes ShapesFor(int size) {
    Shapes s{{kBody, kTopNeck, kRightNeck}, {kTopKnob, kRightKnob}, kOutline};
    const double pixel = 32.0 / size;  // one pixel in units
    if (kOutline / pixel >= 2) {
        return s;  // large enough to draw as designed
    }
    auto snap = [pixel](double v) { return std::round(v / pixel) * pixel; };
    for (Box& b : s.boxes) {
        b = {snap(b.left), snap(b.top), snap(b.right), snap(b.bottom)};
    }
    for (Circle& c : s.circles) {
        c = {snap(c.x), snap(c.y), std::max(1.0, std::round(c.radius / pixel)) * pixel};
    }
    auto centred = [&](double middle, double halfWidth) {
        const double half = std::max(1.0, std::round(halfWidth / pixel)) * pixel;
        return std::pair{middle - half, middle + half};
    };
    std::tie(s.boxes[1].left, s.boxes[1].right) =
        centred(s.circles[0].x, (kTopNeck.right - kTopNeck.left) / 2);
    std::tie(s.boxes[2].top, s.boxes[2].bottom) =
        centred(s.circles[1].y, (kRightNeck.bottom - kRightNeck.top) / 2);
    s.outline = std::max(1.0, std::round(kOutline / pixel)) * pixel;
    return s;
}

bool Inside(const Shapes& s, double x, double y) {
    for (const Box& b : s.boxes) {
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) {
            return true;
        }
    }
    for (const Circle& c : s.circles) {
        if (std::hypot(x - c.x, y - c.y) <= c.radius) {
            return true;
        }
    }
    return false;
}

// The outline: a point inside within the outline's width of the outside, tried all round in
// small steps. The body's middle is far from every edge.
bool NearOutside(const Shapes& s, double x, double y) {
    const double d = s.outline;
    const Box& body = s.boxes[0];
    if (x >= body.left + d && x < body.right - d && y >= body.top + d && y < body.bottom - d) {
        return false;
    }
    constexpr int kDirections = 32;
    for (int i = 0; i < kDirections; ++i) {
        const double angle = 2 * 3.14159265358979323846 * i / kDirections;
        if (!Inside(s, x + d * std::cos(angle), y + d * std::sin(angle))) {
            return true;
        }
    }
    return false;
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    auto channel = [&](int shift) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Where a circle crosses the vertical line at x: the y below (sign +1) or above (-1) its
// centre.
double CrossingY(const Circle& c, double x, int sign) {
    return c.y + sign * std::sqrt(c.radius * c.radius - (x - c.x) * (x - c.x));
}

}  // namespace

std::vector<uint32_t> IconPixels(int size) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
    const Shapes shapes = ShapesFor(size);
    const double unit = 32.0 / size;
    constexpr int kSamples = 4;  // smooth edges
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            int inside = 0, edge = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = (px + (sx + 0.5) / kSamples) * unit;
                    const double y = (py + (sy + 0.5) / kSamples) * unit;
                    if (Inside(shapes, x, y)) {
                        ++inside;
                        edge += NearOutside(shapes, x, y) ? 1 : 0;
                    }
                }
            }
            const double cx = (px + 0.5) * unit, cy = (py + 0.5) * unit;
            const double light = std::clamp(1.0 - (cx + cy) / kShadeSpan, 0.0, 1.0);
            const uint32_t gold = Mix(kDeepGold, kLightGold, light);
            const uint32_t ink = edge * 2 > inside ? kInk : gold;
            const double cover = static_cast<double>(inside) / (kSamples * kSamples);
            const uint32_t alpha = static_cast<uint32_t>(std::lround(cover * 255));
            pixels[static_cast<std::size_t>(py) * size + px] = (alpha << 24) | ink;
        }
    }
    return pixels;
}

std::string IconSvg() {
    // The outline of the union of the shapes, clockwise from the body's top left corner: the
    // top neck rises into the top knob, whose arc passes over the top; the right knob's arc
    // bulges out of the body's right side (its neck lies wholly inside the circle).
    const Box& b = kBody;
    const Box& n = kTopNeck;
    const double topLeftY = CrossingY(kTopKnob, n.left, 1);
    const double topRightY = CrossingY(kTopKnob, n.right, 1);
    const double rightUpperY = CrossingY(kRightKnob, b.right, -1);
    const double rightLowerY = CrossingY(kRightKnob, b.right, 1);
    char path[512];
    std::snprintf(path, sizeof path,
                  "M%g %gH%gV%.3fA%g %g 0 1 1 %g %.3fV%gH%gV%.3fA%g %g 0 1 1 %g %.3fV%gH%gZ",
                  b.left, b.top, n.left, topLeftY, kTopKnob.radius, kTopKnob.radius, n.right,
                  topRightY, b.top, b.right, rightUpperY, kRightKnob.radius, kRightKnob.radius,
                  b.right, rightLowerY, b.bottom, b.left);
    // The outline lies inside the edge, as on the pixel icons: a stroke of twice its width,
    // clipped to the piece, with round joins where the knobs meet the body.
    char svg[2048];
    std::snprintf(svg, sizeof svg,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                  "viewBox=\"0 0 32 32\">\n"
                  "  <title>Tessal II</title>\n"
                  "  <defs>\n"
                  "    <linearGradient id=\"gold\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" "
                  "y1=\"0\" x2=\"%g\" y2=\"%g\">\n"
                  "      <stop offset=\"0\" stop-color=\"#%06X\"/>\n"
                  "      <stop offset=\"1\" stop-color=\"#%06X\"/>\n"
                  "    </linearGradient>\n"
                  "    <clipPath id=\"piece\"><path d=\"%s\"/></clipPath>\n"
                  "  </defs>\n"
                  "  <path d=\"%s\" fill=\"url(#gold)\" stroke=\"#%06X\" stroke-width=\"%g\" "
                  "stroke-linejoin=\"round\" clip-path=\"url(#piece)\"/>\n"
                  "</svg>\n",
                  kShadeSpan / 2, kShadeSpan / 2, kLightGold, kDeepGold, path, path, kInk,
                  2 * kOutline);
    return svg;
}

}  // namespace platform
