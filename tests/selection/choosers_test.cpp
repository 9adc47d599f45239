// SPDX-License-Identifier: GPL-3.0-or-later
// The choose-a-puzzle and choose-size screens: stepping through the pictures and its bounds,
// OK and Esc, the best-times panel, the size options and DONE.
#include <string>
#include <vector>

#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "halloffame/best_times.hpp"
#include "input/input_state.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/play_steps.hpp"
#include "selection/choosers.hpp"
#include "selection/selection_state.hpp"
#include "support/test_machine.hpp"

namespace {

using play_steps::Steps;
using puzzle::game;
using testing_support::Dac;
using testing_support::Pixel;
using testing_support::Region;

// The game data is copied into the folder before LoadFont runs. The font has to be ready here
// because the best-times test calls the drawing functions directly, without running a screen
// first.
class ChooserTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        folder_.CopyAllData();
        graphics::LoadFont();
    }
    testing_support::GameFolder folder_;
};

// Each constant is a whole script line with its newline, so a wait can be appended directly. All
// three buttons are clicked at y 28, with the x telling them apart.
constexpr const char* kBack = "click 46 28\n";
constexpr const char* kOk = "click 102 28\n";
constexpr const char* kNext = "click 156 28\n";

TEST_F(ChooserTest, NextAndBackStopAtTheEndsWithoutAFade) {
    std::vector<int> seen;
    std::vector<int> dac, area;
    // Register 100 stands for the palette and the 300 x 150 picture area for the screen. Together
    // they reveal a fade without a redraw as well as a redraw without a fade.
    auto remember = [&] {
        dac = Dac(100);
        area = Region(9, 42, 308, 191);
    };
    auto unchanged = [&] {
        EXPECT_EQ(Dac(100), dac);
        EXPECT_EQ(Region(9, 42, 308, 191), area);
    };
    Steps steps;
    steps.Then("wait 5");
    // The steps only queue here and run inside Run, so the lambdas may capture locals by
    // reference. From picture 0, three presses of Next give 1, 2, 3.
    for (int i = 0; i < 3; ++i) {
        steps.Then(std::string(kNext) + "wait 6").Do([&] {
            seen.push_back(selection::state.CurrentPicture);
        });
    }
    // Next on the last picture: no fade, no redraw.
    steps.Do(remember).Then(std::string(kNext) + "wait 0.3").Do(unchanged).Do([&] {
        EXPECT_EQ(selection::state.CurrentPicture, 3);
    });
    for (int i = 0; i < 3; ++i) {
        steps.Then(std::string(kBack) + "wait 6").Do([&] {
            seen.push_back(selection::state.CurrentPicture);
        });
    }
    steps.Do(remember).Then(std::string(kBack) + "wait 0.3").Do(unchanged).Do([&] {
        EXPECT_EQ(selection::state.CurrentPicture, 0);
    });
    // Back has stopped at 0, so one more Next makes picture 1 the one OK takes. Leaving also puts
    // CurrentPicture back to -1, while BackToMenu stays 0, unlike after Esc.
    steps.Then(std::string(kNext) + "wait 6\n" + kOk + "wait 1");
    EXPECT_EQ(steps.Run(selection::ChoosePicture), -1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 2, 1, 0}));
    EXPECT_EQ(selection::state.ChosenPicture, 1);
    EXPECT_EQ(selection::state.CurrentPicture, -1);
    EXPECT_EQ(input::flags.BackToMenu, 0);
}

TEST_F(ChooserTest, OnlyAPressThatStartsOnAButtonActs) {
    Steps steps;
    // The press starts on the picture and slides onto OK while held. Had that counted as OK, the
    // screen would have closed and CurrentPicture would be -1, so 0 shows it is still open.
    steps.Then("wait 5\nmove 150 100\ndown left\nwait 0.1\nmove 102 28\nwait 0.1")
        .Do([] { EXPECT_EQ(selection::state.CurrentPicture, 0); })
        .Then("up left\nwait 0.1\nclick 80 28\nwait 0.1")  // between Back and OK
        .Do([] { EXPECT_EQ(selection::state.CurrentPicture, 0); })
        .Then(kOk)
        .Then("wait 0.5");
    EXPECT_EQ(steps.Run(selection::ChoosePicture), -1);
    EXPECT_EQ(selection::state.ChosenPicture, 0);
}

