// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the title screen's art: the title picture "bin_01.v~l" (with the title palette), the
// 40 x 40 background tile "bin_02.v~l" and the 75 x 23 dialog tile "bin_03.v~l". Everything is
// computed from fixed shapes, so every build makes the same files.
//
//   titleart OUT_FOLDER [PREVIEW_FOLDER]
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "picture_io.hpp"
#include "title_colours.hpp"

namespace {

using namespace pictures;

constexpr double kPi = 3.14159265358979323846;

// ---- The title palette ------------------------------------------------------------------------

// Registers of the title palette.
constexpr int kNavy = 1;          // 1..32: the tiled background, dark to light
constexpr int kNavyShadow = 33;   // 33..64: the same, in shadow
constexpr int kGold = 65;         // 65..128: the lettering, dark to light
constexpr int kOutline = 129;     // 129: the lettering's outline
constexpr int kPieceRamps = 137;  // 137..200: four piece colours of 16 shades each
constexpr int kRampLength = 16;

Colour Mix(const std::array<double, 3>& a, const std::array<double, 3>& b, double t) {
    Colour c{};
    for (int k = 0; k < 3; ++k) {
        c[k] = static_cast<uint8_t>(std::clamp(std::lround(a[k] + (b[k] - a[k]) * t), 0L, 63L));
    }
    return c;
}

// A ramp through several colours, t from 0 to 1.
Colour Ramp(const std::vector<std::array<double, 3>>& stops, double t) {
    const double at = std::clamp(t, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(at), stops.size() - 2);
    return Mix(stops[i], stops[i + 1], at - static_cast<double>(i));
}

const std::vector<std::array<double, 3>> kNavyStops = {{0, 1, 4}, {5, 7, 17}, {14, 18, 34}};
const std::vector<std::array<double, 3>> kGoldStops = {
    {14, 5, 0}, {44, 18, 0}, {60, 38, 4}, {63, 54, 18}, {63, 63, 50}};
const std::vector<std::array<double, 3>> kPieceStops[4] = {
    {{12, 1, 1}, {48, 8, 6}, {63, 40, 34}},    // red
    {{1, 10, 2}, {10, 44, 12}, {42, 63, 38}},  // green
    {{2, 4, 16}, {12, 26, 58}, {44, 54, 63}},  // blue
    {{14, 6, 0}, {58, 34, 2}, {63, 58, 32}},   // amber
};

std::vector<Colour> TitlePalette() {
    std::vector<Colour> palette(256, Colour{0, 0, 0});
    for (int i = 0; i < 32; ++i) {
        const double t = i / 31.0;
        palette[kNavy + i] = Ramp(kNavyStops, t);
        const Colour lit = palette[kNavy + i];
        palette[kNavyShadow + i] = {static_cast<uint8_t>(lit[0] * 4 / 10),
                                    static_cast<uint8_t>(lit[1] * 4 / 10),
                                    static_cast<uint8_t>(lit[2] * 4 / 10)};
    }
    for (int i = 0; i < 64; ++i) {
        palette[kGold + i] = Ramp(kGoldStops, i / 63.0);
    }
    palette[kOutline] = {6, 2, 0};
    for (int p = 0; p < 4; ++p) {
        for (int i = 0; i < kRampLength; ++i) {
            palette[kPieceRamps + p * kRampLength + i] = Ramp(kPieceStops[p], i / 15.0);
        }
    }
    palette[201] = {63, 63, 63};
    for (int i = 0; i < 5; ++i) {
        palette[251 + i] = kMenuColours[i];
    }
    return palette;
}

int NavyIndex(double brightness) {
    return kNavy + static_cast<int>(std::clamp(std::lround(brightness * 31), 0L, 31L));
}

// ---- Jigsaw cuts ------------------------------------------------------------------------------

// An endless plane cut into cells of w x h with a round knob in the middle of every edge. The
// knobs' directions repeat every periodX x periodY cells, so the cut tiles seamlessly.
struct Jigsaw {
    double w, h;
    int periodX, periodY;
    std::vector<int> leftKnob;  // per cell: +1 the left neighbour's knob comes in, -1 ours goes out
    std::vector<int> topKnob;  // per cell: +1 the upper neighbour's knob comes in, -1 ours goes out
    double radius, reach, neck;

    int Dir(const std::vector<int>& table, long ci, long cj) const {
        const long i = ((ci % periodX) + periodX) % periodX;
        const long j = ((cj % periodY) + periodY) % periodY;
        return table[static_cast<std::size_t>(j * periodX + i)];
    }

