// SPDX-License-Identifier: GPL-3.0-or-later
// Playing a puzzle: a whole game to the hall of fame, dragging, dropping, snapping, the right
// button, the box and the Pieces frame, the clock, the song's end and Esc.
#include <string>
#include <vector>

#include "graphics/screen.hpp"
#include "graphics/text.hpp"

#include "halloffame/best_times.hpp"
#include "input/input_state.hpp"
#include "input/mouse.hpp"
#include "music/music_state.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/play.hpp"
#include "puzzle/play_steps.hpp"
#include "puzzle/saved_game.hpp"
#include "selection/selection_state.hpp"
#include "shell/startup.hpp"
#include "support/test_machine.hpp"

namespace {

using play_steps::At;
using play_steps::NearHome;
using play_steps::Steps;
using puzzle::board;
using puzzle::game;

class PlayTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        folder_.CopyAllData();
        selection::state.ChosenPicture = 1;
    }
    // The picture chooser hands over with the pointer shown.
    static void Play() {
        input::ShowPointer();
        puzzle::PlayPuzzle();
    }
    testing_support::GameFolder folder_;
};

TEST_F(PlayTest, WholeSmallGameToTheHallOfFame) {
    halloffame::ReadBestTimes();  // the shipped table, whose times are all slower
    Steps steps;
    steps.ChooseSize(0).Do([] {
        EXPECT_EQ(board.PieceCount, 50);
        EXPECT_EQ(selection::state.CurrentPicture, 1);
        EXPECT_EQ(puzzle::CountOut(), 0);
        EXPECT_TRUE(platform::PointerVisible());
    });
    int dropped = 0;
    for (int i = 0; i < 50; ++i) {
        // Some pieces land exactly, others up to 5 pixels off on both axes.
        const int dx = (i % 3) * 5 - 5, dy = (i % 2) * 5;
        steps.TakeAndDrop(NearHome(dx, dy));
        if (i < 49) {
            steps.Do([this, &dropped, i] {
                ++dropped;
                const int p = board.DraggedPiece;
                EXPECT_EQ(puzzle::CountPlaced(), i + 1);
                EXPECT_EQ(board.DragState, 0);
                EXPECT_TRUE(i < 10 || folder_.Exists("resume.vl!")) << "the game is kept";
                EXPECT_TRUE(platform::PointerVisible());
                EXPECT_TRUE(play_steps::ShowsPiece(p, puzzle::HomeX(p), puzzle::HomeY(p)));
                // The pointer waits at the centre of the dropped piece.
                EXPECT_EQ(play_steps::DriverPointer(),
                          play_steps::PointerAfterDrop(board.PosX[p], board.PosY[p]));
                if (puzzle::HomeX(p) < 200 && puzzle::HomeY(p) < 150) {
                    EXPECT_EQ(
                        play_steps::DriverPointer(),
                        (std::pair<int, int>{2 * puzzle::HomeX(p) + 30, puzzle::HomeY(p) + 15}));
                }
            });
        }
    }
    // The hall of fame: the first time for this picture and size is the best.
    steps.Then("wait 3\ntype ABC\nkey Enter\nwait 3\nkey Esc\nwait 3");
    const int status = steps.Run(Play);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(dropped, 49);
    EXPECT_EQ(input::flags.BackToMenu, 1);
    EXPECT_EQ(puzzle::CountPlaced(), 50);
    const int entry = halloffame::BestTimesIndex(1, 0, 1);
    EXPECT_GT(halloffame::best.Times[entry], 10);
    EXPECT_EQ(std::string(halloffame::best.BestInitials[entry], 3), "ABC");
    EXPECT_NE(folder_.Read("ptimes.vl!").find("ABC"), std::string::npos);
    EXPECT_FALSE(folder_.Exists("resume.vl!")) << "a finished puzzle is kept no more";
}

