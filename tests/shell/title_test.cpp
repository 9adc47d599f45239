// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen's main menu as a player meets it: highlights follow the pointer without a
// press, a held button chooses nothing, Esc fades out and ends the game with status 0.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "graphics/palette.hpp"
#include "platform/headless/headless.hpp"
#include "shell/startup.hpp"
#include "support/steps.hpp"
#include "support/test_machine.hpp"

namespace {

using testing_support::Dac;
using testing_support::Steps;
using Rgb = std::vector<int>;

// The whole game under a script whose steps may be checks: its exit status.
int RunGame(testing_support::Steps& steps) {
    int status = -1;
    steps.Run([&] { status = shell::RunGame(); });
    return status;
}

Rgb Target(int i) {
    const auto& t = graphics::palette.TargetPalette[i];
    return {t[1], t[2], t[3]};
}

class TitleTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        folder_.CopyAllData();
    }
    testing_support::GameFolder folder_;
};

TEST_F(TitleTest, HighlightFollowsThePointerWithoutAPress) {
    const Rgb white{61, 61, 61};
    int checks = 0;
    const int status = RunGame(Steps()
                                   .Then("wait 3\nmove 150 133\nwait 0.2")  // over "How to play"
                                   .Do([&] {
                                       EXPECT_EQ(Dac(252), white);
                                       for (int i : {251, 253, 254, 255}) {
                                           EXPECT_EQ(Dac(i), Target(i)) << i;
                                       }
                                       ++checks;
                                   })
                                   .Then("move 150 150\nwait 0.2")  // straight onto "Hall of fame"
                                   .Do([&] {
                                       EXPECT_EQ(Dac(252), Target(252));
                                       EXPECT_EQ(Dac(253), white);
                                       ++checks;
                                   })
                                   .Then("move 10 10\nwait 0.2")  // off every item
                                   .Do([&] {
                                       for (int i = 251; i <= 255; ++i) {
                                           EXPECT_EQ(Dac(i), Target(i)) << i;
                                       }
                                       ++checks;
                                   }));
    EXPECT_EQ(status, 100);  // nothing was chosen
    EXPECT_EQ(checks, 3);
}

TEST_F(TitleTest, AHeldButtonChoosesNothingAndAFreshPressDoes) {
    // "Get outta here" ends the game; a press that started elsewhere must not choose it.
    EXPECT_EQ(
        RunGame(Steps().Then("wait 3\nmove 10 10\ndown left\nwait 0.2\nmove 150 190\nwait 1")),
        100);
    testing_support::ResetEverything();
    EXPECT_EQ(RunGame(Steps().Then(
                  "wait 3\nmove 150 190\nwait 0.2\nclick 150 190\nwait 3\nclick 150 190\n"
                  "wait 3")),
              0);
}

TEST_F(TitleTest, EscFadesOutAndEndsWithStatusZero) {
    bool dark = false;
    const int status = RunGame(Steps()
                                   .Then("wait 3\nkey Esc\nwait 3")
                                   .Do([&] {
                                       dark = true;
                                       for (int i : {1, 100, 251, 255}) {
                                           dark = dark && Dac(i) == Rgb{0, 0, 0};
                                       }
                                   })
                                   .Then("click 10 10\nwait 3"));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(dark);
}

// A file the game cannot go on without ends it with its message on the screen, and names the
// file to the machine (the window writes it to standard error with the folder).
TEST(FileFailures, EachFatalFileIsNamedWithItsMessage) {
    struct Case {
        const char* name;
        const char* missing;  // left out of the game's folder
        std::string damaged;  // or written over with these bytes
        std::string said;
    };
    const Case cases[] = {
        {"no font", "standard.vlf", "", "standard.vlf: Font File Not Found!"},
        {"a damaged font", "standard.vlf", std::string("\0\0\0\0\0\0\x20\0\x20\0", 10),
         "standard.vlf: Font file damaged!"},
        {"no title song", "tsl2_1.vlj", "", "tsl2_1.vlj: File not found!"},
        {"not a song", "tsl2_1.vlj", "not a song at all", "tsl2_1.vlj: Invalid .VLJ file."},
        {"no dialog tile", "bin_03.v~l", "", "bin_03.v~l: Picture file not found:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ResetEverything();
        testing_support::GameFolder folder;
        folder.CopyAllData();
        std::remove(c.missing);
        if (!c.damaged.empty()) {
            folder.Write(c.missing, c.damaged);
        }
        Steps steps;
        steps.Then("wait 5");
        EXPECT_EQ(RunGame(steps), 1);
        EXPECT_EQ(platform::headless::FileFailures(), std::vector<std::string>{c.said});
    }
}

}  // namespace
