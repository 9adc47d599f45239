// SPDX-License-Identifier: GPL-3.0-or-later
// Screen services: clipping, inclusive rectangles in either order, colours modulo 256, image
// blocks and their actions, the ellipse strokes, flood fill, the default palette, the DAC.
#include <array>
#include <functional>
#include <vector>

#include "graphics/builtin_font.hpp"
#include "graphics/screen.hpp"
#include "support/test_machine.hpp"

namespace {

using namespace graphics;
using testing_support::Pixel;

// Checks the drawing calls against a 320 x 200 frame of colour numbers, and the DAC that turns
// those numbers into colours. Each test starts from a fresh graphics mode, usually paints a known
// background, draws, and reads pixels or registers back. Tables of cases repaint the frame before
// each entry, because drawings accumulate. Cursor, text colour and palette also persist between
// calls until the mode is set again.
class ScreenTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        SetGraphicsMode();
    }
    static void Paper(int colour) { FillBox(0, 0, 319, 199, colour); }
};

// Pairs a drawing with a rule that says, without using the renderer, which pixels it covers. The
// colour is the one the frame ends up holding, so a line drawn in 448 is listed as 192.
struct DrawCase {
    const char* name;
    std::function<void()> draw;
    std::function<bool(int, int)> inked;  // which pixels the drawing turns to its colour
    int colour;
};

