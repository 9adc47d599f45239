// SPDX-License-Identifier: GPL-3.0-or-later
// The random player through every screen for half an hour of virtual time (TESSAL_SOAK_SECONDS and
// TESSAL_SOAK_SEED make it longer or another; scripts/soak.sh runs it for hours).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fuzz/invariants.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "soak/random_player.hpp"
#include "support/test_machine.hpp"

namespace {

double EnvNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atof(text) : fallback;
}

TEST(RandomPlayer, EveryScreenHoldsUpAndTheFilesStayWhole) {
    const double seconds = EnvNumber("TESSAL_SOAK_SECONDS", 1800);
    const auto seed = static_cast<uint32_t>(EnvNumber("TESSAL_SOAK_SEED", 20261222));
    testing_support::GameFolder folder;
    folder.CopyAllData();
    const soak::SoakReport report = soak::PlayRandomly(seed, seconds);

    std::string problems;
    for (const std::string& p : report.problems) {
        problems += "\n  " + p;
    }
    EXPECT_TRUE(report.problems.empty()) << "seed " << seed << ":" << problems;
    EXPECT_GE(report.virtualSeconds, seconds);
    // The player reached the game itself, not only the title screen.
    EXPECT_GT(report.gamesStarted, 0);
    std::printf("soak: seed %u, %.0f virtual s (%.2f h), %d sessions (%d quit, %d out of moves), "
                "%d moves, %d checks, %d clocks started (new games and loads), %d puzzles finished "
                "(best-times rewrites), %d saves\n",
                seed, report.virtualSeconds, report.virtualSeconds / 3600, report.sessions,
                report.endedByQuit, report.endedByScript, report.moves, report.checks,
                report.gamesStarted, report.bestTimesWritten, report.gamesSaved);
}

}  // namespace

namespace {

// The player's checks see a board or a file that is wrong.
class ChecksTest : public testing_support::MachineTest {};

TEST_F(ChecksTest, BoardProblemsAreSeen) {
    using puzzle::board;
    puzzle::SetPuzzleSize(0);
    EXPECT_EQ(fuzz::BoardProblem(), "");
    board.Level[3] = 1;
    board.StackOrder[1] = 3;
    board.PosX[3] = 9;
    board.PosY[3] = 42;
    EXPECT_EQ(fuzz::BoardProblem(), "");
    board.Level[4] = 1;  // two pieces at one level
    EXPECT_NE(fuzz::BoardProblem(), "");
    board.Level[4] = 3;  // a gap: levels 1 and 3
    EXPECT_NE(fuzz::BoardProblem(), "");
    board.Level[4] = 2;
    board.PosX[4] = 9;
    board.PosY[4] = 42;
    EXPECT_NE(fuzz::BoardProblem(), "");  // StackOrder(2) does not name it
    board.StackOrder[2] = 4;
    EXPECT_EQ(fuzz::BoardProblem(), "");
    board.PosX[4] = 280;  // 280 + 30 runs past the area's right edge at 308
    EXPECT_NE(fuzz::BoardProblem(), "");
    board.DragState = 1;  // unless it hangs on the pointer
    board.DraggedPiece = 4;
    EXPECT_EQ(fuzz::BoardProblem(), "");
}

TEST_F(ChecksTest, FileProblemsAreSeen) {
    testing_support::GameFolder folder;
    std::string slots = "0,50,1,61\r\n3,50,0,7\r\n";
    for (int i = 0; i < 100; ++i) {
        slots += "9,42,0\r\n";
    }
    const struct {
        std::string text;
        bool whole;
    } kFiles[] = {
        {slots, true},
        {slots.substr(0, slots.size() - 2), false},   // the last line has no end
        {slots.substr(0, slots.size() - 8), false},   // a piece line short
        {slots + "9,42,0\r\n", false},                // a line too many
        {"0,51,1,61\r\n" + slots.substr(11), false},  // not one of the sizes
        {"4,50,1,61\r\n" + slots.substr(11), false},  // no such picture
        {"0,50,1\r\n" + slots.substr(11), false},     // a header of three numbers
        {slots.substr(0, 30) + "9,x,0" + slots.substr(35), false},
    };
    for (const auto& file : kFiles) {
        folder.Write("piecedat.vl!", file.text);
        EXPECT_EQ(fuzz::SavedGamesFileProblem("piecedat.vl!").empty(), file.whole) << file.text;
    }
    folder.Write("ptimes.vl!", std::string(399, 'x'));
    EXPECT_NE(fuzz::BestTimesFileProblem("ptimes.vl!"), "");
    folder.Write("ptimes.vl!", std::string(400, 'x'));
    EXPECT_EQ(fuzz::BestTimesFileProblem("ptimes.vl!"), "");
}

}  // namespace
