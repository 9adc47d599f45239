// The frame through the DAC with the pointer drawn in, and our own sharp scaler: every frame
// pixel the same size, only the window pixels across an edge mix two; never a blur.
#include "platform/sharp_picture.hpp"

#include <algorithm>
#include <cstring>

#include "platform/machine.hpp"
#include "platform/png_writer.hpp"

namespace platform {
namespace {

// The classic arrow, of our own drawing: 1 outline, 2 fill.
constexpr const char* kArrow[] = {
    "1", "11", "121", "1221", "12221", "122221", "1222221", "12222221", "122222221",
    "1222222221", "12222211111", "1221221", "121 1221", "11  1221", "1    1221", "     1221",
    "      11",
};

// Weight is b's share in 256ths, and 0 returns a untouched. Red and blue are mixed in one
// multiplication, since the gap between them takes the carry. Black and white at 128 give
// 0x7F7F7F. The two shares add up to 256, so the sums fit in 32 bits.
uint32_t Mix(uint32_t a, uint32_t b, int weight) {
    if (weight == 0 || a == b) {
        return a;
    }
    const uint32_t rb = ((a & 0xFF00FF) * static_cast<uint32_t>(256 - weight) +
                         (b & 0xFF00FF) * static_cast<uint32_t>(weight)) >> 8;
    // Green goes separately because its product would run into the bits of red.
    const uint32_t g = ((a & 0x00FF00) * static_cast<uint32_t>(256 - weight) +
                        (b & 0x00FF00) * static_cast<uint32_t>(weight)) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

void DrawPointer(LitFrame& lit) {
    const int px = PointerScreenX(), py = PointerScreenY();
    for (int v = 0; v < static_cast<int>(std::size(kArrow)); ++v) {
        for (int u = 0; kArrow[v][u] != '\0'; ++u) {
            const int x = px + u, y = py + v;
            // Blanks let the frame show through, and the arrow is cut off at the right and bottom
            // edges: at px 318 only its first two columns are drawn.
            if (kArrow[v][u] != ' ' && x < 320 && y < 200) {
                lit.pixels[y][x] = kArrow[v][u] == '1' ? 0x000000u : 0xFFFFFFu;
            }
        }
    }
}

// The window pixels [first, last] that show any of the frame pixels lo..hi of one axis.
void Span(const std::vector<Tap>& taps, int lo, int hi, int& first, int& last) {
    // Both searches rely on the taps' frame indices never falling along the axis. For taps (0,0),
    // (0,1), (1,1), (1,2) and frame pixel 1, the first hit is 1 and the last is 3, so mixed edge
    // pixels are included.
    first = static_cast<int>(
        std::lower_bound(taps.begin(), taps.end(), lo,
                         [](const Tap& t, int v) { return t.second < v; }) -
        taps.begin());
    last = static_cast<int>(std::upper_bound(taps.begin(), taps.end(), hi,
                                             [](int v, const Tap& t) { return v < t.first; }) -
                            taps.begin()) -
           1;
}

}  // namespace

void BuildLitFrame(LitFrame& lit) {
    const Machine& m = TheMachine();
    // The colours are worked out anew on each call, so a change of the DAC alone also shows up as
    // changed pixels.
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = (uint32_t{Widen(m.dac[i][0])} << 16) | (uint32_t{Widen(m.dac[i][1])} << 8) |
                     Widen(m.dac[i][2]);
    }
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            lit.pixels[y][x] = colours[m.frame[y][x]];
        }
    }
    // Drawn last, so that the pointer lies over the frame.
    if (PointerVisible()) {
        DrawPointer(lit);
    }
}

// Looks at colours and not at frame bytes: a frame full of non-zero indices is still dark while
// their DAC entries are black. The pointer does not count.
bool FrameIsLit() {
    const Machine& m = TheMachine();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint8_t* rgb = m.dac[m.frame[y][x]];
            if (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0) {
                return true;
            }
        }
    }
    return false;
}