    // Is (across, along) inside a knob that reaches `across` pixels past its edge?
    bool InKnob(double across, double along) const {
        if (across < 0) {
            return false;
        }
        const double dx = across - reach;
        return dx * dx + along * along <= radius * radius ||
               (across <= reach && std::fabs(along) <= neck);
    }

    // The cell (column, row) a point belongs to.
    std::pair<long, long> Owner(double x, double y) const {
        const long ci = static_cast<long>(std::floor(x / w));
        const long cj = static_cast<long>(std::floor(y / h));
        const double left = ci * w, top = cj * h;
        const double midX = left + w / 2, midY = top + h / 2;
        if (Dir(leftKnob, ci, cj) > 0 && InKnob(x - left, y - midY)) {
            return {ci - 1, cj};
        }
        if (Dir(leftKnob, ci + 1, cj) < 0 && InKnob(left + w - x, y - midY)) {
            return {ci + 1, cj};
        }
        if (Dir(topKnob, ci, cj) > 0 && InKnob(y - top, x - midX)) {
            return {ci, cj - 1};
        }
        if (Dir(topKnob, ci, cj + 1) < 0 && InKnob(top + h - y, x - midX)) {
            return {ci, cj + 1};
        }
        return {ci, cj};
    }
};

// Distance from pixel (x, y) to the nearest pixel of another piece, up to `limit`.
double EdgeDistance(const std::function<long(int, int)>& owner, int x, int y, int limit) {
    const long own = owner(x, y);
    double best = limit;
    for (int dy = -limit; dy <= limit; ++dy) {
        for (int dx = -limit; dx <= limit; ++dx) {
            const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            if (d < best && owner(x + dx, y + dy) != own) {
                best = d;
            }
        }
    }
    return best;
}

// Light from the top left on a bevel of the given depth: > 0 facing the light.
double BevelLight(const std::function<double(int, int)>& depth, int x, int y) {
    return (depth(x + 1, y) - depth(x - 1, y)) + (depth(x, y + 1) - depth(x, y - 1));
}

long CellId(std::pair<long, long> cell) { return cell.first * 100003L + cell.second; }

// ---- The background tile ----------------------------------------------------------------------

const Jigsaw& TileCut() {
    static const Jigsaw cut{40, 40, 1, 1, {1}, {1}, 6.5, 6.0, 3.5};
    return cut;
}

// Brightness 0..1 of the background at screen pixel (x, y), the same for every copy of the tile.
double BackgroundBrightness(int x, int y) {
    const Jigsaw& cut = TileCut();
    auto owner = [&](int u, int v) { return CellId(cut.Owner(u + 0.5, v + 0.5)); };
    auto depth = [&](int u, int v) { return EdgeDistance(owner, u, v, 3); };
    // A faint cloudy grain that repeats with the tile.
    const double gx = 2 * kPi * x / 40.0, gy = 2 * kPi * y / 40.0;
    const double grain = 0.5 * std::sin(gx + 2 * std::sin(gy)) + 0.3 * std::sin(3 * gy - gx) +
                         0.2 * std::sin(5 * gx + 4 * gy);
    double b = 0.42 + 0.05 * grain + 0.11 * BevelLight(depth, x, y);
    if (depth(x, y) <= 1.0 && BevelLight(depth, x, y) <= 0) {
        b -= 0.18;  // the cut itself, dark where it faces away from the light
    }
    return b;
}

IndexedImage TitleTile() {
    IndexedImage tile;
    tile.width = tile.height = 40;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            tile.pixels.push_back(static_cast<uint8_t>(NavyIndex(BackgroundBrightness(x, y))));
        }
    }
    return tile;
}

// ---- The dialog tile --------------------------------------------------------------------------

// Dark shades only, from registers 251 (lightest) to 254 (darkest): each screen that uses the
// tile gives them its own tint.
IndexedImage DialogTile() {
    static const Jigsaw cut{25, 23, 3, 1, {1, -1, 1}, {1, -1, -1}, 4.0, 3.5, 2.2};
    auto owner = [&](int u, int v) { return CellId(cut.Owner(u + 0.5, v + 0.5)); };
    auto depth = [&](int u, int v) { return EdgeDistance(owner, u, v, 2); };
    IndexedImage tile;
    tile.width = 75;
    tile.height = 23;
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 75; ++x) {
            const double light = BevelLight(depth, x, y);
            // Base 253, lit edges 252, shaded edges and the cuts 254. Register 251 is left out:
            // the save and load screen tints 252..255 instead, and 251 there still holds the
            // first menu item's bright colour.
            int index = 253;
            if ((depth(x, y) <= 1.0 && light <= 0) || light < -0.5) {
                index = 254;
            } else if (light > 0.5) {
                index = 252;
            }
            tile.pixels.push_back(static_cast<uint8_t>(index));
        }
    }
    return tile;
}