TEST_F(PlayTest, AFinishedGameLeavesNothingBehindForTheNext) {
    Steps steps;
    steps.Then("wait 4\nclick 150 113\nwait 5\nclick 102 28\nwait 1").ChooseSize(0);
    for (int i = 0; i < 50; ++i) {
        steps.TakeAndDrop(NearHome(0, 0));
    }
    steps
        .Then("wait 3\ntype XYZ\nkey Enter\nwait 3\nkey Esc\nwait 8")
        // The title again, and a second game.
        .Then("click 150 113\nwait 5\nclick 102 28\nwait 1")
        .ChooseSize(0)
        .Then("wait 0.5")
        .Do([] {
            EXPECT_EQ(board.DragState, 0);
            EXPECT_EQ(puzzle::CountOut(), 0);
            EXPECT_EQ(puzzle::CountPlaced(), 0);
            EXPECT_TRUE(play_steps::AllOfColour(9, 42, 308, 191, 0));
            EXPECT_TRUE(platform::PointerVisible());
            const platform::MouseDriver& m = platform::TheMachine().mouse;
            EXPECT_EQ(m.xMax, 636);
        })
        .Then("key Esc\nwait 1\nclick 10 10\nwait 1");
    int status = -2;
    steps.Run([&status] { status = shell::RunGame(); });
    EXPECT_EQ(status, 0);
}

TEST_F(PlayTest, DragRangeKeepsThePieceInsideTheAreaAtEverySize) {
    for (int size = 0; size < 4; ++size) {
        testing_support::ResetEverything();
        selection::state.ChosenPicture = 0;
        const int w = puzzle::kPuzzleSizes[size].PieceWidth;
        const int h = puzzle::kPuzzleSizes[size].PieceHeight;
        Steps steps;
        steps.ChooseSize(size).ShowAPiece().TakeShown();
        // Far beyond every corner: the driver holds the pointer in the drag range.
        for (const auto& corner :
             {std::pair{-100, -100}, std::pair{500, 300}, std::pair{-5, 250}, std::pair{400, 0}}) {
            const int x = corner.first, y = corner.second;
            steps.MoveTo(At(x, y)).Then("wait 0.05").Do([=] {
                EXPECT_GE(board.DrawnX, 9) << size;
                EXPECT_GE(board.DrawnY, 42) << size;
                EXPECT_LE(board.DrawnX + w - 1, 308) << size;
                EXPECT_LE(board.DrawnY + h - 1, 191) << size;
                if (x > 320) {
                    EXPECT_EQ(board.DrawnX + w - 1, 308) << size;  // reaches the right edge
                }
                if (y > 200) {
                    EXPECT_EQ(board.DrawnY + h - 1, 191) << size;  // and the bottom
                }
                if (y < 0) {
                    EXPECT_EQ(board.DrawnY, 42) << size;
                }
            });
        }
        steps.MoveTo(At(500, 300)).Then("wait 0.05\nup left\nwait 0.05").Do([=] {
            const int p = board.DraggedPiece;
            EXPECT_EQ(board.PosX[p] + w - 1, 308);
            EXPECT_EQ(board.PosY[p] + h - 1, 191);
            EXPECT_TRUE(play_steps::ShowsPiece(p, board.PosX[p], board.PosY[p]));
            // The puzzle area's frame is whole after the drag.
            EXPECT_TRUE(play_steps::AllOfColour(8, 41, 309, 41, 255));
            EXPECT_TRUE(play_steps::AllOfColour(8, 192, 309, 192, 255));
            EXPECT_TRUE(play_steps::AllOfColour(8, 41, 8, 192, 255));
            EXPECT_TRUE(play_steps::AllOfColour(309, 41, 309, 192, 255));
            // The pointer is free again.
            const platform::MouseDriver& m = platform::TheMachine().mouse;
            EXPECT_EQ(m.xMax, 636);
            EXPECT_EQ(m.yMax, 198);
        });
        EXPECT_EQ(steps.Run(Play), 100) << size;
    }
}

