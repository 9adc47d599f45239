// SPDX-License-Identifier: GPL-3.0-or-later
// The play screen's File and Options menus: tracking while the button is held, the release,
// the quit and restart questions, See Puzzle and the sound switch.
#include <set>
#include <string>
#include <vector>

#include "graphics/text.hpp"
#include "input/input_state.hpp"
#include "input/mouse.hpp"
#include "music/music_state.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/play.hpp"
#include "puzzle/play_steps.hpp"
#include "selection/selection_state.hpp"
#include "support/test_machine.hpp"

namespace {

using play_steps::At;
using play_steps::Steps;
using puzzle::board;
using puzzle::game;
using testing_support::Pixel;
using testing_support::Region;

std::vector<int> Inverted(std::vector<int> pixels) {
    for (int& c : pixels) {
        c = 255 - c;
    }
    return pixels;
}

// File item strips k = 0..3.
std::vector<int> FileStrip(int k) { return Region(7, 8 * k + 15, 62, 8 * k + 22); }

class MenuTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        folder_.CopyAllData();
    }
    // The picture chooser hands over with the pointer shown.
    static void Play() {
        input::ShowPointer();
        puzzle::PlayPuzzle();
    }
    testing_support::GameFolder folder_;
};

TEST_F(MenuTest, FileMenuFollowsTheHeldButtonAndClosesOffThePanel) {
    std::vector<int> before, opened[4];
    int checked = 0;
    Steps steps;
    // A piece that lies partly under the File panel.
    steps.ChooseSize(0).TakeAndDrop(At(20, 42)).Then("wait 0.1").Do([&] {
        before = Region(3, 9, 73, 51);
    });
    steps.Then("move 30 5\ndown left\nwait 0.05").Do([&] {
        EXPECT_EQ(input::flags.MenuState, 1);
        EXPECT_EQ(game.MenuItem, -1);
        for (int k = 0; k < 4; ++k) {
            opened[k] = FileStrip(k);
        }
    });
    // Down over Load, Save, Restart and Quit, then straight back up to Save.
    for (int k : {0, 1, 2, 3, 1}) {
        steps.Then("move 35 " + std::to_string(8 * k + 18) + "\nwait 0.05").Do([&, k] {
            EXPECT_EQ(game.MenuItem, k);
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(FileStrip(j), j == k ? Inverted(opened[j]) : opened[j])
                    << "over " << k << ", strip " << j;
            }
            ++checked;
        });
    }
    // Off the panel no item stays inverted; releasing there only closes the menu.
    steps.Then("move 150 120\nwait 0.05").Do([&] {
        EXPECT_EQ(game.MenuItem, -1);
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(FileStrip(j), opened[j]) << j;
        }
    });
    steps.Then("up left\nwait 0.05").Do([&] {
        EXPECT_EQ(input::flags.MenuState, 0);
        EXPECT_EQ(Region(3, 9, 73, 51), before);
        EXPECT_EQ(Pixel(40, 75), 0);  // no question came up
        EXPECT_EQ(input::flags.BackToMenu, 0);
    });
    // The same with the Options menu.
    steps.Then("move 100 5\ndown left\nwait 0.05\nmove 100 18\nwait 0.05").Do([] {
        EXPECT_EQ(input::flags.MenuState, 2);
        EXPECT_EQ(game.MenuItem, 0);
    });
    steps.Then("move 100 26\nwait 0.05").Do([] { EXPECT_EQ(game.MenuItem, 1); });
    steps.Then("move 100 60\nwait 0.05\nup left\nwait 0.05").Do([] {
        EXPECT_EQ(input::flags.MenuState, 0);
        EXPECT_EQ(game.SeePuzzleShown, 0);
        EXPECT_EQ(music::state.SoundOff, 0);
    });
    EXPECT_EQ(steps.Run(Play), 100);
    EXPECT_EQ(checked, 5);
}

