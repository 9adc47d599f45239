// SPDX-License-Identifier: GPL-3.0-or-later
// The information screens as the title menu reaches them: each comes back to a title screen
// with its palette and a visible pointer that can reach every item; the farewell waits for a
// key and ends the game with status 0.
#include <vector>

#include "graphics/palette.hpp"
#include "info_test.hpp"
#include "music/music_state.hpp"
#include "platform/machine.hpp"
#include "puzzle/game_state.hpp"
#include "shell/shell_state.hpp"
#include "shell/startup.hpp"

namespace {

using info_test::Commands;
using info_test::Then;
using info_test::ThenCheck;
using testing_support::Dac;

class FromTitleTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        folder_.CopyAllData();
    }
    testing_support::GameFolder folder_;
};

int RunGame(Commands commands) {
    platform::headless::RunScript(std::move(commands));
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
    Commands script;
    // How to play, left with Esc in the middle of the drag.
    Then(script, "wait 2\nmove 150 133\nwait 0.2\nclick 150 133\nwait 2\nkey a\nwait 1\n"
                 "move 190 120\ndown left\nwait 0.05\nmove 277 125\nwait 0.05\nmove 60 150\n"
                 "wait 0.05\nkey Esc\nwait 0.05\nup left\nwait 2\n");
    ThenCheck(script, [&] {
        EXPECT_EQ(shell::state.TutorialStep, 2);
        ExpectTitleAgain();
        ++titles;
    });
    // How to play to its end, one key a screen after the right click.
    Then(script, "move 150 133\nwait 0.2\nclick 150 133\nwait 2\nkey a\nwait 1\n"
                 "click 190 120\nwait 0.1\nclick 277 125\nwait 0.1\nrclick 160 160\nwait 0.5\n"
                 "key a\nwait 0.5\nkey a\nwait 0.5\nkey a\nwait 2\n");
    ThenCheck(script, [&] {
        EXPECT_EQ(shell::state.TutorialStep, 5);
        ExpectTitleAgain();
        ++titles;
    });
    // What's new, its three pages.
    Then(script, "move 150 172\nwait 0.2\nclick 150 172\nwait 2\nkey a\nwait 0.5\nkey a\n"
                 "wait 0.5\nkey a\nwait 2\n");
    ThenCheck(script, [&] {
        ExpectTitleAgain();
        ++titles;
    });
    // Esc on the title: faded out, then the farewell waits for a key in the dark.
    bool farewellWaited = false;
    Then(script, "key Esc\nwait 2\n");
    ThenCheck(script, [&] {
        EXPECT_FALSE(platform::PointerVisible());
        EXPECT_EQ(music::state.SoundOff, 1);
        farewellWaited = true;
    });
    Then(script, "key a\nwait 0.5\n");
    EXPECT_EQ(RunGame(script), 0);
    EXPECT_EQ(titles, 3);
    EXPECT_TRUE(farewellWaited);
}

// "Get outta here" is chosen on the press; the farewell it leads to stays up until a fresh
// click, not ended by the button still held from that press.
TEST_F(FromTitleTest, GetOuttaHereShowsTheFarewellUntilAClick) {
    bool farewellShown = false;
    Commands script;
    Then(script, "wait 2\nmove 150 190\nwait 0.2\nclick 150 190\nwait 1\n");
    ThenCheck(script, [&] {
        EXPECT_EQ(music::state.SoundOff, 1);
        EXPECT_FALSE(platform::PointerVisible());
        farewellShown = true;
    });
    Then(script, "click 150 150\nwait 0.5\n");
    EXPECT_EQ(RunGame(script), 0);
    EXPECT_TRUE(farewellShown);
}

}  // namespace