TEST_F(ScreenTest, RectanglesClipSilentlyAndTakeCornersInEitherOrder) {
    const std::vector<DrawCase> cases = {
        {"fill past the right edge", [] { FillBox(8, 73, 320, 84, 1); },
         [](int x, int y) { return x >= 8 && y >= 73 && y <= 84; }, 1},
        {"fill past the bottom edge", [] { FillBox(0, 0, 319, 200, 1); },
         [](int, int) { return true; }, 1},
        {"fill with corners swapped", [] { FillBox(305, 9, 235, 41, 0); },
         [](int x, int y) { return x >= 235 && x <= 305 && y >= 9 && y <= 41; }, 0},
        {"box whose bottom edge is off screen", [] { DrawBox(9, 142, 308, 200, 209); },
         [](int x, int y) {
             // The bottom edge at row 200 is dropped, not moved up to row 199: there only the two
             // sides are inked.
             return (y == 142 && x >= 9 && x <= 308) || ((x == 9 || x == 308) && y >= 142);
         },
         209},
        {"line with both end points", [] { DrawLine(158, 5, 165, 12, 448); },
         [](int x, int y) { return x >= 158 && x <= 165 && y - 5 == x - 158; }, 192},
        {"reversed diagonal", [] { DrawLine(224, 35, 218, 29, 255); },
         [](int x, int y) { return x >= 218 && x <= 224 && y - 29 == x - 218; }, 255},
    };
    for (const DrawCase& c : cases) {
        // Colour 7 is used by none of the cases, so a missed pixel and a stray one both show.
        Paper(7);
        c.draw();
        // Mismatches are counted over the whole frame, which gives one message for a failed case
        // instead of up to 64000.
        int wrong = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                wrong += Pixel(x, y) != (c.inked(x, y) ? c.colour : 7);
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST_F(ScreenTest, PixelsTakeColoursModulo256AndOffScreenReadsMinusOne) {
    PlotPixel(10, 10, 511);
    EXPECT_EQ(ReadPixel(10, 10), 255);
    PlotPixel(11, 10, -1);
    EXPECT_EQ(ReadPixel(11, 10), 255);
    PlotPixel(-1, 50, 3);  // dropped
    PlotPixel(320, 50, 3);
    // Stored colours run from 0 to 255, so -1 cannot be confused with a pixel.
    EXPECT_EQ(ReadPixel(-1, 50), -1);
    EXPECT_EQ(ReadPixel(0, 200), -1);
    EXPECT_EQ(ReadPixel(319, 199), 0);
    PlotPixel(2.5f, 3.5f, 9);  // halves to even: (2, 4)
    EXPECT_EQ(ReadPixel(2, 4), 9);
    // Reading rounds its coordinates the same way as plotting, so the same halves lead back to (2,
    // 4).
    EXPECT_EQ(ReadPixel(2.5f, 3.5f), 9);
}

TEST_F(ScreenTest, BlocksKeepTheirLayoutAndCombineByAction) {
    PlotPixel(100, 50, 0);
    PlotPixel(101, 50, 200);
    PlotPixel(100, 51, 0x0F);
    PlotPixel(101, 51, 0xF0);
    std::array<uint8_t, 8> block{};
    GetBlock(101, 51, 100, 50, block);  // corners in either order
    // The header is two 16-bit words, low byte first: the width in bits (2 pixels of 8 bits make
    // 16) and the height in rows. The pixels follow row by row from the top left, whichever corner
    // was named first.
    EXPECT_EQ((std::array<uint8_t, 8>{16, 0, 2, 0, 0, 200, 0x0F, 0xF0}), block);
    EXPECT_EQ(BlockWidth(block), 2);
    EXPECT_EQ(BlockHeight(block), 2);

    struct ActionCase {
        int action;
        uint8_t screen;
        // Results in block order: top left, top right, bottom left, bottom right.
        std::array<uint8_t, 4> expected;
    };
    const ActionCase cases[] = {
        {kPset, 0x3C, {0, 200, 0x0F, 0xF0}},
        {kPreset, 0x3C, {255, 55, 0xF0, 0x0F}},
        {kXor, 0x3C, {0x3C, 200 ^ 0x3C, 0x0F ^ 0x3C, 0xF0 ^ 0x3C}},
        {kAnd, 0x3C, {0, 200 & 0x3C, 0x0C, 0x30}},
        {kOr, 0x3C, {0x3C, 200 | 0x3C, 0x3F, 0xFC}},
    };
    for (const ActionCase& c : cases) {
        // The combining actions depend on what is already there, so each case needs a fresh
        // background. With 0x3C below, the block's 0x0F becomes 0x0C under kAnd and 0x3F under
        // kOr.
        FillBox(0, 0, 319, 199, c.screen);
        PutBlock(10, 20, block, c.action);
        EXPECT_EQ(Pixel(10, 20), c.expected[0]) << "action " << c.action;
        EXPECT_EQ(Pixel(11, 20), c.expected[1]) << "action " << c.action;
        EXPECT_EQ(Pixel(10, 21), c.expected[2]) << "action " << c.action;
        EXPECT_EQ(Pixel(11, 21), c.expected[3]) << "action " << c.action;
        // The pixel just right of the block stays as it was, which shows that the header's 16 is
        // not taken as a count of pixels.
        EXPECT_EQ(Pixel(12, 20), c.screen) << "action " << c.action;
    }
}

TEST_F(ScreenTest, XorTwiceRestoresTheScreen) {
    for (int x = 0; x < 40; ++x) {
        PlotPixel(x, 5, x * 7);
    }
    // Four header bytes plus one byte for each of the 40 pixels in the single row.
    std::array<uint8_t, 4 + 40> block{};
    GetBlock(0, 5, 39, 5, block);
    FillBox(0, 0, 319, 199, 0);
    for (int x = 0; x < 40; ++x) {
        PlotPixel(x + 100, 60, 255 - x);
    }
    // The first pass mixes the block into the background and the second cancels it, since a ^ b ^
    // b is a. Both passes must use the same position and an unchanged block.
    PutBlock(100, 60, block, kXor);
    PutBlock(100, 60, block, kXor);
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(Pixel(x + 100, 60), 255 - x);
    }
}

TEST_F(ScreenTest, BlocksNeverLeaveTheirBuffers) {
    std::array<uint8_t, 10> small{};
    GetBlock(0, 0, 9, 9, small);  // needs 104 bytes: not taken
    // The refused copy leaves the buffer as it was, so the width is read from a header that is
    // still zero.
    EXPECT_EQ(BlockWidth(small), 0);
    // A header that claims more than the buffer holds draws only what is there.
    std::array<uint8_t, 6> lying{80, 0, 10, 0, 9, 9};
    // The header promises 80 / 8 = 10 pixels by 10 rows, but only two pixel bytes follow. Drawing
    // ends after those two, and (2, 0) stays 0.
    PutBlock(0, 0, lying, kPset);
    EXPECT_EQ(Pixel(0, 0), 9);
    EXPECT_EQ(Pixel(1, 0), 9);
    EXPECT_EQ(Pixel(2, 0), 0);
}

// Lists inked pixels as offsets from the centre, row by row and left to right; expected lists must
// use that order. Ink in colour 0 or more than 4 pixels away is not seen.
std::vector<std::pair<int, int>> InkedAround(int cx, int cy) {
    std::vector<std::pair<int, int>> points;
    for (int y = cy - 4; y <= cy + 4; ++y) {
        for (int x = cx - 4; x <= cx + 4; ++x) {
            if (Pixel(x, y) != 0) {
                points.emplace_back(x - cx, y - cy);
            }
        }
    }
    return points;
}

TEST_F(ScreenTest, EllipseStrokesOfTheTextStyles) {
    using Points = std::vector<std::pair<int, int>>;
    struct EllipseCase {
        float radius, aspect;
        Points expected;
    };
    // With aspect 0.1 the radius is the half width and the height collapses to one row. With
    // aspect 4 it is the half height: radius 2 spans rows -2 to 2 but only columns -1 to 1, and
    // its centre stays empty.
    const EllipseCase cases[] = {
        {1, 0.1f, {{-1, 0}, {0, 0}, {1, 0}}},
        {1, 4, {{0, -1}, {0, 0}, {0, 1}}},
        {2, 4, {{0, -2}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {0, 2}}},
    };
    for (const EllipseCase& c : cases) {
        FillBox(0, 0, 319, 199, 0);
        DrawEllipse(50, 50, c.radius, 7, c.aspect);
        EXPECT_EQ(InkedAround(50, 50), c.expected)
            << "radius " << c.radius << " aspect " << c.aspect;
    }
}

TEST_F(ScreenTest, FloodFillStopsAtTheBorderAndTheScreenEdges) {
    DrawBox(158, 5, 225, 35, 255);
    DrawBox(165, 11, 218, 29, 255);
    FloodFill(163, 19, 254, 255);  // the ring between the two boxes
    EXPECT_EQ(Pixel(163, 19), 254);
    // A corner of the ring far from the starting point, reached only if the fill follows the ring
    // round.
    EXPECT_EQ(Pixel(159, 6), 254);
    EXPECT_EQ(Pixel(190, 17), 0);   // inside the inner box: untouched
    EXPECT_EQ(Pixel(150, 17), 0);   // outside the outer box: untouched
    EXPECT_EQ(Pixel(158, 5), 255);  // the border itself
    FloodFill(158, 5, 1, 255);      // starting on the border does nothing
    EXPECT_EQ(Pixel(158, 5), 255);
    EXPECT_EQ(Pixel(159, 6), 254);
    // Open to the screen edges: the edges bound the fill.
    FillBox(0, 0, 319, 199, 0);
    // The line runs from edge to edge, so the area above it is closed by the line and three screen
    // edges. The fill reaches row 99 and must not appear in row 101.
    DrawLine(0, 100, 319, 100, 9);
    FloodFill(5, 5, 3, 9);
    EXPECT_EQ(Pixel(0, 0), 3);
    EXPECT_EQ(Pixel(319, 99), 3);
    EXPECT_EQ(Pixel(5, 101), 0);
}

TEST_F(ScreenTest, DefaultPaletteFollowsTheVgaRule) {
    struct Entry {
        int index;
        std::vector<int> rgb;
    };
    // Samples are taken where the rule changes: both ends of the greys (16 and 31), the first
    // register of each 24-colour group from 32 to 224, and the black tail from 248. In the first
    // group the hue moves on every 4 registers, from blue at 32 through magenta at 36 to red at
    // 40.
    const Entry entries[] = {
        {0, {0, 0, 0}},    {1, {0, 0, 42}},     {6, {42, 21, 0}},    {15, {63, 63, 63}},
        {16, {0, 0, 0}},   {24, {28, 28, 28}},  {31, {63, 63, 63}},  {32, {0, 0, 63}},
        {36, {63, 0, 63}}, {40, {63, 0, 0}},    {44, {63, 63, 0}},   {48, {0, 63, 0}},
        {52, {0, 63, 63}}, {55, {0, 16, 63}},   {56, {31, 31, 63}},  {80, {45, 45, 63}},
        {104, {0, 0, 28}}, {128, {14, 14, 28}}, {152, {20, 20, 28}}, {176, {0, 0, 16}},
        {200, {8, 8, 16}}, {224, {11, 11, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},
        {255, {0, 0, 0}},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(testing_support::Dac(e.index), e.rgb) << "register " << e.index;
    }
}

TEST_F(ScreenTest, DacPortsAutoIncrementAndKeepSixBits) {
    DacIndex(254);
    // Six writes fill two registers, three components each. Only the low six bits count: 64 + 1 is
    // stored as 1 and 127 as 63.
    for (int v : {64 + 1, 2, 3, 4, 5, 127}) {
        DacData(v);
    }
    DacData(7);  // after register 255 the index wraps to 0
    EXPECT_EQ(testing_support::Dac(254), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(testing_support::Dac(255), (std::vector<int>{4, 5, 63}));
    // Only red has been written since the wrap, and it is visible without waiting for green and
    // blue.
    EXPECT_EQ(testing_support::Dac(0)[0], 7);
}

TEST_F(ScreenTest, CharacterGridPrintsCellsAndMovesTheCursor) {
    FillBox(0, 0, 319, 199, 5);
    SetTextColor(253);
    // Rows and columns count from 1, so column 33 starts at x = (33 - 1) * 8 = 256.
    SetTextCursor(1, 33);
    PrintText("Pi", true);
    EXPECT_EQ(screen.cursorRow, 2);
    EXPECT_EQ(screen.cursorColumn, 1);
    // Cell (1, 33) covers x 256..263, y 0..7: ink in the text colour, the rest colour 0.
    const uint8_t* glyph = BuiltinGlyph('P');
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            // The top bit of each glyph byte is the leftmost pixel.
            const bool ink = glyph[v] & (0x80 >> u);
            EXPECT_EQ(Pixel(256 + u, v), ink ? 253 : 0);
        }
    }
    EXPECT_EQ(Pixel(255, 0), 5);
    EXPECT_EQ(Pixel(272, 0), 5);
    SetTextCursor(5, 3);
    // Without the line end the cursor stops just after the text: column 3 plus 6 characters,
    // trailing space included, is 9.
    PrintText("Time: ", false);
    EXPECT_EQ(screen.cursorRow, 5);
    EXPECT_EQ(screen.cursorColumn, 9);
    EXPECT_EQ(platform::headless::PrintedTexts().back(), "Time: ");
}

TEST_F(ScreenTest, GraphicsModeClearsEverythingAndClearScreenKeepsThePalette) {
    FillBox(0, 0, 319, 199, 9);
    DacIndex(3);
    DacData(1), DacData(2), DacData(3);
    ClearScreen();
    EXPECT_EQ(Pixel(160, 100), 0);
    EXPECT_EQ(testing_support::Dac(3), (std::vector<int>{1, 2, 3}));
    // Cursor and text colour are moved off their starting values first, otherwise the checks below
    // could not tell a reset from no change.
    SetTextCursor(7, 7);
    SetTextColor(4);
    SetGraphicsMode();
    EXPECT_EQ(testing_support::Dac(3), (std::vector<int>{0, 42, 42}));
    EXPECT_EQ(screen.cursorRow, 1);
    EXPECT_EQ(screen.textColour, 15);
}

}  // namespace