// ---- Lettering --------------------------------------------------------------------------------

// Signed distances (negative inside) of the shapes the letters are made of.
double Capsule(double x, double y, double ax, double ay, double bx, double by, double r) {
    const double px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    const double t = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(px - vx * t, py - vy * t) - r;
}

double Polyline(double x, double y, const std::vector<std::array<double, 2>>& points, double r) {
    double d = 1e9;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        d = std::min(
            d, Capsule(x, y, points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], r));
    }
    return d;
}

// A ring of mid radius r and half thickness t round (cx, cy), leaving out the angles (y down,
// 0 to the right, clockwise) between gapFrom and gapTo degrees.
double Ring(double x, double y, double cx, double cy, double r, double t, double gapFrom = 0,
            double gapTo = 0) {
    double a = std::atan2(y - cy, x - cx) * 180 / kPi;
    if (a < 0) {
        a += 360;
    }
    if (gapTo > gapFrom && a > gapFrom && a < gapTo) {
        // Distance to the nearer end of the ring.
        double best = 1e9;
        for (double end : {gapFrom, gapTo}) {
            const double ex = cx + r * std::cos(end * kPi / 180);
            const double ey = cy + r * std::sin(end * kPi / 180);
            best = std::min(best, std::hypot(x - ex, y - ey) - t);
        }
        return best;
    }
    return std::fabs(std::hypot(x - cx, y - cy) - r) - t;
}

// The title's letters on a baseline at y = 46, capitals 32 high, small letters 22.
constexpr double kBase = 46, kCap = 14, kMid = 24;
constexpr double kStem = 3.6;

struct Letter {
    double advance;
    std::function<double(double, double)> shape;  // at the letter's own origin
};

std::vector<Letter> TitleLetters() {
    const Letter T{27, [](double x, double y) {
                       return std::min({Capsule(x, y, 1, kCap + 2.5, 24, kCap + 2.5, 2.8),
                                        Capsule(x, y, 12.5, kCap + 3, 12.5, kBase - 2, kStem),
                                        Capsule(x, y, 8, kBase - 1.5, 17, kBase - 1.5, 1.6),
                                        Capsule(x, y, 1, kCap + 1, 1, kCap + 6, 1.6),
                                        Capsule(x, y, 24, kCap + 1, 24, kCap + 6, 1.6)});
                   }};
    const Letter e{21, [](double x, double y) {
                       const double cy = (kMid + kBase) / 2;
                       return std::min(Ring(x, y, 10, cy, 7.6, 3.3, 8, 62),
                                       Capsule(x, y, 3, cy - 1.5, 17.2, cy - 1.5, 1.7));
                   }};
    const Letter s{19, [](double x, double y) {
                       return Polyline(x, y,
                                       {{15.5, kMid + 3.2},
                                        {12, kMid + 0.8},
                                        {6, kMid + 1},
                                        {3.4, kMid + 4.5},
                                        {5.5, kMid + 8.5},
                                        {13, kMid + 12.5},
                                        {15.6, kMid + 16.5},
                                        {13, kBase - 1.8},
                                        {6.5, kBase - 1.6},
                                        {2.6, kBase - 4.5}},
                                       3.2);
                   }};
    const Letter a{21, [](double x, double y) {
                       return std::min(Ring(x, y, 9, kBase - 6.6, 5.0, 3.0),
                                       Polyline(x, y,
                                                {{3.6, kMid + 3},
                                                 {8, kMid + 0.6},
                                                 {13, kMid + 0.8},
                                                 {16, kMid + 4},
                                                 {16, kBase - 1.5},
                                                 {18.5, kBase - 1}},
                                                3.1));
                   }};
    const Letter l{12, [](double x, double y) {
                       return std::min({Capsule(x, y, 6, kCap - 1, 6, kBase - 2, kStem),
                                        Capsule(x, y, 2, kCap - 1.5, 6, kCap - 1.5, 1.6),
                                        Capsule(x, y, 2.5, kBase - 1.5, 9.5, kBase - 1.5, 1.6)});
                   }};
    const Letter I{16, [](double x, double y) {
                       return std::min({Capsule(x, y, 7.5, kCap + 2, 7.5, kBase - 2, kStem),
                                        Capsule(x, y, 2, kCap + 1.5, 13, kCap + 1.5, 1.9),
                                        Capsule(x, y, 2, kBase - 1.5, 13, kBase - 1.5, 1.9)});
                   }};
    const Letter space{10, [](double, double) { return 1e9; }};
    return {T, e, s, s, a, l, space, I, I};
}

