// SPDX-License-Identifier: GPL-3.0-or-later
// Screen services: drawing into the 320 x 200 frame with inclusive rectangles, silent
// clipping and colours taken modulo 256; image blocks; the character grid.
#include "graphics/screen.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/numeric.hpp"
#include "graphics/builtin_font.hpp"
#include "platform/platform.hpp"

namespace graphics {

namespace {

// Draws into the platform's frame, one byte a pixel at y * kW + x, and reports changes with
// FrameTouched. Single pixels pass through Put, which drops those outside the frame; filled boxes
// limit their own ranges and write whole rows. GetBlock saves a rectangle behind a four-byte
// header, which BlockWidth and BlockHeight decode for PutBlock. The character grid keeps its
// cursor, colour and mode in the shared screen state, which the two mode calls reset. Colours are
// only palette indices here; the levels behind them go separately to the DAC.
constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;

// Both coordinates need the test: x = 320 on row 0 would otherwise land on the first pixel of row
// 1.
inline bool OnScreen(int x, int y) { return x >= 0 && x < kW && y >= 0 && y < kH; }
inline uint8_t* Frame() { return platform::FrameBuffer(); }
inline void Put(int x, int y, uint8_t c) {
    if (OnScreen(x, y)) {
        Frame()[y * kW + x] = c;
    }
}

// One of the 24-entry hue tables of the default palette: the five component levels of one
// brightness and saturation, run round the colour circle from blue.
void HueTable(int first, const int (&level)[5], uint8_t (*out)[3]) {
    // The entries are positions in level, not colours: with levels 0, 16, 31, 47, 63 the entry {1,
    // 0, 4} becomes (16, 0, 63).
    static const uint8_t kCircle[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
    };
    for (int i = 0; i < 24; ++i) {
        for (int k = 0; k < 3; ++k) {
            out[first + i][k] = static_cast<uint8_t>(level[kCircle[i][k]]);
        }
    }
}

// The palette a VGA loads for its 320 x 200 x 256 mode.
const uint8_t (*DefaultPalette())[3] {
    // Filled on the first call and kept. Static storage starts at zero, so registers without an
    // entry are black.
    static uint8_t table[256][3];
    static bool built = false;
    if (built) {
        return table;
    }
    static const uint8_t kEga[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    static const int kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    // Three brightnesses of three saturations each. Table t starts at register 32 + 24 * t, so the
    // last one fills 224..247.
    static const int kLevels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    std::memcpy(table, kEga, sizeof kEga);
    for (int i = 0; i < 16; ++i) {
        table[16 + i][0] = table[16 + i][1] = table[16 + i][2] = static_cast<uint8_t>(kGreys[i]);
    }
    for (int t = 0; t < 9; ++t) {
        HueTable(32 + 24 * t, kLevels[t], table);
    }
    // Registers 248..255 stay black.
    built = true;
    return table;
}

void DrawGlyph(int row, int column, uint8_t code) {
    const uint8_t* glyph = BuiltinGlyph(code);
    const int left = 8 * (column - 1), top = 8 * (row - 1);
    const auto ink = static_cast<uint8_t>(screen.textColour & 0xFF);
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            // Clear bits are drawn as colour 0, so a character replaces what was under it.
            Put(left + u, top + v, (glyph[v] & (0x80 >> u)) ? ink : 0);
        }
    }
}

}  // namespace

void SetGraphicsMode() {
    screen = ScreenState{};
    std::memset(Frame(), 0, kW * kH);
    platform::FrameTouched();
    ResetPalette();
}

// Unlike SetGraphicsMode, this leaves the DAC's palette as it is.
void SetTextMode() {
    screen = ScreenState{};
    screen.textMode = true;
    std::memset(Frame(), 0, kW * kH);
    platform::FrameTouched();
}

void ClearScreen() {
    std::memset(Frame(), 0, kW * kH);
    platform::FrameTouched();
    // Only the cursor goes home; text colour and mode stay, which a mode call would reset.
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
}

void ResetPalette() {
    const uint8_t(*table)[3] = DefaultPalette();
    // Index 0 once, then 768 components in a row: the DAC steps to the next register after each
    // third one.
    platform::DacIndex(0);
    for (int i = 0; i < 256; ++i) {
        for (int k = 0; k < 3; ++k) {
            platform::DacData(table[i][k]);
        }
    }
}

void PlotPixel(int x, int y, int colour) {
    Put(x, y, static_cast<uint8_t>(colour & 0xFF));
    platform::FrameTouched();
}

// Halves go to the even neighbour, so 2.5 plots at 2 and 3.5 at 4.
void PlotPixel(float x, float y, int colour) {
    PlotPixel(common::RoundToInt(x), common::RoundToInt(y), colour);
}

