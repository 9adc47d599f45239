// SPDX-License-Identifier: GPL-3.0-or-later
// The kept puzzle: its file read back whole or not at all, written after the player's changes
// at most once a second without losing the last, kept when the game ends, gone on with at the
// next start, gone after Restart, and set aside when damaged.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "input/mouse.hpp"
#include "platform/headless/headless.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/kept_puzzle.hpp"
#include "puzzle/play.hpp"
#include "puzzle/play_steps.hpp"
#include "selection/selection_state.hpp"
#include "shell/startup.hpp"
#include "support/test_machine.hpp"

namespace {

using play_steps::At;
using play_steps::Steps;
using puzzle::board;
using puzzle::KeptPuzzle;
using puzzle::kKeptPuzzleFile;

class KeptPuzzleTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        folder_.CopyAllData();
    }
    // The kept file as read back now; false when it is not there whole.
    bool ReadKept(KeptPuzzle& kept) const {
        return folder_.Exists(kKeptPuzzleFile) &&
               puzzle::ParseKeptPuzzle(folder_.Read(kKeptPuzzleFile), kept);
    }
    static bool Said(const std::string& start) {
        const std::vector<std::string>& notices = platform::headless::PortNotices();
        return std::any_of(notices.begin(), notices.end(),
                           [&](const std::string& n) { return n.rfind(start, 0) == 0; });
    }
    testing_support::GameFolder folder_;
};

// A 50-piece game of picture 3: pieces 7 (at home) and 9 out, piece 3 in the Pieces frame.
KeptPuzzle AGameUnderWay() {
    puzzle::SetPuzzleSize(0);
    KeptPuzzle kept;
    kept.slot = puzzle::EmptySlot();
    kept.slot.header = {2, 50, 1, 345};
    kept.slot.Level[7] = 2;
    kept.slot.PosX[7] = puzzle::HomeX(7);
    kept.slot.PosY[7] = puzzle::HomeY(7);
    kept.slot.Level[9] = 1;
    kept.slot.PosX[9] = 100;
    kept.slot.PosY[9] = 60;
    kept.shownPiece = 3;
    return kept;
}

TEST_F(KeptPuzzleTest, TheFileIsReadBackWholeOrNotAtAll) {
    const KeptPuzzle kept = AGameUnderWay();
    const std::string bytes = puzzle::FormatKeptPuzzle(kept);
    KeptPuzzle back;
    ASSERT_TRUE(puzzle::ParseKeptPuzzle(bytes, back));
    EXPECT_EQ(puzzle::FormatKeptPuzzle(back), bytes);
    EXPECT_EQ(back.shownPiece, 3);
    EXPECT_EQ(back.slot.header.seconds, 345);
    EXPECT_EQ(back.slot.PosX[9], 100);
    // Cut short anywhere, or any one byte changed: refused.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(puzzle::ParseKeptPuzzle(bytes.substr(0, n), back)) << "cut at " << n;
        std::string changed = bytes;
        changed[n] = static_cast<char>(changed[n] ^ 0x04);
        EXPECT_FALSE(puzzle::ParseKeptPuzzle(changed, back)) << "byte " << n << " changed";
    }
    EXPECT_FALSE(puzzle::ParseKeptPuzzle(bytes + "1", back));
    // Whole files of boards that cannot be played: refused too.
    struct Case {
        const char* name;
        void (*spoil)(KeptPuzzle&);
    };
    const Case cases[] = {
        {"two pieces on one level", [](KeptPuzzle& k) { k.slot.Level[9] = 2; }},
        {"a piece outside the area", [](KeptPuzzle& k) { k.slot.PosX[9] = 400; }},
        {"a size the game has not", [](KeptPuzzle& k) { k.slot.header.pieceCount = 49; }},
        {"the frame showing a piece out", [](KeptPuzzle& k) { k.shownPiece = 9; }},
        {"the frame showing no piece there is", [](KeptPuzzle& k) { k.shownPiece = 51; }},
    };
    for (const Case& c : cases) {
        KeptPuzzle spoilt = kept;
        c.spoil(spoilt);
        EXPECT_FALSE(puzzle::ParseKeptPuzzle(puzzle::FormatKeptPuzzle(spoilt), back)) << c.name;
    }
}

// A change is written at the next pass when a second has passed since the last write, and a
// change within that second waits for it, but is not lost.
TEST_F(KeptPuzzleTest, WrittenAtMostOnceASecondAndTheLastChangeIsNotLost) {
    selection::state.ChosenPicture = 1;
    Steps steps;
    steps.ChooseSize(0)
        .ShowAPiece()
        .Do([this] {
            KeptPuzzle kept;
            // The first piece the held button showed is kept at once.
            ASSERT_TRUE(ReadKept(kept));
            EXPECT_GT(kept.shownPiece, 0);
            EXPECT_EQ(puzzle::CountOut(), 0);
        })
        .TakeShown()
        .MoveTo(At(100, 60))
        .Then("wait 0.05\nup left\nwait 0.1")
        .Do([this] {
            KeptPuzzle kept;
            ASSERT_TRUE(ReadKept(kept));
            EXPECT_EQ(kept.slot.Level[static_cast<std::size_t>(board.DraggedPiece)], 0)
                << "written again within the second";
        })
        .Then("wait 1")
        .Do([this] {
            KeptPuzzle kept;
            ASSERT_TRUE(ReadKept(kept));
            const auto d = static_cast<std::size_t>(board.DraggedPiece);
            EXPECT_EQ(kept.slot.Level[d], 1);
            EXPECT_EQ(kept.slot.PosX[d], 100);
            EXPECT_EQ(kept.slot.PosY[d], 60);
            EXPECT_EQ(kept.shownPiece, 0);
        });
    EXPECT_EQ(steps.Run([] {
        input::ShowPointer();
        puzzle::PlayPuzzle();
    }),
              100);
}

