// SPDX-License-Identifier: GPL-3.0-or-later
// Faults injected into the writers of the game's files, the best times after a finished
// puzzle, the saved games from the save dialog and the kept puzzle: every file call fails in turn
// (no space left, an I/O error, a short write, a write of nothing), and the process is stopped at
// every call. Each time the old file is whole, or the new one is, and the game goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "fuzz/invariants.hpp"
#include "halloffame/best_times.hpp"
#include "input/mouse.hpp"
#include "platform/files.hpp"
#include "platform/headless/headless.hpp"
#include "platform/platform.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/kept_puzzle.hpp"
#include "puzzle/saved_game.hpp"
#include "selection/selection_state.hpp"
#include "support/file_faults.hpp"
#include "support/test_machine.hpp"

namespace {

using platform::fileCalls;
using testing_support::Fault;
using testing_support::GameFolder;
using testing_support::Inject;
using testing_support::injection;

// ---- The two writers ----

std::string ReadIn(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Writer {
    const char* name;
    const char* file;
    // Sets up the running game and writes; true when the writer said it had written.
    std::function<bool()> write;
    // Puts the file the write replaces in the folder, when the game's data has none.
    void (*before)() = nullptr;
};

// A finished 50-piece game of picture 1 has its new best time: the table is written back.
bool WriteNewBestTime() {
    halloffame::ReadBestTimes();
    halloffame::best.Times[21] = 77;
    std::copy_n("NEW", 3, halloffame::best.BestInitials[21]);
    return halloffame::WriteBestTimes();
}

// A 50-piece game of picture 2 under way is saved into slot 1 from the dialog, under the
// hand: OK of slot 1, a click to take away a notice, Esc. The game must come back from the
// dialog whatever the disk did.
bool SaveRunningGame() {
    selection::state.CurrentPicture = 2;
    selection::state.SizeIndex = 0;
    puzzle::SetPuzzleSize(0);
    puzzle::board.Level[7] = 1;
    puzzle::board.StackOrder[1] = 7;
    puzzle::board.PosX[7] = puzzle::HomeX(7);
    puzzle::board.PosY[7] = puzzle::HomeY(7);
    const std::string before = ReadIn(puzzle::kSavedGameFile);
    const int status = testing_support::RunUnderScript(
        "wait 0.3\nclick 258 77\nwait 0.5\nclick 20 20\nwait 1\nkey Esc\nwait 1\n",
        [] { puzzle::SaveLoadDialog(2); });
    EXPECT_EQ(status, -1) << "the save dialog did not come back to the game";
    return ReadIn(puzzle::kSavedGameFile) != before;
}

// A 50-piece game of picture 2 just begun, kept.
void KeepGameJustBegun() {
    puzzle::SetPuzzleSize(0);
    puzzle::KeptPuzzle begun;
    begun.slot = puzzle::RunningGame(0);
    std::ofstream(puzzle::kKeptPuzzleFile, std::ios::binary) << puzzle::FormatKeptPuzzle(begun);
}

// A move later the game is kept again, as the end of the program keeps it.
bool KeepRunningGame() {
    selection::state.CurrentPicture = 2;
    selection::state.SizeIndex = 0;
    puzzle::SetPuzzleSize(0);
    puzzle::keeping.onBoard = true;
    puzzle::board.Level[7] = 1;
    puzzle::board.StackOrder[1] = 7;
    puzzle::board.PosX[7] = puzzle::HomeX(7);
    puzzle::board.PosY[7] = puzzle::HomeY(7);
    const std::string old = ReadIn(puzzle::kKeptPuzzleFile);
    puzzle::KeepPuzzleNow();
    return ReadIn(puzzle::kKeptPuzzleFile) != old;
}

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

const Writer kWriters[] = {
    {"BestTimes", "ptimes.vl!", WriteNewBestTime},
    {"SavedGames", "piecedat.vl!", SaveRunningGame},
    {"KeptPuzzle", "resume.vl!", KeepRunningGame, KeepGameJustBegun},
};

class WriteFaultsTest : public testing_support::MachineTest,
                        public ::testing::WithParamInterface<Writer> {
protected:
    void Ready(const GameFolder& folder) const {
        folder.CopyAllData();
        if (GetParam().before != nullptr) {
            GetParam().before();
        }
    }

    // The file before and after a clean write, and how many calls that write makes.
    void Measure() {
        GameFolder folder;
        Ready(folder);
        old_ = folder.Read(GetParam().file);
        Inject(Fault::None, 0);
        ASSERT_TRUE(GetParam().write());
        written_ = folder.Read(GetParam().file);
        calls_ = injection.calls;
        writes_ = injection.writes;
        fileCalls = platform::SystemFileCalls();
        std::printf("%s: %d file calls in a clean write, %d of them writes\n", GetParam().name,
                    calls_, writes_);
        ASSERT_NE(old_, written_);
        ASSERT_GT(writes_, 0);
    }

    // The file is the old one or the new one, and whole; a fresh start reads it.
    void ExpectWhole(const GameFolder& folder, const std::string& fault) {
        const std::string now = folder.Read(GetParam().file);
        EXPECT_TRUE(now == old_ || now == written_) << fault << ": the file is neither";
        EXPECT_EQ(fuzz::BestTimesFileProblem("ptimes.vl!"), "") << fault;
        EXPECT_EQ(fuzz::SavedGamesFileProblem("piecedat.vl!"), "") << fault;
        puzzle::KeptPuzzle kept;
        EXPECT_TRUE(puzzle::ParseKeptPuzzle(ReadIn(puzzle::kKeptPuzzleFile), kept) ||
                    GetParam().file != std::string(puzzle::kKeptPuzzleFile))
            << fault << ": the kept puzzle is not whole";
    }

    std::string old_, written_;
    int calls_ = 0, writes_ = 0;
};

TEST_P(WriteFaultsTest, EveryCallFailingInTurnLeavesAWholeFile) {
    Measure();
    for (int at = 1; at <= calls_; ++at) {
        for (const int error : {ENOSPC, EIO}) {
            testing_support::ResetEverything();
            GameFolder folder;
            Ready(folder);
            Inject(Fault::Fail, at, error);
            const bool wrote = GetParam().write();
            fileCalls = platform::SystemFileCalls();
            const std::string fault =
                "call " + std::to_string(at) + " failing with " + std::to_string(error);
            ExpectWhole(folder, fault);
            // What the writer says is what happened.
            EXPECT_EQ(wrote, folder.Read(GetParam().file) == written_) << fault;
        }
    }
}

TEST_P(WriteFaultsTest, ShortWritesAndWritesOfNothingInTurn) {
    Measure();
    // The write calls of a clean run, found by their place among all calls.
    for (int at = 1; at <= calls_; ++at) {
        for (const Fault fault : {Fault::ShortWrite, Fault::WriteNothing}) {
            testing_support::ResetEverything();
            GameFolder folder;
            Ready(folder);
            Inject(fault, at);
            const bool wrote = GetParam().write();
            fileCalls = platform::SystemFileCalls();
            const std::string what = std::string(fault == Fault::ShortWrite ? "short" : "empty") +
                                     " write at call " + std::to_string(at);
            ExpectWhole(folder, what);
            EXPECT_EQ(wrote, folder.Read(GetParam().file) == written_) << what;
            if (fault == Fault::ShortWrite) {
                EXPECT_TRUE(wrote) << what << ": a short write is carried on";
            }
        }
    }
}

TEST_P(WriteFaultsTest, StoppedAtEveryCallTheFileIsWhole) {
    Measure();
    for (int at = 1; at <= calls_ + 1; ++at) {
        for (const Fault fault : {Fault::Stop, Fault::StopMidWrite}) {
            testing_support::ResetEverything();
            GameFolder folder;
            Ready(folder);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Inject(fault, at);
                GetParam().write();
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const std::string what =
                std::string(fault == Fault::Stop ? "stopped" : "stopped mid-write") + " at call " +
                std::to_string(at);
            ExpectWhole(folder, what);
            // The next run writes again, whatever the stop left behind.
            GetParam().write();
            EXPECT_EQ(folder.Read(GetParam().file), written_) << what << ": the next write";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteFaultsTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
