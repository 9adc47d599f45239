// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the fourth puzzle picture: a mountain lake at sunset, with clouds, pines and a
// flowery shore, so that every part of the picture has colour and detail for the puzzler.
// Everything comes from fixed noise, so every build paints the same picture.
//
//   landscape OUT.png
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>

#include "picture_io.hpp"

namespace {

using Rgb = std::array<double, 3>;  // 0..1

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

Rgb Scale(const Rgb& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }

double Smooth(double t) { return t * t * (3 - 2 * t); }

uint32_t Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double Random01(int x, int y, int seed) { return (Hash(x, y, seed) & 0xFFFFFF) / 16777216.0; }

// Value noise, 0..1.
double Noise(double x, double y, int seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const double fx = Smooth(x - ix), fy = Smooth(y - iy);
    const double a = Random01(ix, iy, seed), b = Random01(ix + 1, iy, seed);
    const double c = Random01(ix, iy + 1, seed), d = Random01(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double Fbm(double x, double y, int seed, int octaves = 5) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Noise(x, y, seed + o * 17);
        total += amplitude;
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum / total;
}

constexpr double kHorizon = 0.56;  // the lake's far shore, as a fraction of the height
constexpr double kSunX = 1.32, kSunY = 0.31;

// The sky with its clouds and the sun, at (u, v): u 0..2 across, v 0..1 down.
Rgb Sky(double u, double v) {
    const Rgb top{0.16, 0.12, 0.42}, middle{0.78, 0.36, 0.46}, low{1.0, 0.66, 0.30};
    Rgb c = v < 0.3 ? Mix(top, middle, v / 0.3) : Mix(middle, low, (v - 0.3) / 0.26);
    // The sun's glow.
    const double d = std::hypot((u - kSunX) * 0.9, v - kSunY);
    c = Mix(c, Rgb{1.0, 0.92, 0.62}, std::exp(-d * 9) * 0.9);
    if (d < 0.045) {
        c = Mix(Rgb{1.0, 0.97, 0.80}, c, d / 0.045 * 0.3);
    }
    // Long clouds, lit pink and gold from below.
    const double n = Fbm(u * 3.2, v * 9.0, 11);
    const double cloud = std::clamp((n - 0.50) * 4.0, 0.0, 1.0) * (1.0 - v / kHorizon * 0.6);
    const double lit = Fbm(u * 3.2, (v + 0.03) * 9.0, 11);
    const Rgb cloudColour = Mix(Rgb{0.42, 0.22, 0.42}, Rgb{1.0, 0.62, 0.48},
                                std::clamp((lit - n) * 8 + 0.5 - v * 0.4, 0.0, 1.0));
    return Mix(c, cloudColour, cloud);
}

// Heights of the two ranges of mountains (fractions of the height, smaller is higher).
// Ridged noise: sharp crests where plain noise crosses its middle.
double Ridged(double x, int seed) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int o = 0; o < 5; ++o) {
        sum += amplitude * (1 - std::fabs(2 * Noise(x, 0.5 + o, seed + o * 13) - 1));
        total += amplitude;
        x *= 2.1;
        amplitude *= 0.5;
    }
    return sum / total;
}

// The far range dips where the sun goes down between two peaks.
double FarRidge(double u) {
    return 0.44 - 0.30 * Ridged(u * 1.7 + 0.3, 5) +
           0.10 * std::exp(-std::pow((u - kSunX) / 0.16, 2));
}
double NearRidge(double u) { return 0.50 - 0.14 * Ridged(u * 2.6 + 4, 7); }

// The land above the water line, or false for sky.
bool Land(double u, double v, Rgb& c) {
    const double far = FarRidge(u), near = NearRidge(u);
    if (v >= near) {
        // Near slopes: dark forest green with rocky streaks.
        const double n = Fbm(u * 22, v * 30, 23);
        c = Mix(Rgb{0.08, 0.20, 0.16}, Rgb{0.28, 0.36, 0.22}, n);
        c = Mix(c, Rgb{0.55, 0.40, 0.34},
                std::clamp((Fbm(u * 9, v * 40, 29) - 0.62) * 5, 0.0, 1.0));
        // Evening light on the slopes facing the sun.
        c = Mix(c, Rgb{0.85, 0.50, 0.30}, 0.25 * std::clamp(1 - (v - near) * 12, 0.0, 1.0));
        return true;
    }
    if (v >= far) {
        // Far range: hazy violet rock, snow on the peaks, pink where the sun catches it.
        const double n = Fbm(u * 16, v * 24, 31);
        c = Mix(Rgb{0.36, 0.30, 0.52}, Rgb{0.56, 0.42, 0.60}, n);
        const double snow = std::clamp((0.27 - v) * 14 + (n - 0.5) * 2.0, 0.0, 1.0);
        c = Mix(c, Rgb{1.0, 0.82, 0.84}, snow);
        c = Mix(c, Rgb{0.90, 0.62, 0.58}, 0.25);
        return true;
    }
    return false;
}