TEST_F(PlayTest, DraggingOverAPieceLeavesItWhole) {
    int a = 0;
    Steps steps;
    steps.ChooseSize(0).TakeAndDrop(At(100, 100)).Do([&a] { a = board.DraggedPiece; });
    steps.ShowAPiece().TakeShown();
    for (int x = 60; x <= 200; x += 7) {
        steps.MoveTo(At(x, 90 + x / 10)).Then("wait 0.01");
    }
    // Held still, the piece is not drawn again: only the clock may change the screen.
    uint64_t version = 0;
    steps.Do([&version] { version = platform::TheMachine().frameVersion; })
        .Then("wait 0.3")
        .Do([&version] { EXPECT_LT(platform::TheMachine().frameVersion - version, 10u); });
    steps.MoveTo(At(200, 150)).Then("wait 0.05\nup left\nwait 0.05").Do([&a] {
        const int b = board.DraggedPiece;
        EXPECT_TRUE(play_steps::ShowsPiece(a, 100, 100));
        EXPECT_TRUE(play_steps::ShowsPiece(b, 200, 150));
        // Nothing is left behind on the way.
        EXPECT_TRUE(play_steps::AllOfColour(9, 42, 99, 191, 0));
        EXPECT_TRUE(play_steps::AllOfColour(130, 42, 199, 191, 0));
        EXPECT_TRUE(play_steps::AllOfColour(100, 130, 130, 191, 0));
        EXPECT_EQ(puzzle::CountPlaced(), 0);
    });
    EXPECT_EQ(steps.Run(Play), 100);
}

TEST_F(PlayTest, PiecesStackPickUpAndGoBackToTheBox) {
    int a = 0, b = 0;
    Steps steps;
    steps.ChooseSize(0)
        .TakeAndDrop(At(100, 100))
        .Do([&a] { a = board.DraggedPiece; })
        .TakeAndDrop(At(115, 110))
        .Do([&b] { b = board.DraggedPiece; })
        // A right press on empty space slid onto a piece does nothing.
        .Then("move 60 150\ndown right\nwait 0.05\nmove 120 120\nwait 0.05")
        .Do([&] {
            EXPECT_GT(board.Level[a], 0);
            EXPECT_GT(board.Level[b], 0);
        })
        .Then("up right\nwait 0.05")
        // A fresh right press on the top piece sends it back; the piece under it shows whole.
        .Then("rclick 125 125\nwait 0.05")
        .Do([&] {
            EXPECT_EQ(board.Level[b], 0);
            EXPECT_EQ(board.Level[a], 1);
            EXPECT_EQ(puzzle::CountOut(), 1);
            EXPECT_TRUE(play_steps::ShowsPiece(a, 100, 100));
            EXPECT_TRUE(play_steps::AllOfColour(130, 110, 144, 139, 0));
            EXPECT_TRUE(play_steps::AllOfColour(115, 130, 144, 139, 0));
        })
        // Its own top-left corner does not pick it; a left press on empty space slid onto
        // it does.
        .Then("rclick 100 100\nwait 0.05")
        .Do([&] { EXPECT_EQ(board.Level[a], 1); })
        .Then("move 60 150\ndown left\nwait 0.05\nmove 110 110\nwait 0.05")
        .Do([&] {
            EXPECT_EQ(board.DragState, 1);
            EXPECT_EQ(board.DraggedPiece, a);
            // The pointer jumped to the piece's corner.
            EXPECT_EQ(play_steps::DriverPointer(), (std::pair<int, int>{200, 100}));
        })
        .Then("up left\nwait 0.05");
    EXPECT_EQ(steps.Run(Play), 100);
}

TEST_F(PlayTest, APlacedPieceCanBeMovedAwayAgain) {
    Steps steps;
    steps.ChooseSize(0)
        .TakeAndDrop(NearHome(3, -2))
        .Do([] { EXPECT_EQ(puzzle::CountPlaced(), 1); })
        .Then("wait 0.05")
        .MoveTo([] {
            const int p = board.DraggedPiece;
            return std::pair<int, int>{board.PosX[p] + 10, board.PosY[p] + 10};
        })
        .Then("down left\nwait 0.05\nmove 200 120\nwait 0.05\nup left\nwait 0.05")
        .Do([] {
            EXPECT_EQ(puzzle::CountPlaced(), 0);
            EXPECT_EQ(puzzle::CountOut(), 1);
        })
        // Dropped 6 pixels off its home it stays where it fell.
        .Then("wait 0.05")
        .MoveTo([] {
            const int p = board.DraggedPiece;
            return std::pair<int, int>{board.PosX[p] + 10, board.PosY[p] + 10};
        })
        .Then("down left\nwait 0.05")
        .MoveTo(NearHome(6, 0))
        .Then("wait 0.05\nup left\nwait 0.05")
        .Do([] {
            const int p = board.DraggedPiece;
            EXPECT_EQ(puzzle::CountPlaced(), 0);
            EXPECT_EQ(board.PosX[p], puzzle::HomeX(p) + 6);
            EXPECT_EQ(play_steps::DriverPointer(),
                      play_steps::PointerAfterDrop(board.PosX[p], board.PosY[p]));
        });
    EXPECT_EQ(steps.Run(Play), 100);
}