TEST_F(MenuTest, QuitQuestionCancelledThenConfirmed) {
    int a = 0, b = 0;
    bool farewellShown = false;
    Steps steps;
    steps.ChooseSize(0)
        .TakeAndDrop(At(100, 100))
        .Do([&a] { a = board.DraggedPiece; })
        .TakeAndDrop(At(200, 120))
        .Do([&b] { b = board.DraggedPiece; })
        .Then("move 30 5\ndown left\nwait 0.05\nmove 35 42\nwait 0.05\nup left\nwait 0.2")
        .Do([] {
            EXPECT_EQ(Pixel(40, 75), 254);    // the question's panel
            EXPECT_EQ(Pixel(120, 100), 255);  // the OK button
        })
        .Then("click 180 100\nwait 0.2")
        .Do([&] {
            EXPECT_EQ(Pixel(40, 75), 0);
            EXPECT_TRUE(play_steps::ShowsPiece(a, 100, 100));
            EXPECT_TRUE(play_steps::ShowsPiece(b, 200, 120));
            EXPECT_EQ(puzzle::CountOut(), 2);
            EXPECT_EQ(input::flags.MenuState, 0);
        })
        .Then("move 30 5\ndown left\nwait 0.05\nmove 35 42\nwait 0.05\nup left\nwait 0.2")
        .Then("click 130 100\nwait 0.5")
        .Do([&farewellShown] {
            // The farewell is on, and the click on OK has not ended it: its message alone on a
            // cleared screen, upright in colour 252 and slanted in 251, with no pointer.
            std::set<int> colours;
            for (int y = 0; y < platform::kScreenHeight; ++y) {
                for (int x = 0; x < platform::kScreenWidth; ++x) {
                    colours.insert(Pixel(x, y));
                }
            }
            EXPECT_EQ(colours, (std::set<int>{0, 251, 252}));
            EXPECT_EQ(Pixel(40, 75), 0);  // the question is gone
            EXPECT_FALSE(platform::PointerVisible());
            farewellShown = true;
        })
        .Then("click 10 10\nwait 0.5");
    // With the font, so that the farewell's message shows.
    EXPECT_EQ(steps.Run([] {
        graphics::LoadFont();
        Play();
    }),
              0);
    EXPECT_TRUE(farewellShown);
}