// ---- Jigsaw pieces ----------------------------------------------------------------------------

struct LoosePiece {
    double cx, cy;                 // centre in the picture
    double size;                   // cell size
    double angle;                  // degrees
    int ramp;                      // colour 0..3
    int left, top, right, bottom;  // +1 knob out, -1 hole
};

// Is the point, in the piece's own frame (cell from 0 to size), inside the piece?
bool InPiece(const LoosePiece& p, double u, double v) {
    const double r = p.size * 0.145, reach = p.size * 0.18, neck = p.size * 0.075;
    const double s = p.size;
    auto knob = [&](double across, double along) {
        if (across < 0) {
            return false;
        }
        const double dx = across - reach;
        return dx * dx + along * along <= r * r || (across <= reach && std::fabs(along) <= neck);
    };
    const bool inCell = u >= 0 && u < s && v >= 0 && v < s;
    const double mu = u - s / 2, mv = v - s / 2;
    // Holes bite into the cell, knobs stand out of it.
    if (inCell) {
        if ((p.left < 0 && knob(u, mv)) || (p.right < 0 && knob(s - u, mv)) ||
            (p.top < 0 && knob(v, mu)) || (p.bottom < 0 && knob(s - v, mu))) {
            return false;
        }
        return true;
    }
    return (p.left > 0 && knob(-u, mv)) || (p.right > 0 && knob(u - s, mv)) ||
           (p.top > 0 && knob(-v, mu)) || (p.bottom > 0 && knob(v - s, mu));
}

bool PieceAt(const LoosePiece& p, double x, double y) {
    const double a = p.angle * kPi / 180;
    const double dx = x - p.cx, dy = y - p.cy;
    const double u = std::cos(a) * dx + std::sin(a) * dy + p.size / 2;
    const double v = -std::sin(a) * dx + std::cos(a) * dy + p.size / 2;
    return InPiece(p, u, v);
}

// ---- The title picture ------------------------------------------------------------------------

constexpr int kPictureX = 69;  // where the title screen puts the picture
constexpr int kPictureW = 251, kPictureH = 67;