// The -1 tells a point outside the frame from a pixel of colour 0.
int ReadPixel(int x, int y) { return OnScreen(x, y) ? Frame()[y * kW + x] : -1; }

int ReadPixel(float x, float y) { return ReadPixel(common::RoundToInt(x), common::RoundToInt(y)); }

void DrawLine(int x1, int y1, int x2, int y2, int colour) {
    const auto c = static_cast<uint8_t>(colour & 0xFF);
    // Bresenham's line, with dy kept negative so that one error term serves all slopes. From (0,0)
    // to (3,1) it plots (0,0), (1,0), (2,1), (3,1). Points outside the frame are still walked, so
    // clipping does not change the slope.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Put(x1, y1, c);
        if (x1 == x2 && y1 == y2) {
            break;
        }
        // Taken once, because both tests must judge the same error although the first may change
        // err. When both pass, the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
    platform::FrameTouched();
}

void DrawBox(int x1, int y1, int x2, int y2, int colour) {
    const auto c = static_cast<uint8_t>(colour & 0xFF);
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    // Only the run along the edge is limited. top and bottom keep their real values, so an edge
    // outside the frame vanishes instead of being drawn at the border.
    for (int x = std::max(left, 0); x <= std::min(right, kW - 1); ++x) {
        Put(x, top, c);
        Put(x, bottom, c);
    }
    for (int y = std::max(top, 0); y <= std::min(bottom, kH - 1); ++y) {
        Put(left, y, c);
        Put(right, y, c);
    }
    platform::FrameTouched();
}

void FillBox(int x1, int y1, int x2, int y2, int colour) {
    const auto c = static_cast<uint8_t>(colour & 0xFF);
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kW - 1);
    const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), kH - 1);
    // A box wholly to the right, say from 330, has right = 319 < left, and the unsigned width
    // would wrap to a huge count. Rows need no such test, as their loop just does not run.
    if (left <= right) {
        const auto width = static_cast<std::size_t>(right) - static_cast<std::size_t>(left) + 1;
        for (int y = top; y <= bottom; ++y) {
            std::memset(Frame() + y * kW + left, c, width);
        }
    }
    platform::FrameTouched();
}

void FloodFill(int x, int y, int paintColour, int borderColour) {
    const auto paint = static_cast<uint8_t>(paintColour & 0xFF);
    const auto border = static_cast<uint8_t>(borderColour & 0xFF);
    if (!OnScreen(x, y) || Frame()[y * kW + x] == border) {
        return;
    }
    // The colour alone cannot tell where the fill has been, since the area may already hold pixels
    // of the paint colour and must be crossed there too. Marking a pixel when it is queued keeps
    // it from being queued twice.
    std::vector<uint8_t> seen(kW * kH, 0);
    std::vector<int> todo{y * kW + x};
    seen[y * kW + x] = 1;
    while (!todo.empty()) {
        const int p = todo.back();
        todo.pop_back();
        Frame()[p] = paint;
        const int px = p % kW, py = p / kW;
        // Four neighbours, no diagonals, so a border joined only at its corners still holds the
        // paint.
        const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& n : next) {
            if (!OnScreen(n[0], n[1])) {
                continue;
            }
            const int q = n[1] * kW + n[0];
            if (!seen[q] && Frame()[q] != border) {
                seen[q] = 1;
                todo.push_back(q);
            }
        }
    }
    platform::FrameTouched();
}

void DrawEllipse(int x, int y, float radius, int colour, float aspect) {
    const int r = common::RoundToInt(radius);
    const bool horizontalMinor = aspect > 1;
    // The shorter axis as a fraction in 256ths: an aspect of 2 narrows x and 0.5 flattens y, both
    // with f = 128.
    const int f =
        horizontalMinor ? common::RoundToInt(256.0f / aspect) : common::RoundToInt(256.0f * aspect);
    auto scaled = [f](int v) {
        // Rounds the magnitude and puts the sign back, so that both halves mirror: with f = 128, 5
        // gives 3 and -5 gives -3, where shifting the negative value would give -2.
        const int magnitude = (std::abs(v) * f + 128) >> 8;
        return v < 0 ? -magnitude : magnitude;
    };
    auto plot = [&](int dx, int dy) {
        if (horizontalMinor) {
            dx = scaled(dx);
        } else {
            dy = scaled(dy);
        }
        PlotPixel(x + dx, y + dy, colour);
    };
    // Midpoint circle: one octant is walked from (0, r) to the diagonal and plotted eight ways,
    // with the aspect applied only when plotting. The test for the end follows the plot, so radius
    // 0 still gives its one point.
    int u = 0, w = r, d = 1 - r;
    for (;;) {
        for (int su : {1, -1}) {
            for (int sw : {1, -1}) {
                plot(su * u, sw * w);
                plot(sw * w, su * u);
            }
        }
        if (u >= w) {
            break;
        }
        if (d >= 0) {
            // Uses w before it is lowered; swapping these two lines would change the curve.
            d += 2 * (u - w) + 5;
            --w;
        } else {
            d += 2 * u + 3;
        }
        ++u;
    }
}

