// SPDX-License-Identifier: GPL-3.0-or-later
// The how-to-play sequence: the demonstration's steps driven by the hand, the drag and its
// range, the right click on the piece, Esc, and the waits that one click ends one at a time.
#include "shell/how_to_play.hpp"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/palette.hpp"
#include "input/mouse.hpp"
#include "platform/machine.hpp"
#include "puzzle/game_state.hpp"
#include "shell/shell_state.hpp"
#include "support/steps.hpp"

namespace {

using testing_support::Dac;
using testing_support::Pixel;
using testing_support::RunUnderScript;

class HowToPlayTest : public testing_support::MachineTest {};

// The piece is a 31 x 31 square cut from the screen at (50, 10), which stays on screen.
bool PieceAt(int x, int y) {
    for (int v = 0; v <= 30; ++v) {
        for (int u = 0; u <= 30; ++u) {
            if (Pixel(x + u, y + v) != Pixel(50 + u, 10 + v)) {
                return false;
            }
        }
    }
    return true;
}

// Ends the overview, then leaves the hand away from the demonstration's hot-spots.
const std::string kPastOverview = "move 10 10\nclick 10 10\n";
// Takes a piece from the box and clicks the Pieces frame, releasing at once: the piece lies at
// (150, 150) and the right click is awaited.
const std::string kPieceAt150 = kPastOverview + "click 190 120\nclick 277 125\nwait 0.05\n";
// Holds the button on the box and keeps it down onto the Pieces frame: the drag starts.
const std::string kHeldIntoDrag = kPastOverview +
                                  "move 190 120\ndown left\nwait 0.01\nmove 230 125\nwait 0.01\n"
                                  "move 277 125\nwait 0.01\n";

struct StepCase {
    const char* name;
    std::string script;
    int status;          // 100: the script ran out while the screens waited; -1: they returned
    int step;            // TutorialStep at the end
    int pieceX, pieceY;  // where the piece must lie at the end, or -1
    int frame;           // the mock Pieces frame holds the piece (1) or not (0); -1 not looked at
    int areaEdge;        // the puzzle area's right side at (308, 150), or -1 when not looked at
};

TEST_F(HowToPlayTest, StepMachineFollowsTheHand) {
    const std::vector<StepCase> cases = {
        {"frame before box does nothing", kPastOverview + "click 277 125\nwait 0.1\n", 100, 0, -1,
         -1, 0, 209},
        {"box gives a piece; box again does nothing",
         kPastOverview + "click 190 120\nwait 0.05\nclick 190 120\nwait 0.1\n", 100, 1, -1, -1, 1,
         209},
        {"released at once: the piece stays at (150, 150)", kPieceAt150, 100, 3, 150, 150, 0, 209},
        {"held across box and frame: one movement takes and drags",
         kHeldIntoDrag + "move 200 160\nwait 0.01\nup left\nwait 0.1\n", 100, 3, 200, 160, 0, 209},
        {"drag range, top left", kHeldIntoDrag + "move 0 0\nwait 0.01\nup left\nwait 0.1\n", 100, 3,
         10, 142, 0, -1},
        {"drag range, bottom right", kHeldIntoDrag + "move 319 199\nwait 0.01\nup left\nwait 0.1\n",
         100, 3, 279, 168, 0, -1},
        {"right clicks on the outer ring and a left click do not remove it",
         kPieceAt150 + "rclick 150 165\nrclick 180 165\nrclick 165 150\nrclick 165 180\n"
                       "click 165 165\nwait 0.1\n",
         100, 3, 150, 150, 0, 209},
        {"right click just inside, bottom left", kPieceAt150 + "rclick 151 179\nwait 0.1\n", 100, 3,
         -1, -1, 0, 0},
        {"right click just inside, top right", kPieceAt150 + "rclick 179 151\nwait 0.1\n", 100, 3,
         -1, -1, 0, 0},
        {"Esc before any step ends the sequence", kPastOverview + "key Esc\nwait 0.1\n", -1, 0, -1,
         -1, -1, 0},
        {"Esc ending the wait of step 3 only ends that wait",
         kPieceAt150 + "rclick 165 165\nwait 0.05\nkey Esc\nwait 0.1\n", 100, 4, -1, -1, -1, -1},
        {"Esc during the right-click wait is kept for the next wait",
         kPieceAt150 + "key Esc\nwait 0.05\nrclick 165 165\nwait 0.1\n", 100, 4, -1, -1, -1, -1},
        {"a key moves on one screen at a time",
         kPieceAt150 + "rclick 165 165\nwait 0.05\nkey a\nwait 0.1\n", 100, 4, -1, -1, -1, -1},
        {"a click on the page of step 3 leads to the tips and no further",
         kPieceAt150 + "rclick 165 165\nwait 0.05\nclick 10 10\nwait 0.1\n", 100, 4, -1, -1, -1,
         -1},
        {"a held button ends the wait of step 3 only",
         kPieceAt150 + "rclick 165 165\nwait 0.05\ndown left\nwait 0.1\n", 100, 4, -1, -1, -1, -1},
        {"a click on the tips leads to the closing page and no further",
         kPieceAt150 + "rclick 165 165\nwait 0.05\nclick 10 10\nwait 0.05\nclick 10 10\n"
                       "wait 0.1\n",
         100, 5, -1, -1, -1, -1},
        {"one click a page to the end",
         kPieceAt150 + "rclick 165 165\nwait 0.05\nclick 10 10\nwait 0.05\nclick 10 10\n"
                       "wait 0.05\nclick 10 10\nwait 0.1\n",
         -1, 5, -1, -1, -1, 0},
        {"keys through to the end",
         kPieceAt150 + "rclick 165 165\nwait 0.05\nkey a\nwait 0.05\nkey b\nwait 0.05\nkey c\n"
                       "wait 0.05\n",
         -1, 5, -1, -1, -1, 0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ResetEverything();
        testing_support::Steps script;
        script.Then(c.script);
        EXPECT_EQ(script.Run(shell::HowToPlayScreens), c.status);
        EXPECT_EQ(shell::state.TutorialStep, c.step);
        if (c.pieceX >= 0) {
            EXPECT_TRUE(PieceAt(c.pieceX, c.pieceY));
            EXPECT_EQ(puzzle::board.DrawnX, c.pieceX);
            EXPECT_EQ(puzzle::board.DrawnY, c.pieceY);
        }
        if (c.frame >= 0) {
            EXPECT_EQ(PieceAt(263, 109), c.frame == 1);
        }
        if (c.areaEdge >= 0) {
            EXPECT_EQ(Pixel(308, 150), c.areaEdge);
        }
        if (c.status == -1) {  // gone back: cleared screen, default palette
            EXPECT_TRUE(testing_support::ScreenIsBlack());
            EXPECT_EQ(Dac(1), (std::vector<int>{0, 0, 42}));
        }
    }
}

// The piece follows the hand while the button is held, restoring the screen behind it; an Esc
// pressed meanwhile ends the sequence only once the button is up.
TEST_F(HowToPlayTest, EscDuringTheDragEndsAfterTheDrop) {
    input::ShowPointer();  // shown, as the title screen leaves it
    testing_support::Steps script;
    script.Then(kHeldIntoDrag + "move 100 150\nwait 0.01\n");
    script.Do([] {
        EXPECT_EQ(shell::state.TutorialStep, 2);
        EXPECT_TRUE(PieceAt(100, 150));
        EXPECT_EQ(Pixel(150, 150), 0);    // the piece's first place is background again
        EXPECT_EQ(Pixel(261, 125), 217);  // the emptied Pieces frame
        EXPECT_EQ(Pixel(277, 125), 0);
    });
    script.Then("key Esc\nwait 0.01\nmove 220 150\nwait 0.01\n");
    script.Do([] {
        EXPECT_TRUE(PieceAt(220, 150));            // still dragging after the Esc
        EXPECT_FALSE(platform::PointerVisible());  // the piece stands in for the pointer
    });
    script.Then("up left\nwait 0.1\n");
    EXPECT_EQ(script.Run(shell::HowToPlayScreens), -1);
    EXPECT_EQ(shell::state.TutorialStep, 2);
    EXPECT_TRUE(testing_support::ScreenIsBlack());
    // Hidden once, so the title screen's one show brings it back, with the whole screen to
    // move in again.
    EXPECT_FALSE(platform::PointerVisible());
    input::ShowPointer();
    EXPECT_TRUE(platform::PointerVisible());
    const platform::MouseDriver& driver = platform::TheMachine().mouse;
    EXPECT_EQ(std::vector<int>({driver.xMin, driver.yMin, driver.xMax, driver.yMax}),
              std::vector<int>({0, 0, 636, 198}));
}

// Two Esc presses during the right-click wait: the first ends the wait after the right click,
// the second ends the sequence; the pointer, hidden since the right click, is not hidden twice.
TEST_F(HowToPlayTest, EscQueuedBehindAWaitHidesThePointerOnlyOnce) {
    input::ShowPointer();
    testing_support::Steps script;
    script.Then(kPieceAt150 + "key Esc\nkey Esc\nwait 0.05\nrclick 165 165\nwait 0.1\n");
    EXPECT_EQ(script.Run(shell::HowToPlayScreens), -1);
    EXPECT_EQ(shell::state.TutorialStep, 3);
    EXPECT_FALSE(platform::PointerVisible());
    input::ShowPointer();
    EXPECT_TRUE(platform::PointerVisible());
}

// The overview hides the pointer and the demonstration shows it again, with the mock box's
// colours in the shared colour variables. (What the screens draw is the golden screens'.)
TEST_F(HowToPlayTest, PointerAndColourVariablesOfTheScreens) {
    input::ShowPointer();  // shown, as the title screen leaves it
    testing_support::Steps script;
    script.Then("wait 0.05\n");
    script.Do([] { EXPECT_FALSE(platform::PointerVisible()); });
    script.Then("move 10 150\nclick 10 150\nwait 0.05\n");
    script.Do([] {
        EXPECT_EQ(puzzle::game.TextColour, 209);
        EXPECT_EQ(puzzle::game.PromptColour, 207);
        EXPECT_TRUE(platform::PointerVisible());
    });
    EXPECT_EQ(script.Run(shell::HowToPlayScreens), 100);
}

// Fifty loose pieces from the next 150 random numbers, each drawn in the order x, y, colour:
// the last one drawn lies on top and shows whole.
TEST_F(HowToPlayTest, LoosePiecesComeFromTheRandomNumbers) {
    platform::Machine& m = platform::TheMachine();
    const uint32_t start = m.rndState;
    uint32_t afterBox = 0;
    testing_support::Steps script;
    script.Then("move 10 150\nclick 10 150\nwait 0.05\n");
    script.Do([&] { afterBox = m.rndState; });
    EXPECT_EQ(script.Run(shell::HowToPlayScreens), 100);

    // Replay the generator from the start to find where the box's 150 numbers began (the
    // overview's dripping text may draw some before them).
    std::vector<float> numbers;
    m.rndState = start;
    for (int i = 0; i < 20000 && (numbers.size() < 150 || m.rndState != afterBox); ++i) {
        numbers.push_back(platform::Rnd());
    }
    ASSERT_EQ(m.rndState, afterBox);
    ASSERT_GE(numbers.size(), 150u);
    const std::size_t first = numbers.size() - 150;
    for (int piece = 0; piece < 50; ++piece) {
        const double rx = numbers[first + 3 * piece], ry = numbers[first + 3 * piece + 1],
                     rc = numbers[first + 3 * piece + 2];
        const int x = static_cast<int>(std::floor(rx * 60)) + 160;
        const int y = static_cast<int>(std::floor(ry * 21)) + 107;
        const int c = static_cast<int>(std::floor(rc * 4 + 1)) * 62;
        EXPECT_TRUE(x >= 160 && x + 4 <= 223 && y >= 107 && y + 4 <= 131);
        EXPECT_TRUE(c == 62 || c == 124 || c == 186 || c == 248);
        if (piece == 49) {
            for (int v = 0; v <= 4; ++v) {
                for (int u = 0; u <= 4; ++u) {
                    const bool border = u == 0 || u == 4 || v == 0 || v == 4;
                    EXPECT_EQ(Pixel(x + u, y + v), border ? 207 : c) << u << "," << v;
                }
            }
        }
    }
}

}  // namespace