// Pines along the shores: a tree every little way, taller towards the edges of the picture.
bool Pine(double u, double v, Rgb& c) {
    const double spacing = 0.035;
    const int k = static_cast<int>(std::floor(u / spacing));
    for (int j = k - 1; j <= k + 1; ++j) {
        const double edge = std::min(j * spacing, 2 - j * spacing);  // distance from a side
        if (edge > 0.45 || Random01(j, 0, 41) < 0.25) {
            continue;
        }
        const double cx = (j + 0.5) * spacing + (Random01(j, 1, 41) - 0.5) * spacing * 0.6;
        const double base = kHorizon + 0.015;
        const double height = (0.10 + 0.14 * Random01(j, 2, 41)) * (1.2 - edge * 1.5);
        const double top = base - height;
        if (v < top || v > base) {
            continue;
        }
        // Layers of branches: the outline widens down each layer.
        const double t = (v - top) / height;
        const double layer = std::fmod(t * 5, 1.0);
        const double half = height * 0.22 * (0.35 + 0.65 * t) * (0.55 + 0.45 * layer);
        if (std::fabs(u - cx) < half) {
            const double shade = 0.6 + 0.4 * Noise(u * 300, v * 300, 43);
            c = Scale(Rgb{0.05, 0.16, 0.10}, shade);
            if (u > cx) {
                c = Mix(c, Rgb{0.45, 0.30, 0.18}, 0.35 * layer);  // the sunward side
            }
            return true;
        }
    }
    return false;
}

// The scene above the water line.
Rgb Above(double u, double v) {
    Rgb c;
    if (Pine(u, v, c) || Land(u, v, c)) {
        return c;
    }
    return Sky(u, v);
}

Rgb Scene(double u, double v) {
    if (v < kHorizon) {
        return Above(u, v);
    }
    const double shore = 0.84 - 0.05 * Fbm(u * 4, 7.5, 51) - 0.05 * std::cos(u * 2.6);
    if (v < shore) {
        // The lake mirrors the scene, broken by ripples, with the sun's track on it.
        const double depth = (v - kHorizon) / (shore - kHorizon);
        const double ripple = (Fbm(u * 40, v * 160, 61) - 0.5) * (0.004 + 0.03 * depth);
        const double mirrored = 2 * kHorizon - v + ripple * 0.5;
        Rgb c = Above(u + ripple, std::max(mirrored, 0.0));
        c = Mix(c, Rgb{0.10, 0.14, 0.34}, 0.25 + 0.35 * depth);
        const double track = std::exp(-std::pow((u - kSunX) / (0.03 + 0.10 * depth), 2));
        const double glitter = std::clamp((Noise(u * 90, v * 420, 67) - 0.55) * 5, 0.0, 1.0);
        c = Mix(c, Rgb{1.0, 0.80, 0.50}, track * (0.3 + 0.7 * glitter));
        return c;
    }
    // The shore: grass, stones and flowers in the last of the light.
    const double n = Fbm(u * 26, v * 26, 71);
    Rgb c = Mix(Rgb{0.16, 0.32, 0.08}, Rgb{0.50, 0.56, 0.16}, n);
    c = Mix(c, Rgb{0.58, 0.52, 0.46},
            std::clamp((Fbm(u * 14, v * 14, 73) - 0.64) * 6, 0.0, 1.0) * (1 - (v - shore) * 4));
    const double cell = 0.018;
    const int fx = static_cast<int>(std::floor(u / cell)),
              fy = static_cast<int>(std::floor(v / cell));
    for (int j = fy - 1; j <= fy + 1; ++j) {
        for (int i = fx - 1; i <= fx + 1; ++i) {
            if (Random01(i, j, 79) < 0.45) {
                continue;
            }
            const double px = (i + Random01(i, j, 81)) * cell, py = (j + Random01(i, j, 83)) * cell;
            const double r = cell * (0.18 + 0.22 * Random01(i, j, 85)) * (0.6 + (v - shore) * 3);
            if (std::hypot(u - px, v - py) < r) {
                static const Rgb kFlowers[5] = {{0.95, 0.30, 0.32},
                                                {1.0, 0.85, 0.25},
                                                {0.90, 0.90, 0.95},
                                                {0.70, 0.40, 0.90},
                                                {1.0, 0.55, 0.20}};
                const Rgb petal = kFlowers[Hash(i, j, 87) % 5];
                return std::hypot(u - px, v - py) < r * 0.35 ? Rgb{0.95, 0.75, 0.20} : petal;
            }
        }
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: landscape OUT.png\n";
        return 2;
    }
    constexpr int kW = 300, kH = 150, kSamples = 3;
    pictures::RgbaImage image;
    image.width = kW;
    image.height = kH;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = (x + (sx + 0.5) / kSamples) / kH;
                    const double v = (y + (sy + 0.5) / kSamples) / kH;
                    const Rgb c = Scene(u, v);
                    for (int k = 0; k < 3; ++k) {
                        sum[k] += c[k];
                    }
                }
            }
            for (int k = 0; k < 3; ++k) {
                const double value = std::clamp(sum[k] / (kSamples * kSamples), 0.0, 1.0);
                image.pixels.push_back(
                    static_cast<uint8_t>(std::lround(std::pow(value, 1 / 1.1) * 255)));
            }
            image.pixels.push_back(255);
        }
    }
    std::string error;
    if (!pictures::WriteRgbaPng(argv[1], image, error)) {
        std::cerr << "landscape: " << error << "\n";
        return 1;
    }
    return 0;
}