int BlockWidth(ConstImageBlock block) {
    common::ByteReader r(block);
    const int bits = r.U16();
    // Passes over the height so that a header shorter than four bytes counts as failed and gives
    // width 0.
    r.Skip(2);
    return r.Ok() ? bits / 8 : 0;
}

int BlockHeight(ConstImageBlock block) {
    common::ByteReader r(block);
    r.Skip(2);
    const int rows = r.U16();
    return r.Ok() ? rows : 0;
}

void GetBlock(int x1, int y1, int x2, int y2, ImageBlock block) {
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int w = std::abs(x1 - x2) + 1, h = std::abs(y1 - y2) + 1;
    // Safer than the original: a block that does not fit its buffer is not taken at all.
    if (block.size() < 4 + static_cast<std::size_t>(w) * h) {
        return;
    }
    // The header holds the width in bits, eight a pixel: 320 pixels are 2560, stored low byte
    // first as 0x00, 0x0A.
    const int bits = w * 8;
    block[0] = static_cast<uint8_t>(bits & 0xFF);
    block[1] = static_cast<uint8_t>((bits >> 8) & 0xFF);
    block[2] = static_cast<uint8_t>(h & 0xFF);
    block[3] = static_cast<uint8_t>((h >> 8) & 0xFF);
    std::size_t i = 4;
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            const int c = ReadPixel(left + u, top + v);
            // Pixels outside the frame are stored as 0, so the block keeps its full size.
            block[i++] = static_cast<uint8_t>(c < 0 ? 0 : c);
        }
    }
}

void PutBlock(int x, int y, ConstImageBlock block, int action) {
    // A header cut short gives 0 for both, and nothing is drawn.
    const int w = BlockWidth(block), h = BlockHeight(block);
    std::size_t i = 4;
    for (int v = 0; v < h; ++v) {
        // i moves on in the loop header, so pixels skipped by the clipping still use up their byte
        // and the rest of the row stays in place.
        for (int u = 0; u < w; ++u, ++i) {
            if (i >= block.size()) {
                platform::FrameTouched();
                return;  // a block never reads past its buffer
            }
            const int sx = x + u, sy = y + v;
            if (!OnScreen(sx, sy)) {
                continue;
            }
            uint8_t& s = Frame()[sy * kW + sx];
            const uint8_t b = block[i];
            switch (action) {
            case kPset: s = b; break;
            case kPreset: s = static_cast<uint8_t>(255 - b); break;
            // Putting the same block twice at the same place restores what was there.
            case kXor: s = static_cast<uint8_t>(s ^ b); break;
            case kAnd: s = static_cast<uint8_t>(s & b); break;
            case kOr: s = static_cast<uint8_t>(s | b); break;
            default: break;
            }
        }
    }
    platform::FrameTouched();
}

void SetTextCursor(int row, int column) {
    screen.cursorRow = static_cast<int16_t>(row);
    screen.cursorColumn = static_cast<int16_t>(column);
}

void SetTextColor(int colour) { screen.textColour = static_cast<int16_t>(colour); }

void PrintText(const std::string& text, bool newLine) {
    const int columns = screen.textMode ? 80 : 40;
    for (char ch : text) {
        // Text mode draws no glyphs, and rows outside 1..25 are dropped without scrolling; the
        // cursor moves on all the same.
        if (!screen.textMode && screen.cursorRow >= 1 && screen.cursorRow <= 25) {
            DrawGlyph(screen.cursorRow, screen.cursorColumn, static_cast<uint8_t>(ch));
        }
        // Wraps as soon as the last column is filled. In graphics mode, 40 characters from column
        // 1 with newLine therefore move down two rows.
        if (++screen.cursorColumn > columns) {
            screen.cursorColumn = 1;
            ++screen.cursorRow;
        }
    }
    if (newLine) {
        screen.cursorColumn = 1;
        ++screen.cursorRow;
    }
    platform::FrameTouched();
    // The whole text is passed on, including characters that were not drawn.
    platform::TextPrinted(text, screen.textMode);
}

void DacIndex(int i) { platform::DacIndex(i); }
void DacData(int v) { platform::DacData(v); }

}  // namespace graphics