// ScaleInto looks taps up by picture pixel, so a new window size or scaling needs a new layout.
SharpLayout LayOut(Scaling scaling, int width, int height) {
    SharpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.picture = PictureRect(scaling, width, height);
    layout.columns = ScalingTaps(320, layout.picture.w);
    layout.rows = ScalingTaps(200, layout.picture.h);
    return layout;
}

bool ChangedArea(const SharpLayout& layout, const LitFrame& lit, const LitFrame& shown,
                 Rect& area) {
    // The ranges start out empty, each minimum above its maximum; a maxX still at -1 means that no
    // pixel differed.
    int minX = 320, maxX = -1, minY = 200, maxY = -1;
    for (int y = 0; y < 200; ++y) {
        // Comparing whole rows first spares the pixel loop for rows that stayed the same.
        if (std::memcmp(lit.pixels[y], shown.pixels[y], sizeof lit.pixels[y]) == 0) {
            continue;
        }
        minY = std::min(minY, y), maxY = y;
        for (int x = 0; x < 320; ++x) {
            if (lit.pixels[y][x] != shown.pixels[y][x]) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
            }
        }
    }
    if (maxX < 0) {
        return false;
    }
    int left = 0, right = 0, top = 0, bottom = 0;
    Span(layout.columns, minX, maxX, left, right);
    Span(layout.rows, minY, maxY, top, bottom);
    // Span counts from the picture's corner, so the picture's offset is added and the result cut
    // to the window. With the picture at x 40 and columns 10 to 12 changed, x0 is 50, x1 is 53 and
    // the width 3.
    const int x0 = std::max(0, layout.picture.x + left);
    const int y0 = std::max(0, layout.picture.y + top);
    const int x1 = std::min(layout.width, layout.picture.x + right + 1);
    const int y1 = std::min(layout.height, layout.picture.y + bottom + 1);
    area = {x0, y0, x1 - x0, y1 - y0};
    return area.w > 0 && area.h > 0;
}

// Each row is mixed vertically into line and then horizontally into the window. The area is not
// clipped here, so it must already lie inside the window.
void ScaleInto(const SharpLayout& layout, const LitFrame& lit, uint32_t* window, int pitch,
               const Rect& area, const PixelFormat& format) {
    auto pack = [&format](uint32_t rgb) {
        return (((rgb >> 16) & 0xFF) << format.redShift) |
               (((rgb >> 8) & 0xFF) << format.greenShift) | ((rgb & 0xFF) << format.blueShift) |
               format.alwaysSet;
    };
    const Rect& r = layout.picture;
    const uint32_t black = pack(0);
    const int x0 = area.x, x1 = area.x + area.w;  // window columns [x0, x1)
    uint32_t line[320];
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* row = window + static_cast<std::ptrdiff_t>(y) * pitch;
        const int py = y - r.y;
        if (py < 0 || py >= r.h) {
            std::fill(row + x0, row + x1, black);
            continue;
        }
        const Tap& ty = layout.rows[static_cast<std::size_t>(py)];
        // A window row that shows the same frame row as the one above is a copy of it.
        if (y > area.y && py > 0 && ty.weight == 0 && layout.rows[py - 1].weight == 0 &&
            layout.rows[py - 1].first == ty.first) {
            // The row above was filled in this same call, because y is past the area's top, but
            // only between x0 and x1, so no more than that is copied.
            std::memcpy(row + x0, row - pitch + x0, static_cast<std::size_t>(x1 - x0) * 4);
            continue;
        }
        // All 320 columns are mixed even for a narrow area, as the column taps then pick from line
        // by frame column.
        for (int x = 0; x < 320; ++x) {
            line[x] = Mix(lit.pixels[ty.first][x], lit.pixels[ty.second][x], ty.weight);
        }
        for (int x = x0; x < x1; ++x) {
            const int px = x - r.x;
            if (px < 0 || px >= r.w) {
                row[x] = black;
                continue;
            }
            const Tap& tx = layout.columns[static_cast<std::size_t>(px)];
            // Packing comes after mixing because Mix's masks expect 0xRRGGBB, whatever order the
            // window uses.
            row[x] = pack(Mix(line[tx.first], line[tx.second], tx.weight));
        }
    }
}

}  // namespace platform
