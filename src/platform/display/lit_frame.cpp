// SPDX-License-Identifier: GPL-3.0-or-later
// The frame through the DAC with our own pointer drawn in.
#include "platform/display/lit_frame.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/png_writer.hpp"

namespace platform {
namespace {

// The classic arrow, of our own drawing: 1 outline, 2 fill.
constexpr const char* kArrow[] = {
    "1",        "11",       "121",       "1221",       "12221",       "122221",
    "1222221",  "12222221", "122222221", "1222222221", "12222211111", "1221221",
    "121 1221", "11  1221", "1    1221", "     1221",  "      11",
};

}  // namespace

void LightFrame(const Machine& machine, bool pointerShown, int pointerX, int pointerY,
                TrueColourFrame& lit) {
    // The 256 DAC entries are packed once as 0xRRGGBB, so each of the 64,000 pixels costs only a
    // table look-up.
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = (uint32_t{Widen(machine.dac[i][0])} << 16) |
                     (uint32_t{Widen(machine.dac[i][1])} << 8) | Widen(machine.dac[i][2]);
    }
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            lit[y][x] = colours[machine.frame[y][x]];
        }
    }
    if (!pointerShown) {
        return;
    }
    for (int v = 0; v < static_cast<int>(std::size(kArrow)); ++v) {
        // Arrow rows differ in length, so each runs to its terminator. Spaces leave the frame
        // visible, and the bounds test clips the arrow at the edges: with pointerX 318 only its
        // columns 0 and 1 are drawn.
        for (int u = 0; kArrow[v][u] != '\0'; ++u) {
            const int x = pointerX + u, y = pointerY + v;
            if (kArrow[v][u] != ' ' && x >= 0 && y >= 0 && x < 320 && y < 200) {
                lit[y][x] = kArrow[v][u] == '1' ? 0x000000u : 0xFFFFFFu;
            }
        }
    }
}

bool FrameIsLit(const Machine& machine) {
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The test is on the DAC colour, not the pixel's index, so a picture whose entries
            // have all been faded to 0 counts as black.
            const uint8_t* rgb = machine.dac[machine.frame[y][x]];
            if (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0) {
                return true;
            }
        }
    }
    return false;
}

bool ChangedPixels(const TrueColourFrame& a, const TrueColourFrame& b, int& x0, int& x1, int& y0,
                   int& y1) {
    // The ranges start inside out, so the first differing pixel sets both ends. Equal frames leave
    // x1 at -1, which the return value tests.
    x0 = 320, x1 = -1, y0 = 200, y1 = -1;
    for (int y = 0; y < 200; ++y) {
        if (std::memcmp(a[y], b[y], sizeof a[y]) == 0) {
            continue;
        }
        // Rows come in ascending order, so the latest differing row is the lowest on screen.
        // Columns need min and max: differences at (10, 5) and (4, 9) give x 4..10, y 5..9.
        y0 = std::min(y0, y), y1 = y;
        for (int x = 0; x < 320; ++x) {
            if (a[y][x] != b[y][x]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
            }
        }
    }
    return x1 >= 0;
}

}  // namespace platform