IndexedImage TitlePicture() {
    const std::vector<Letter> letters = TitleLetters();
    double width = 0;
    for (const Letter& letter : letters) {
        width += letter.advance;
    }
    // The lettering stands centred over the menu, which is centred on the screen.
    const double startX = 160 - kPictureX - width / 2;
    auto lettering = [&](double x, double y) {
        double d = 1e9, at = startX;
        for (const Letter& letter : letters) {
            d = std::min(d, letter.shape(x - at, y));
            at += letter.advance;
        }
        return d;
    };
    const std::vector<LoosePiece> pieces = {
        // Two pieces fitted together, and a third lying by, still to be placed.
        {199, 25, 26, 0, 0, -1, 1, 1, -1},
        {225, 25, 26, 0, 2, -1, -1, 1, 1},
        {213, 48, 17, 14, 1, 1, -1, -1, 1},
    };
    auto pieceAt = [&](double x, double y) {
        // The topmost piece covering most of the pixel round the point, or -1.
        for (int i = static_cast<int>(pieces.size()) - 1; i >= 0; --i) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    covered += PieceAt(pieces[i], x - 0.375 + sx * 0.25, y - 0.375 + sy * 0.25);
                }
            }
            if (covered >= 8) {
                return i;
            }
        }
        return -1;
    };

    IndexedImage picture;
    picture.width = kPictureW;
    picture.height = kPictureH;
    picture.pixels.assign(static_cast<std::size_t>(kPictureW) * kPictureH, 0);
    for (int y = 0; y < kPictureH; ++y) {
        for (int x = 0; x < kPictureW; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d = lettering(px, py);
            const int piece = pieceAt(px, py);
            int index;
            if (piece >= 0) {
                // A piece: its colour, lit from the top left, with a dark cut round it.
                auto owner = [&](int u, int v) {
                    return static_cast<long>(pieceAt(u + 0.5, v + 0.5));
                };
                auto depth = [&](int u, int v) { return EdgeDistance(owner, u, v, 3); };
                const double edge = depth(x, y);
                const double light = BevelLight(depth, x, y);
                double t =
                    0.55 + 0.16 * light - 0.25 * (py - pieces[piece].cy) / pieces[piece].size;
                if (edge <= 1.0) {
                    t = light > 0 ? 0.95 : 0.12;
                }
                const int shade = static_cast<int>(std::clamp(std::lround(t * 15), 0L, 15L));
                index = kPieceRamps + pieces[piece].ramp * kRampLength + shade;
            } else if (d < 0) {
                // Gold, pale at the top and deep at the foot, with a bevelled rim.
                const double e = 0.7;
                const double gx = lettering(px + e, py) - lettering(px - e, py);
                const double gy = lettering(px, py + e) - lettering(px, py - e);
                const double rim = std::clamp(1.0 + d / 2.2, 0.0, 1.0);  // 1 at the rim
                double t = 0.88 - 0.55 * (py - kCap) / (kBase - kCap);
                t += rim * 0.35 * (-(gx + gy) / 1.4);
                if (d > -0.9 && gx + gy > 0) {
                    t -= 0.2;
                }
                // A line of light across the letters at two fifths of their height.
                if (std::fabs(py - (kCap + 0.4 * (kBase - kCap))) < 0.6) {
                    t += 0.12;
                }
                index = kGold + static_cast<int>(std::clamp(std::lround(t * 63), 0L, 63L));
            } else if (d < 1.6) {
                index = kOutline;
            } else {
                // The background as the tiles draw it, darker where letters or pieces cast
                // their shadow down and to the right.
                const int sx = kPictureX + x, sy = y;
                const int navy = NavyIndex(BackgroundBrightness(sx, sy)) - kNavy;
                const bool shadow = lettering(px - 3, py - 3) < 1.6 || pieceAt(px - 3, py - 4) >= 0;
                index = (shadow ? kNavyShadow : kNavy) + navy;
            }
            picture.pixels[static_cast<std::size_t>(y) * kPictureW + x] =
                static_cast<uint8_t>(index);
        }
    }
    picture.palette = TitlePalette();
    return picture;
}

// The title screen as the game draws it, for a look.
IndexedImage TitleScreenPreview(const IndexedImage& picture, const IndexedImage& tile) {
    IndexedImage screen;
    screen.width = 320;
    screen.height = 200;
    screen.pixels.assign(320 * 200, 0);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            screen.pixels[y * 320 + x] = tile.pixels[(y % 40) * 40 + x % 40];
        }
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width && kPictureX + x < 320; ++x) {
            screen.pixels[y * 320 + kPictureX + x] = picture.pixels[y * picture.width + x];
        }
    }
    screen.palette = picture.palette;
    return screen;
}

int Fail(const std::string& error) {
    std::cerr << "titleart: " << error << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: titleart OUT_FOLDER [PREVIEW_FOLDER]\n";
        return 2;
    }
    const std::string folder = argv[1];
    IndexedImage picture = TitlePicture();
    IndexedImage tile = TitleTile();
    IndexedImage dialog = DialogTile();
    std::string error;
    if (!WritePictureFile(folder + "/bin_01.v~l", picture, kTitlePalette, error) ||
        !WritePictureFile(folder + "/bin_02.v~l", tile, kNoPalette, error) ||
        !WritePictureFile(folder + "/bin_03.v~l", dialog, kNoPalette, error)) {
        return Fail(error);
    }
    if (argc == 3) {
        const std::string preview = argv[2];
        tile.palette = picture.palette;
        dialog.palette = picture.palette;
        // The dialog tile in the hall of fame's browns.
        dialog.palette[251] = {10, 5, 0};
        dialog.palette[252] = {9, 4, 0};
        dialog.palette[253] = {8, 3, 0};
        dialog.palette[254] = {7, 2, 0};
        if (!WriteIndexedPng(preview + "/title_picture.png", picture, error) ||
            !WriteIndexedPng(preview + "/title_tile.png", tile, error) ||
            !WriteIndexedPng(preview + "/dialog_tile.png", dialog, error) ||
            !WriteIndexedPng(preview + "/title_screen.png", TitleScreenPreview(picture, tile),
                             error)) {
            return Fail(error);
        }
    }
    return 0;
}
