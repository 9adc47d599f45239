// SPDX-License-Identifier: GPL-3.0-or-later
// Where the picture lies in the window for each scaling mode, and the hand's position mapped
// through it to driver units, clamped at the picture's edges.
#include "platform/display/window_layout.hpp"
#include "support/test_machine.hpp"

namespace {

using platform::PictureRect;
using platform::Rect;
using platform::Scaling;

TEST(WindowLayout, PictureRectangles) {
    struct Case {
        Scaling scaling;
        int w, h;
        Rect expected;
    } cases[] = {
        {Scaling::Aspect, 960, 720, {0, 0, 960, 720}},
        {Scaling::Aspect, 1920, 1080, {240, 0, 1440, 1080}},
        {Scaling::Aspect, 1000, 400, {233, 0, 533, 400}},
        {Scaling::Integer, 1920, 1080, {320, 40, 1280, 1000}},  // 4 x 5
        {Scaling::Integer, 1600, 1200, {0, 0, 1600, 1200}},     // 5 x 6: exactly 4:3
        {Scaling::Integer, 960, 720, {0, 60, 960, 600}},        // 3 x 3
        {Scaling::Integer, 300, 180, {30, 0, 240, 180}},        // too small: fits at 4:3 instead
        {Scaling::Square, 1920, 1080, {96, 0, 1728, 1080}},
        {Scaling::Square, 960, 720, {0, 60, 960, 600}},
    };
    for (const Case& c : cases) {
        const Rect r = PictureRect(c.scaling, c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x)
            << platform::ScalingName(c.scaling) << " " << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y)
            << platform::ScalingName(c.scaling) << " " << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.expected.w)
            << platform::ScalingName(c.scaling) << " " << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.expected.h)
            << platform::ScalingName(c.scaling) << " " << c.w << "x" << c.h;
    }
}

TEST(WindowLayout, HandPositionsMapThroughThePictureAndClampAtItsEdges) {
    const Rect picture{240, 0, 1440, 1080};  // 4:3 in a 1920 x 1080 window
    struct Case {
        double px, py;
        int x, y;
    } cases[] = {
        {240, 0, 0, 0},    {1679.9, 1079.9, 639, 199}, {960, 540, 320, 100},
        {100, 500, 0, 92}, {1900, -20, 639, 0},        {242.25, 5.4, 1, 1},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        platform::PixelToDriver(picture, c.px, c.py, x, y);
        EXPECT_EQ(x, c.x) << c.px << "," << c.py;
        EXPECT_EQ(y, c.y) << c.px << "," << c.py;
    }
    // Warping the pointer back lands on the same driver unit.
    for (int x : {0, 1, 319, 638, 639}) {
        double px = 0, py = 0;
        platform::DriverToPixel(picture, x, 150, px, py);
        int bx = -1, by = -1;
        platform::PixelToDriver(picture, px, py, bx, by);
        EXPECT_EQ(bx, x);
        EXPECT_EQ(by, 150);
    }
}

TEST(WindowLayout, SharpScalingShowsEveryFramePixelAtOneSize) {
    struct Case {
        int frame, window;
    } cases[] = {{320, 960}, {200, 720}, {200, 1080}, {320, 1440}, {320, 1000}, {200, 600}};
    for (const Case& c : cases) {
        const std::vector<platform::Tap> taps = platform::ScalingTaps(c.frame, c.window);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(c.window));
        // Each frame pixel's share of the window, in 1/256 of a window pixel.
        std::vector<long> share(static_cast<std::size_t>(c.frame), 0);
        int mixed = 0;
        for (const platform::Tap& t : taps) {
            share[static_cast<std::size_t>(t.first)] += 256 - t.weight;
            share[static_cast<std::size_t>(t.second)] += t.weight;
            mixed += t.weight != 0;
            EXPECT_LE(t.second - t.first, 1);
        }
        const double each = 256.0 * c.window / c.frame;
        for (int p = 0; p < c.frame; ++p) {
            EXPECT_NEAR(share[static_cast<std::size_t>(p)], each, 2)
                << c.frame << " on " << c.window;
        }
        // Whole multiples mix nothing; otherwise at most one window pixel per frame pixel does.
        if (c.window % c.frame == 0) {
            EXPECT_EQ(mixed, 0) << c.frame << " on " << c.window;
        }
        EXPECT_LE(mixed, c.frame);
    }
}

}  // namespace