TEST_F(ChooserTest, EscLeavesForTheTitleOnADarkClearedScreen) {
    Steps steps;
    steps.Then("wait 5\nkey Esc\nwait 6");
    // Run gives -1 when the function under test returns by itself instead of ending the program.
    // Esc therefore returns to the caller, and BackToMenu carries the choice.
    EXPECT_EQ(steps.Run(selection::ChoosePicture), -1);
    EXPECT_EQ(input::flags.BackToMenu, 1);
    EXPECT_EQ(Dac(100), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(play_steps::AllOfColour(0, 0, 319, 199, 0));
}

TEST_F(ChooserTest, BestTimesPanelShowsTheBestOfEachSizeForThePicture) {
    // Every entry gets a different time, so a panel reading the wrong entry cannot match. The
    // largest, 80 * 61 = 4880, still fits in int16_t.
    for (int k = 1; k <= 80; ++k) {
        halloffame::best.Times[k] = static_cast<int16_t>(k * 61);
    }
    selection::state.CurrentPicture = 2;
    selection::DrawBestTimesPanel();
    const std::vector<int> panel = Region(235, 9, 305, 49);
    // The same four times drawn by hand: entries 41, 46, 51, 56.
    graphics::FillBox(0, 0, 319, 199, 0);
    // Picture 2 starts at entry 2 * 20 + 1 = 41, and each size is five entries further on. The
    // first row is therefore 41 * 61 = 2501, drawn at y 17, and the last is 56 * 61 = 3416 at y
    // 41.
    for (int s = 0; s < 4; ++s) {
        graphics::DrawTime(244, 17 + 8 * s, (41 + 5 * s) * 61, 1, 15);
    }
    EXPECT_EQ(Region(235, 9, 305, 49), panel);
    // And a panel of other times differs.
    graphics::FillBox(0, 0, 319, 199, 0);
    selection::state.CurrentPicture = 1;
    selection::DrawBestTimesPanel();
    EXPECT_NE(Region(235, 9, 305, 49), panel);
}

TEST_F(ChooserTest, SizeChooserStartsSmallAndTakesTheLastOption) {
    // One pixel is sampled per option, at y 52, 82, 112 and 142. Colour 55 there marks the chosen
    // option and 0 the others.
    auto frameColours = [] {
        std::vector<int> colours;
        for (int k = 0; k < 4; ++k) {
            colours.push_back(Pixel(65, 52 + 30 * k));
        }
        return colours;
    };
    Steps first;
    first.Then("wait 0.5\nkey Esc\nwait 0.2\nclick 150 185\nwait 0.2");
    EXPECT_EQ(first.Run(selection::ChooseSize), -1);  // Esc did nothing; DONE took Small
    EXPECT_EQ(selection::state.SizeIndex, 0);
    EXPECT_EQ(input::flags.DoneFlag, 1);

    // Without this the second run would start with the SizeIndex and DoneFlag left by the first.
    testing_support::ResetEverything();
    Steps second;
    second.Then("wait 0.5\nclick 150 155\nwait 0.1")
        .Then("click 150 94\nwait 0.1\nclick 20 100\nwait 0.1")  // off every option
        .Do([&] {
            EXPECT_EQ(selection::state.SizeIndex, 1);
            EXPECT_EQ(frameColours(), (std::vector<int>{0, 55, 0, 0}));
        })
        .Then("click 150 185\nwait 0.2");
    EXPECT_EQ(second.Run(selection::ChooseSize), -1);
    EXPECT_EQ(selection::state.SizeIndex, 1);
}

}  // namespace