TEST_F(PlayTest, TheBoxAndThePiecesFrame) {
    std::vector<int> shown;
    Steps steps;
    steps
        .ChooseSize(1)
        // Before any piece was shown a click on the frame does nothing.
        .Then("click 277 25\nwait 0.05")
        .Do([] {
            EXPECT_EQ(board.DragState, 0);
            EXPECT_EQ(puzzle::CountOut(), 0);
        })
        // Held on the box, every pass shows another piece.
        .Then("move 190 20\ndown left");
    for (int i = 0; i < 10; ++i) {
        steps.Then("wait 0.01").Do([&shown] { shown.push_back(board.ShownPiece); });
    }
    steps.Then("up left\nwait 0.05")
        .Do([] {
            // The shown piece stands in the Pieces frame, offset 5 for 150 pieces.
            EXPECT_TRUE(play_steps::ShowsPiece(board.ShownPiece, 268, 15));
        })
        .TakeShown()
        .Then("up left\nwait 0.05")
        .Do([] {
            // Released before it was ever drawn: it lies where the pointer jumped.
            const int p = board.DraggedPiece;
            EXPECT_EQ(board.PosX[p], 262);
            EXPECT_EQ(board.PosY[p], 45);
            EXPECT_TRUE(play_steps::AllOfColour(262, 9, 293, 40, 0));
        })
        // The piece was taken: another click on the frame takes nothing.
        .Then("click 277 25\nwait 0.05")
        .Do([] {
            EXPECT_EQ(board.DragState, 0);
            EXPECT_EQ(puzzle::CountOut(), 1);
            // With every piece out the box shows nothing new.
            for (int p = 1; p <= board.PieceCount; ++p) {
                if (board.Level[p] == 0) {
                    puzzle::PushOut(p);
                }
            }
            board.ShownPiece = 0;
        })
        .Then("click 190 20\nwait 0.05")
        .Do([] {
            EXPECT_EQ(board.ShownPiece, 0);
            EXPECT_TRUE(play_steps::AllOfColour(262, 9, 293, 40, 0));
        });
    EXPECT_EQ(steps.Run(Play), 100);
    int changes = 0;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        changes += shown[i] != shown[i - 1] ? 1 : 0;
    }
    EXPECT_GE(changes, 7);
}

TEST_F(PlayTest, TheFrameHandsOutOnlyThePieceItShows) {
    // A saved 50-piece game of picture 4 with every piece in the box.
    puzzle::SavedGames saved;
    saved.slot[1] = saved.slot[2] = puzzle::EmptySlot();
    saved.slot[1].header.picture = 3;
    folder_.Write(puzzle::kSavedGameFile, puzzle::FormatSavedGames(saved));
    int p = 0;
    Steps steps;
    steps.ChooseSize(0)
        .TakeAndDrop(At(100, 100))
        .Do([&p] { p = board.DraggedPiece; })
        // Sent back with the right button, the piece is in the box; the frame stays empty.
        .Then("rclick 110 110\nwait 0.05")
        .Do([&p] {
            EXPECT_EQ(board.Level[p], 0);
            EXPECT_TRUE(play_steps::AllOfColour(262, 9, 293, 40, 0));
        })
        .Then("click 277 25\nwait 0.1")
        .Do([] {
            EXPECT_EQ(board.DragState, 0);
            EXPECT_EQ(puzzle::CountOut(), 0);
        })
        // A piece shown, then a game loaded: the frame is empty and gives nothing.
        .ShowAPiece()
        .Do([] { EXPECT_GT(board.ShownPiece, 0); })
        .Then("move 30 5\ndown left\nwait 0.05\nmove 35 18\nwait 0.05\nup left\nwait 0.5")
        .Then("click 258 77\nwait 10")
        .Do([] {
            EXPECT_EQ(selection::state.CurrentPicture, 3);
            EXPECT_TRUE(play_steps::AllOfColour(262, 9, 293, 40, 0));
        })
        .Then("click 277 25\nwait 0.1")
        .Do([] {
            EXPECT_EQ(board.DragState, 0);
            EXPECT_EQ(puzzle::CountOut(), 0);
        });
    EXPECT_EQ(steps.Run(Play), 100);
}

