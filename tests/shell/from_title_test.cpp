// SPDX-License-Identifier: GPL-3.0-or-later
// The information screens as the title menu reaches them: each comes back to a title screen
// with its palette and a visible pointer that can reach every item; the farewell waits for a
// key and ends the game with status 0.
#include <vector>

#include "graphics/palette.hpp"
#include "music/music_state.hpp"
#include "platform/machine.hpp"
#include "puzzle/game_state.hpp"
#include "shell/shell_state.hpp"
#include "shell/startup.hpp"
#include "support/steps.hpp"

namespace {

using testing_support::Dac;

class FromTitleTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        folder_.CopyAllData();
    }
    testing_support::GameFolder folder_;
};

int RunGame(testing_support::Steps& script) {
    platform::headless::RunScript(script.Take());
    return shell::RunGame();
}

// Back on the title: its own colours for the menu items, the pointer shown and free.
void ExpectTitleAgain() {
    const auto& target = graphics::palette.TargetPalette;
    EXPECT_EQ(Dac(253), (std::vector<int>{target[253][1], target[253][2], target[253][3]}));
    EXPECT_TRUE(platform::PointerVisible());
    const platform::MouseDriver& driver = platform::TheMachine().mouse;
    EXPECT_EQ(std::vector<int>({driver.xMin, driver.yMin, driver.xMax, driver.yMax}),
              std::vector<int>({0, 0, 636, 198}));
}

TEST_F(FromTitleTest, EveryWayBackReachesTheTitleAndTheFarewellEndsTheGame) {
    int titles = 0;
    testing_support::Steps script;
    // How to play, left with Esc in the middle of the drag.
    script.Then("wait 2\nmove 150 133\nwait 0.2\nclick 150 133\nwait 2\nkey a\nwait 1\n"
                "move 190 120\ndown left\nwait 0.05\nmove 277 125\nwait 0.05\nmove 60 150\n"
                "wait 0.05\nkey Esc\nwait 0.05\nup left\nwait 2\n");
    script.Do([&] {
        EXPECT_EQ(shell::state.TutorialStep, 2);
        ExpectTitleAgain();
        ++titles;
    });
    // How to play to its end, one key a screen after the right click.
    script.Then("move 150 133\nwait 0.2\nclick 150 133\nwait 2\nkey a\nwait 1\n"
                "click 190 120\nwait 0.1\nclick 277 125\nwait 0.1\nrclick 160 160\nwait 0.5\n"
                "key a\nwait 0.5\nkey a\nwait 0.5\nkey a\nwait 2\n");
    script.Do([&] {
        EXPECT_EQ(shell::state.TutorialStep, 5);
        ExpectTitleAgain();
        ++titles;
    });
    // What's new, its three pages.
    script.Then("move 150 172\nwait 0.2\nclick 150 172\nwait 2\nkey a\nwait 0.5\nkey a\n"
                "wait 0.5\nkey a\nwait 2\n");
    script.Do([&] {
        ExpectTitleAgain();
        ++titles;
    });
    // Esc on the title: faded out, then the farewell waits for a key in the dark.
    bool farewellWaited = false;
    script.Then("key Esc\nwait 2\n");
    script.Do([&] {
        EXPECT_FALSE(platform::PointerVisible());
        EXPECT_EQ(music::state.SoundOff, 1);
        farewellWaited = true;
    });
    script.Then("key a\nwait 0.5\n");
    EXPECT_EQ(RunGame(script), 0);
    EXPECT_EQ(titles, 3);
    EXPECT_TRUE(farewellWaited);
}

// "Get outta here" is chosen on the press; the farewell it leads to stays up until a fresh
// click, not ended by the button still held from that press.
TEST_F(FromTitleTest, GetOuttaHereShowsTheFarewellUntilAClick) {
    bool farewellShown = false;
    testing_support::Steps script;
    script.Then("wait 2\nmove 150 190\nwait 0.2\nclick 150 190\nwait 1\n");
    script.Do([&] {
        EXPECT_EQ(music::state.SoundOff, 1);
        EXPECT_FALSE(platform::PointerVisible());
        farewellShown = true;
    });
    script.Then("click 150 150\nwait 0.5\n");
    EXPECT_EQ(RunGame(script), 0);
    EXPECT_TRUE(farewellShown);
}

}  // namespace
