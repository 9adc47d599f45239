// SPDX-License-Identifier: GPL-3.0-or-later
// The sharp scaler draws each frame pixel whole in its own colour, mixes only across edges,
// keeps the bars black, and redraws just the area a change needs to the same pixels.
#include "platform/display/sharp_scaler.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using platform::PictureRect;
using platform::PixelTarget;
using platform::Rect;
using platform::Scaling;
using platform::SharpScaler;
using platform::TrueColourFrame;

// A window's pixels, in the usual 0x00RRGGBB layout unless a format is given.
struct Window {
    int w, h;
    std::vector<uint32_t> pixels;
    PixelTarget target;

    Window(int width, int height, platform::PixelFormat format = {})
        : w(width), h(height), pixels(static_cast<std::size_t>(width) * height, 0x12345678u) {
        target = {reinterpret_cast<uint8_t*>(pixels.data()), width * 4, format};
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

// A frame in which every pixel differs from its neighbours.
void FillPattern(TrueColourFrame& frame) {
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            frame[y][x] = static_cast<uint32_t>((x * 7 + 3) & 0xFF) << 16 |
                          static_cast<uint32_t>((y * 13 + 5) & 0xFF) << 8 |
                          static_cast<uint32_t>(((x + y) * 29) & 0xFF);
        }
    }
}

TEST(SharpScaler, EveryFramePixelShowsWholeAndTheBarsAreBlack) {
    struct Case {
        Scaling scaling;
        int w, h;
    } cases[] = {{Scaling::Aspect, 960, 720},
                 {Scaling::Aspect, 1920, 1080},
                 {Scaling::Integer, 1920, 1080},
                 {Scaling::Square, 1000, 700},
                 {Scaling::Aspect, 640, 480}};
    static TrueColourFrame frame;
    FillPattern(frame);
    for (const Case& c : cases) {
        Window window(c.w, c.h);
        SharpScaler scaler;
        const Rect r = PictureRect(c.scaling, c.w, c.h);
        scaler.Layout(r);
        scaler.Draw(frame, window.target, {0, 0, c.w, c.h});
        // At twice the size or more, the window pixel under each frame pixel's centre lies
        // wholly inside it and shows its colour unmixed.
        for (int y = 0; y < 200; y += 7) {
            for (int x = 0; x < 320; x += 9) {
                const int wx = r.x + (2 * x + 1) * r.w / 640, wy = r.y + (2 * y + 1) * r.h / 400;
                ASSERT_EQ(window.At(wx, wy), frame[y][x])
                    << c.w << "x" << c.h << " frame " << x << "," << y;
            }
        }
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                if (!inside) {
                    ASSERT_EQ(window.At(x, y), 0u) << c.w << "x" << c.h << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(SharpScaler, OnlyThePixelAcrossAnEdgeMixesByItsShare) {
    // 320 columns on 400 window pixels: each window column shows 0.8 of a frame column. Frame
    // column 2 is white on black: window column 2 covers 1.6 .. 2.4 of the frame, column 3
    // covers 2.4 .. 3.2, column 4 covers 3.2 .. 4.0.
    static TrueColourFrame frame;
    for (auto& row : frame) {
        for (int x = 0; x < 320; ++x) {
            row[x] = x == 2 ? 0xFFFFFFu : 0u;
        }
    }
    Window window(400, 200);
    SharpScaler scaler;
    scaler.Layout({0, 0, 400, 200});
    scaler.Draw(frame, window.target, {0, 0, 400, 200});
    EXPECT_EQ(window.At(0, 10), 0u);
    EXPECT_EQ(window.At(1, 10), 0u);
    EXPECT_EQ(window.At(2, 10), 0x7F7F7Fu);  // half white
    EXPECT_EQ(window.At(3, 10), 0xBFBFBFu);  // three quarters white
    EXPECT_EQ(window.At(4, 10), 0u);         // ends on the edge: nothing mixed
}

TEST(SharpScaler, ChannelsGoWhereTheTargetWantsThem) {
    // A target with red in the low byte, blue high, an alpha always set and two bits lost off
    // green.
    const platform::PixelFormat rgba{0, 8, 16, 0, 2, 0, 0xFF000000u};
    static TrueColourFrame frame;
    for (auto& row : frame) {
        for (auto& pixel : row) {
            pixel = 0x102030u;
        }
    }
    Window window(330, 200, rgba);
    SharpScaler scaler;
    scaler.Layout({5, 0, 320, 200});
    scaler.Draw(frame, window.target, {0, 0, 330, 200});
    EXPECT_EQ(window.At(100, 100), 0xFF000000u | 0x30u << 16 | (0x20u >> 2) << 8 | 0x10u);
    EXPECT_EQ(window.At(0, 100), 0xFF000000u);  // the bar: black, with its alpha
}

TEST(SharpScaler, RedrawingTheAreaShowingAChangeGivesTheWholePicture) {
    struct Case {
        Scaling scaling;
        int w, h;
        int x0, x1, y0, y1;  // the frame pixels changed
    } cases[] = {{Scaling::Aspect, 1000, 760, 0, 0, 0, 0},
                 {Scaling::Aspect, 1000, 760, 159, 161, 99, 99},
                 {Scaling::Square, 1366, 768, 319, 319, 199, 199},
                 {Scaling::Aspect, 500, 300, 40, 200, 3, 150}};
    static TrueColourFrame before, after;
    FillPattern(before);
    for (const Case& c : cases) {
        std::memcpy(after, before, sizeof before);
        for (int y = c.y0; y <= c.y1; ++y) {
            for (int x = c.x0; x <= c.x1; ++x) {
                after[y][x] ^= 0xFFFFFFu;
            }
        }
        SharpScaler scaler;
        scaler.Layout(PictureRect(c.scaling, c.w, c.h));
        Window partial(c.w, c.h), whole(c.w, c.h);
        scaler.Draw(before, partial.target, {0, 0, c.w, c.h});
        const Rect area = scaler.AreaShowing(c.x0, c.x1, c.y0, c.y1);
        ASSERT_GT(area.w, 0);
        ASSERT_GT(area.h, 0);
        scaler.Draw(after, partial.target, area);
        scaler.Draw(after, whole.target, {0, 0, c.w, c.h});
        EXPECT_EQ(partial.pixels, whole.pixels) << c.w << "x" << c.h << " change at " << c.x0;
    }
}

}  // namespace
