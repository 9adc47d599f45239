// SPDX-License-Identifier: GPL-3.0-or-later
// Palette control and fades: rounding of colours, black-out, the 64-pass fades and their
// waits, the area a puzzle fade-out clears, the ramps and panel colours.
#include <vector>

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "support/test_machine.hpp"

namespace {

using namespace graphics;
using testing_support::Dac;
using Rgb = std::vector<int>;

// Exercises colour changes at two levels: the DAC registers, which Dac reads back, and the palette
// tables that the fades step through. A typical test sets table entries with Target and Working,
// runs one fade and compares registers and table, since a register can change without its entry.
// Where waits matter, the headless clock is read before and after the call.
class PaletteTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        SetGraphicsMode();
    }
    static void Target(int i, int r, int g, int b) {
        palette.TargetPalette[i][1] = static_cast<int16_t>(r);
        palette.TargetPalette[i][2] = static_cast<int16_t>(g);
        palette.TargetPalette[i][3] = static_cast<int16_t>(b);
    }
    static void Working(int i, int r, int g, int b) {
        palette.WorkingPalette[i][1] = static_cast<int16_t>(r);
        palette.WorkingPalette[i][2] = static_cast<int16_t>(g);
        palette.WorkingPalette[i][3] = static_cast<int16_t>(b);
    }
};

TEST_F(PaletteTest, SetDacColorRoundsHalvesToEven) {
    SetDacColor(251, 9.5f, 4.5f, 0);
    EXPECT_EQ(Dac(251), (Rgb{10, 4, 0}));
    // The register number is rounded like the components: 2.5 picks register 2, and 0.5, 1.5 and
    // 62.5 become 0, 2 and 62.
    SetDacColor(2.5f, 0.5f, 1.5f, 62.5f);
    EXPECT_EQ(Dac(2), (Rgb{0, 2, 62}));
}

TEST_F(PaletteTest, BlackOutLeavesRegisterZero) {
    // Register 0 is black by default, so without a visible colour here a black-out that reached it
    // would go unnoticed.
    SetDacColor(0, 5, 6, 7);
    BlackOutPalette(255);
    EXPECT_EQ(Dac(0), (Rgb{5, 6, 7}));
    EXPECT_EQ(Dac(1), (Rgb{0, 0, 0}));
    EXPECT_EQ(Dac(255), (Rgb{0, 0, 0}));
    SetDacColor(252, 1, 1, 1);
    BlackOutPalette(251);
    EXPECT_EQ(Dac(252), (Rgb{1, 1, 1}));
}

TEST_F(PaletteTest, FadeInClimbsToTheTargetAndKeepsHigherValues) {
    Target(0, 0, 0, 0);
    Target(10, 63, 32, 1);
    Target(11, 5, 5, 5);
    Working(11, 9, 5, 0);  // above its target in red: stays there
    const double start = platform::headless::Now();
    FadeIn(255);
    EXPECT_EQ(Dac(10), (Rgb{63, 32, 1}));
    EXPECT_EQ(Dac(11), (Rgb{9, 5, 5}));
    EXPECT_EQ(palette.WorkingPalette[10][1], 63);
    // Thirteen waits of one clock tick each.
    const double elapsed = platform::headless::Now() - start;
    // One tick of slack on each side of thirteen keeps the check independent of where in a tick
    // the fade began.
    EXPECT_GT(elapsed, 12 * platform::kTickSeconds);
    EXPECT_LT(elapsed, 14 * platform::kTickSeconds);
}

TEST_F(PaletteTest, FadeInAtTheTargetStillTakesTheFullTime) {
    Target(20, 30, 30, 30);
    Working(20, 30, 30, 30);
    const double start = platform::headless::Now();
    FadeIn(255);
    EXPECT_EQ(Dac(20), (Rgb{30, 30, 30}));
    EXPECT_GT(platform::headless::Now() - start, 12 * platform::kTickSeconds);
}

TEST_F(PaletteTest, FadeOutOfAPuzzleKeepsThePanelLitAndClearsTheArea) {
    for (int i = 0; i < 256; ++i) {
        Working(i, 63, 40, 1);
    }
    FillBox(0, 0, 319, 199, 77);
    // This writes registers 252 to 255 but not the working table, so entry 252 still holds red 63
    // at the end, not 40.
    SetPanelColors();
    FadeOut(251);
    for (int i : {0, 100, 251}) {
        EXPECT_EQ(Dac(i), (Rgb{0, 0, 0})) << i;
        EXPECT_EQ(palette.WorkingPalette[i][1], 0);
    }
    EXPECT_EQ(Dac(252), (Rgb{40, 30, 2}));
    EXPECT_EQ(Dac(255), (Rgb{22, 15, 4}));
    EXPECT_EQ(palette.WorkingPalette[252][1], 63);  // not stepped
    // The first two points are opposite corners of the cleared area, both included; the next three
    // lie one pixel outside it.
    EXPECT_EQ(testing_support::Pixel(9, 42), 0);
    EXPECT_EQ(testing_support::Pixel(308, 191), 0);
    EXPECT_EQ(testing_support::Pixel(8, 42), 77);
    EXPECT_EQ(testing_support::Pixel(309, 191), 77);
    EXPECT_EQ(testing_support::Pixel(9, 192), 77);
}

TEST_F(PaletteTest, FadeOutHidesThePointerAndLeavesItsNestingAlone) {
    auto& mouse = platform::TheMachine().mouse;
    mouse.shown = -1;  // the caller has hidden it already
    FadeOut(255);
    // The fade must put back the count it found. Ending at 0 here would show the pointer to a
    // caller that had hidden it.
    EXPECT_EQ(mouse.shown, -1);
    mouse.shown = 0;
    FadeOut(255);
    EXPECT_EQ(mouse.shown, 0);
}

TEST_F(PaletteTest, RampAndPanelColours) {
    SetDacColor(0, 1, 2, 3);
    SetDacColor(253, 4, 5, 6);
    LoadRampPalette();
    struct Entry {
        int index;
        Rgb rgb;
    };
    // Each lit component is the index modulo 64: 126 gives green 62 and 252 gives grey 60. The hue
    // changes just before the value wraps, at 127 and 190. Registers 0 and 253 must keep the
    // colours set above.
    const Entry entries[] = {
        {1, {1, 0, 0}},      {63, {63, 0, 0}}, {64, {0, 0, 0}},     {126, {0, 62, 0}},
        {127, {0, 0, 63}},   {128, {0, 0, 0}}, {189, {0, 0, 61}},   {190, {62, 62, 62}},
        {191, {63, 63, 63}}, {192, {0, 0, 0}}, {252, {60, 60, 60}}, {0, {1, 2, 3}},
        {253, {4, 5, 6}},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(Dac(e.index), e.rgb) << "register " << e.index;
    }
    SetPanelColors();
    EXPECT_EQ(Dac(252), (Rgb{40, 30, 2}));
    EXPECT_EQ(Dac(253), (Rgb{35, 23, 4}));
    EXPECT_EQ(Dac(254), (Rgb{30, 20, 3}));
    EXPECT_EQ(Dac(255), (Rgb{22, 15, 4}));
}

}  // namespace