TEST_F(PlayTest, ClockStandsStillWhileAMenuIsOpen) {
    int before = 0;
    Steps steps;
    steps.ChooseSize(0)
        .Then("wait 2")
        .Do([] {
            const int e = static_cast<int>(platform::TimeOfDay()) - board.StartTime;
            EXPECT_NEAR(board.ElapsedSeconds, e, 1);
        })
        .Then("move 30 5\ndown left\nwait 0.05")
        .Do([&before] { before = board.ElapsedSeconds; })
        .Then("wait 3")
        .Do([&before] { EXPECT_EQ(board.ElapsedSeconds, before); })
        .Then("move 200 150\nup left\nwait 1.1")
        .Do([&before] {
            EXPECT_GE(board.ElapsedSeconds, before + 3);
            const int e = static_cast<int>(platform::TimeOfDay()) - board.StartTime;
            EXPECT_NEAR(board.ElapsedSeconds, e, 1);
        });
    EXPECT_EQ(steps.Run(Play), 100);
}

TEST_F(PlayTest, ClockGoesOnPastTheLargestStoredValue) {
    Steps steps;
    steps.ChooseSize(0).Do([] { board.StartTime -= 40000; }).Then("wait 1.5").Do([] {
        EXPECT_EQ(board.ElapsedSeconds, 32767);
        // The clock on screen shows the real elapsed time, past 11 hours.
        const int e = static_cast<int>(platform::TimeOfDay()) - board.StartTime;
        ASSERT_GT(e, 40000);
        std::vector<int> shown;
        for (int y = 31; y <= 39; ++y) {
            for (int x = 54; x <= 122; ++x) {
                shown.push_back(testing_support::Pixel(x, y));
            }
        }
        bool matches = false;
        for (int candidate = e - 1; candidate <= e + 1; ++candidate) {
            graphics::FillBox(54, 31, 122, 39, 0);
            graphics::DrawTime(62, 39, candidate, 1, 255);
            bool same = true;
            for (int y = 31, i = 0; y <= 39; ++y) {
                for (int x = 54; x <= 122; ++x, ++i) {
                    same = same && testing_support::Pixel(x, y) == shown[i];
                }
            }
            matches = matches || same;
        }
        EXPECT_TRUE(matches);
    });
    EXPECT_EQ(steps.Run(Play), 100);
}

TEST_F(PlayTest, FirstSongEndIsFollowedBySilenceLaterEndsAreNot) {
    double ended = 0;
    Steps steps;
    steps.ChooseSize(0)
        .Do([&ended] {
            ASSERT_GE(music::state.ChannelState.size(), 2u);
            EXPECT_EQ(music::LoopFlag(), 0);
            music::state.ChannelState[1].LoopFlag = -1;
            ended = platform::headless::Now();
        })
        .Then("wait 11.5")
        .Do([] { EXPECT_EQ(music::LoopFlag(), -1); })
        .Then("wait 1")
        .Do([] {
            EXPECT_EQ(music::LoopFlag(), 0);  // a new song started 12 seconds after the end
            music::state.ChannelState[1].LoopFlag = -1;
        })
        .Then("wait 0.01")
        .Do([] { EXPECT_EQ(music::LoopFlag(), 0); });  // at once this time
    EXPECT_EQ(steps.Run(Play), 100);
}

TEST_F(PlayTest, EscQuitsWithoutAQuestionEvenDuringADrag) {
    bool farewellShown = false;
    Steps steps;
    steps.ChooseSize(0)
        .ShowAPiece()
        .TakeShown()
        .Then("move 150 100\nwait 0.05\nkey Esc\nwait 0.5\nup left\nwait 0.5")
        .Do([&farewellShown] {
            // The farewell screen is on: the button held through the Esc did not end it.
            EXPECT_EQ(music::state.SoundOff, 1);
            farewellShown = true;
        })
        .Then("click 10 10\nwait 0.5");
    EXPECT_EQ(steps.Run(Play), 0);
    EXPECT_TRUE(farewellShown);
}

}  // namespace