// Esc in the middle of a game keeps it (the last drop came within the second of the write
// before it); the next start says so, Begin game goes straight on with the board, the Pieces
// frame and the clock, and Restart then ends it and takes the kept file away.
TEST_F(KeptPuzzleTest, EscKeepsThePuzzleAndTheNextStartGoesOnWithIt) {
    KeptPuzzle left;
    Steps steps;
    steps.Then("wait 4\nclick 150 113\nwait 5\nclick 102 28\nwait 1")
        .ChooseSize(0)
        .TakeAndDrop(At(100, 60))
        .Then("wait 3")
        .TakeAndDrop(At(200, 100))
        .ShowAPiece()
        .Do([&left] {
            left.slot = puzzle::RunningGame(puzzle::CountPlaced());
            left.shownPiece = board.ShownPiece;
        })
        .Then("key Esc\nwait 1\nclick 10 10\nwait 1");
    EXPECT_EQ(steps.Run([] { static_cast<void>(shell::RunGame()); }), -1);
    KeptPuzzle kept;
    ASSERT_TRUE(ReadKept(kept));
    EXPECT_EQ(puzzle::FormatKeptPuzzle(kept), puzzle::FormatKeptPuzzle(left));
    EXPECT_GE(kept.slot.header.seconds, 3);

    testing_support::ResetEverything();
    Steps next;
    next.Then("wait 4")
        .Do([] { EXPECT_TRUE(Said(puzzle::kKeptNotice)); })
        .Then("click 150 113\nwait 3")
        .Do([&kept] {
            // The play screen at once, with the pieces where they were and the clock going on.
            for (int p = 1; p <= 50; ++p) {
                const auto k = static_cast<std::size_t>(p);
                EXPECT_EQ(board.Level[k], kept.slot.Level[k]) << p;
                if (board.Level[k] > 0) {
                    EXPECT_EQ(board.PosX[k], kept.slot.PosX[k]) << p;
                    EXPECT_EQ(board.PosY[k], kept.slot.PosY[k]) << p;
                    EXPECT_TRUE(play_steps::ShowsPiece(p, board.PosX[k], board.PosY[k])) << p;
                }
            }
            EXPECT_EQ(board.ShownPiece, kept.shownPiece);
            EXPECT_TRUE(platform::PointerVisible());
            EXPECT_EQ(selection::state.CurrentPicture, kept.slot.header.picture);
            EXPECT_GE(board.ElapsedSeconds, kept.slot.header.seconds + 2);
            EXPECT_LE(board.ElapsedSeconds, kept.slot.header.seconds + 4);
        })
        // File > Restart asks, and OK ends the game: the kept file goes.
        .Then("move 30 5\ndown left\nwait 0.05\nmove 35 34\nwait 0.05\nup left\nwait 0.2")
        .Do([this] { EXPECT_TRUE(folder_.Exists(kKeptPuzzleFile)); })
        .Then("click 130 100\nwait 6")
        .Do([this] {
            EXPECT_FALSE(folder_.Exists(kKeptPuzzleFile));
            EXPECT_FALSE(puzzle::keeping.found);
        })
        .Then("key Esc\nwait 1\nclick 10 10\nwait 1");
    EXPECT_EQ(next.Run([] { static_cast<void>(shell::RunGame()); }), -1);
    EXPECT_FALSE(folder_.Exists(kKeptPuzzleFile));
}

// A kept file that is not whole is moved aside under a name of its own with a notice; the
// best times and the saved games are not touched, and Begin game goes to the choosers.
TEST_F(KeptPuzzleTest, ADamagedKeptFileIsSetAsideAndNothingElseTouched) {
    const std::string whole = puzzle::FormatKeptPuzzle(AGameUnderWay());
    const std::string damaged[] = {"", whole.substr(0, whole.size() / 2), "piecedat\r\n"};
    for (const std::string& bytes : damaged) {
        testing_support::ResetEverything();
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(folder_.Path())) {
            if (entry.path().filename().string().rfind("resume.vl!.damaged-", 0) == 0) {
                fs::remove(entry.path());
            }
        }
        folder_.Write(kKeptPuzzleFile, bytes);
        const std::string times = folder_.Read("ptimes.vl!"), games = folder_.Read("piecedat.vl!");
        Steps steps;
        steps.Then("wait 4")
            .Do([] {
                EXPECT_TRUE(Said("resume.vl! damaged: kept as resume.vl!.damaged-"));
                EXPECT_FALSE(Said(puzzle::kKeptNotice));
            })
            .Then("click 150 113\nwait 5")
            .Do([] { EXPECT_EQ(board.PieceCount, 0) << "not on the play screen"; })
            .Then("key Esc\nwait 1\nclick 10 10\nwait 1");
        static_cast<void>(steps.Run([] { static_cast<void>(shell::RunGame()); }));
        EXPECT_FALSE(folder_.Exists(kKeptPuzzleFile));
        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(folder_.Path())) {
            if (entry.path().filename().string().rfind("resume.vl!.damaged-", 0) == 0) {
                aside.push_back(entry.path().filename().string());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(folder_.Read(aside[0]), bytes);
        EXPECT_EQ(folder_.Read("ptimes.vl!"), times);
        EXPECT_EQ(folder_.Read("piecedat.vl!"), games);
    }
}

}  // namespace
