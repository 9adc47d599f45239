// Where the picture lies in the window for each scaling mode, and the hand's position mapped
// through it to driver units, clamped at the picture's edges.
#include "platform/window_layout.hpp"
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
        EXPECT_EQ(r.x, c.expected.x) << platform::ScalingName(c.scaling) << " " << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << platform::ScalingName(c.scaling) << " " << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.expected.w) << platform::ScalingName(c.scaling) << " " << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.expected.h) << platform::ScalingName(c.scaling) << " " << c.w << "x" << c.h;
    }
}

TEST(WindowLayout, HandPositionsMapThroughThePictureAndClampAtItsEdges) {
    const Rect picture{240, 0, 1440, 1080};  // 4:3 in a 1920 x 1080 window
    struct Case {
        double px, py;
        int x, y;
    } cases[] = {
        {240, 0, 0, 0},          {1679.9, 1079.9, 639, 199}, {960, 540, 320, 100},
        {100, 500, 0, 92},       {1900, -20, 639, 0},        {242.25, 5.4, 1, 1},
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

}  // namespace
