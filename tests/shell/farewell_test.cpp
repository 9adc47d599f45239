// SPDX-License-Identifier: GPL-3.0-or-later
// The farewell screen: the darkening of the working palette, the panel, the wait, the exit.
#include "shell/farewell.hpp"

#include <vector>

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "music/music_state.hpp"
#include "platform/machine.hpp"
#include "support/steps.hpp"

namespace {

using testing_support::Dac;
using testing_support::Pixel;
using testing_support::RunUnderScript;

class FarewellTest : public testing_support::MachineTest {};

struct Register {
    int index;
    std::vector<int> working;  // before
    std::vector<int> shown;    // on the DAC before
    std::vector<int> dacAfter;
    std::vector<int> workingAfter;
};

// 26 passes each write the working value and then lower it by one: the screen ends 25 levels
// darker, the working values 26 lower, nothing below 0; what the DAC showed does not count.
TEST_F(FarewellTest, DarkensTheWorkingValuesOfThePictureRegisters) {
    const std::vector<Register> registers = {
        {0, {63, 30, 0}, {63, 30, 0}, {38, 5, 0}, {37, 4, 0}},
        {100, {25, 26, 1}, {25, 26, 1}, {0, 1, 0}, {0, 0, 0}},
        {180, {0, 0, 0}, {63, 63, 63}, {0, 0, 0}, {0, 0, 0}},  // already black: stays black
        {250, {40, 0, 26}, {5, 5, 5}, {15, 0, 1}, {14, 0, 0}},
        {251, {20, 20, 20}, {50, 40, 30}, {50, 40, 30}, {20, 20, 20}},  // interface colours
        {255, {63, 63, 63}, {1, 2, 3}, {1, 2, 3}, {63, 63, 63}},
    };
    auto& working = graphics::palette.WorkingPalette;
    for (const Register& r : registers) {
        for (int k = 1; k <= 3; ++k) {
            working[r.index][k] = static_cast<int16_t>(r.working[k - 1]);
        }
        graphics::SetDacColor(static_cast<float>(r.index), static_cast<float>(r.shown[0]),
                              static_cast<float>(r.shown[1]), static_cast<float>(r.shown[2]));
    }
    graphics::FillBox(0, 0, 319, 199, 5);

    testing_support::Steps script;
    script.Then("wait 0.02\nrclick 160 100\nwait 0.02\nkey a\nwait 0.1\n");
    EXPECT_EQ(script.Run(shell::FarewellScreen), 0);

    for (const Register& r : registers) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(Dac(r.index), r.dacAfter);
        EXPECT_EQ((std::vector<int>{working[r.index][1], working[r.index][2], working[r.index][3]}),
                  r.workingAfter);
    }
    EXPECT_EQ(music::state.SoundOff, 1);
    EXPECT_FALSE(platform::PointerVisible());
    // The black panel over the lower middle; the rest of the screen as it was (no font here
    // draws nothing outside the panel).
    EXPECT_EQ(Pixel(67, 110), 0);
    EXPECT_EQ(Pixel(250, 195), 0);
    EXPECT_EQ(Pixel(66, 150), 5);
    EXPECT_EQ(Pixel(251, 150), 5);
    EXPECT_EQ(Pixel(150, 109), 5);
    EXPECT_EQ(Pixel(150, 196), 5);
}

// The wait: the right button does nothing, a key or the left button ends the program with
// status 0, and a left button still held from the click that led here must come up first.
TEST_F(FarewellTest, EndsOnAKeyOrTheLeftButtonOnly) {
    struct Case {
        const char* name;
        const char* script;
        int status;
    };
    const Case cases[] = {
        {"right button only", "rclick 100 100\nwait 0.2\n", 100},
        {"a key", "wait 0.05\nkey Esc\nwait 0.05\n", 0},
        {"the left button", "wait 0.05\nclick 100 100\n", 0},
        {"held from before", "down left\nwait 0.0002\nup left\nwait 0.2\n", 100},
        {"held from before, then a click",
         "down left\nwait 0.1\nup left\nwait 0.1\n"
         "click 100 100\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ResetEverything();
        testing_support::Steps script;
        script.Then(c.script);
        EXPECT_EQ(script.Run(shell::FarewellScreen), c.status);
    }
}

}  // namespace