// Screens that read no keys drop what was typed while they were up, so a key cannot act on
// the next screen that reads keys (an Esc would quit the game without asking).
TEST_F(MenuTest, KeysTypedWhereNoKeysAreReadAreDroppedThere) {
    const std::string quit = "move 30 5\ndown left\nwait 0.05\nmove 35 42\nwait 0.05\nup left\n"
                             "wait 0.2\n";
    const std::string restart = "move 30 5\ndown left\nwait 0.05\nmove 35 34\nwait 0.05\n"
                                "up left\nwait 0.2\n";
    struct Case {
        const char* name;
        std::string beforeSize;  // on the size chooser, before DONE
        std::string inGame;
    };
    const Case cases[] = {
        {"Esc on the size chooser", "key Esc\nwait 0.2\n", "wait 1\n"},
        {"Esc in the quit question, then Cancel", "",
         quit + "key Esc\nwait 0.2\nclick 180 100\nwait 1\n"},
        {"Esc in the restart question, then Cancel", "",
         restart + "key x\nkey Esc\nwait 0.2\nclick 180 100\nwait 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ResetEverything();
        Steps steps;
        steps.Then("wait 0.5\n" + c.beforeSize + "click 150 185\nwait 5\n" + c.inGame);
        steps.Do([] {
            // Still in the game, nothing left in the keyboard queue.
            EXPECT_EQ(music::state.SoundOff, 0);
            EXPECT_EQ(board.PieceCount, 50);
            EXPECT_EQ(Pixel(40, 75), 0);
            EXPECT_EQ(input::ReadKey(), "");
        });
        EXPECT_EQ(steps.Run(Play), 100);
    }
    // Restart confirmed: the title that follows finds no key typed in the question.
    testing_support::ResetEverything();
    Steps steps;
    steps.ChooseSize(0).Then(restart + "key Esc\nwait 0.2\nclick 130 100\nwait 0.5");
    EXPECT_EQ(steps.Run(Play), -1);
    EXPECT_EQ(input::flags.BackToMenu, 1);
    EXPECT_EQ(input::ReadKey(), "");
    // Quit confirmed: the farewell waits for a click of its own, not for a key typed before.
    testing_support::ResetEverything();
    bool farewellShown = false;
    steps.ChooseSize(0)
        .Then(quit + "key a\nwait 0.2\nclick 130 100\nwait 0.5")
        .Do([&farewellShown] { farewellShown = music::state.SoundOff == 1; })
        .Then("click 10 10\nwait 0.5");
    EXPECT_EQ(steps.Run(Play), 0);
    EXPECT_TRUE(farewellShown);
}

TEST_F(MenuTest, RestartConfirmedEndsTheGame) {
    Steps steps;
    steps.ChooseSize(0)
        .TakeAndDrop(At(100, 100))
        .Then("move 30 5\ndown left\nwait 0.05\nmove 35 34\nwait 0.05\nup left\nwait 0.2")
        .Then("click 130 100\nwait 0.5");
    EXPECT_EQ(steps.Run(Play), -1);
    EXPECT_EQ(input::flags.BackToMenu, 1);
}

TEST_F(MenuTest, SaveStoresTheClockTheMenuStoppedAt) {
    int shown = 0;
    Steps steps;
    steps.ChooseSize(0)
        .Then("wait 3\nmove 30 5\ndown left\nwait 0.05")
        .Do([&shown] { shown = board.ElapsedSeconds; })
        // Save, then 20 seconds in the dialog before OK of slot 2.
        .Then("move 35 26\nwait 0.05\nup left\nwait 20\nclick 258 136\nwait 1");
    EXPECT_EQ(steps.Run(Play), 100);
    const std::string text = folder_.Read("piecedat.vl!");
    const std::size_t from = text.find("\r\n") + 2;
    EXPECT_GE(shown, 3);
    EXPECT_EQ(text.substr(from, text.find("\r\n", from) - from),
              std::to_string(selection::state.CurrentPicture) + ",50,0," + std::to_string(shown));
}

TEST_F(MenuTest, SeePuzzleShowsTheWholePictureUntilThePress) {
    int a = 0;
    std::vector<int> options;
    const auto seePuzzle = "move 100 5\ndown left\nwait 0.05\nmove 100 18\nwait 0.05\n"
                           "up left\nwait 0.1";
    Steps steps;
    steps.ChooseSize(0)
        .TakeAndDrop(At(150, 100))
        .Do([&] {
            a = board.DraggedPiece;
            options = Region(76, 9, 180, 34);
        })
        .Then(seePuzzle)
        .Do([&] {
            EXPECT_EQ(game.SeePuzzleShown, 2);
            EXPECT_EQ(Region(76, 9, 180, 34), options);
            // Every cell clear of the note shows its piece, the one lying elsewhere too.
            for (int n = 1; n <= 50; ++n) {
                if ((n - 1) % 5 != 2) {
                    EXPECT_TRUE(play_steps::ShowsPiece(n, puzzle::HomeX(n), puzzle::HomeY(n))) << n;
                }
            }
        })
        // A press on the File title does nothing but clear the view: the menu does not open.
        .Then("wait 0.5\nmove 30 5\ndown left\nwait 0.05")
        .Do([&] {
            EXPECT_EQ(game.SeePuzzleShown, 0);
            EXPECT_EQ(input::flags.MenuState, 0);
        })
        .Then("up left\nwait 0.05")
        .Do([&] {
            EXPECT_TRUE(play_steps::ShowsPiece(a, 150, 100));
            EXPECT_TRUE(play_steps::AllOfColour(9, 42, 149, 191, 0));
            EXPECT_TRUE(play_steps::AllOfColour(180, 42, 308, 191, 0));
        })
        .Then(seePuzzle)
        // The first press only restores; held on over the piece, the next pass picks it up.
        .Then("move 160 110\ndown left\nwait 0.05")
        .Do([&] {
            EXPECT_EQ(game.SeePuzzleShown, 0);
            EXPECT_EQ(board.DragState, 1);
            EXPECT_EQ(board.DraggedPiece, a);
        })
        .Then("up left\nwait 0.05");
    EXPECT_EQ(steps.Run(Play), 100);
}

TEST_F(MenuTest, SoundSwitchStopsAndStartsTheMusic) {
    auto lastLabel = [] {
        const auto& texts = platform::headless::PrintedTexts();
        return texts.empty() ? std::string() : texts.back();
    };
    Steps steps;
    steps.ChooseSize(0)
        .Then("move 100 5\ndown left\nwait 0.05")
        .Do([&] { EXPECT_EQ(lastLabel(), "Sound Off"); })
        .Then("move 100 26\nwait 0.05\nup left\nwait 0.05")
        .Do([] {
            EXPECT_EQ(music::state.SoundOff, 1);
            platform::headless::RecordOplWrites(true);
        })
        .Then("wait 2")
        .Do([] {
            // Nothing plays while the sound is off.
            EXPECT_TRUE(platform::headless::OplWrites().empty());
        })
        .Then("move 100 5\ndown left\nwait 0.05")
        .Do([&] { EXPECT_EQ(lastLabel(), "Sound On"); })
        .Then("move 100 26\nwait 0.05\nup left\nwait 0.5")
        .Do([] {
            EXPECT_EQ(music::state.SoundOff, 0);
            EXPECT_EQ(music::LoopFlag(), 0);
            EXPECT_FALSE(platform::headless::OplWrites().empty());
            EXPECT_NE(music::state.SongName.find("tsl2_"), std::string::npos);
        });
    EXPECT_EQ(steps.Run(Play), 100);
}

}  // namespace
