// SPDX-License-Identifier: GPL-3.0-or-later
// A whole 50-piece game: half the pieces placed, the game saved, five pieces sent back, the
// save loaded, the rest placed, initials in the hall of fame, the way out. Under LeakSanitizer
// (the test build) it must report nothing; the hand's moves can be written out as a runner
// script, so tessal2-replay plays the very same game (scripts/soak.sh, under valgrind).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/invariants.hpp"
#include "halloffame/best_times.hpp"
#include "platform/headless/headless.hpp"
#include "platform/machine.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "shell/startup.hpp"
#include "support/test_machine.hpp"

namespace {

using platform::headless::Command;
using puzzle::board;

// Script text and moves computed when they run; the replay holds the text with each computed
// move written in where it ran.
class Recorder {
public:
    Recorder& Then(const std::string& text) {
        for (Command& c : testing_support::Script(text)) {
            commands_.push_back(std::move(c));
        }
        lines_.push_back(text);
        return *this;
    }
    Recorder& MoveTo(std::function<std::pair<int, int>()> where) {
        const std::size_t slot = lines_.size();
        lines_.emplace_back();
        Command c;
        c.kind = Command::Kind::Call;
        c.call = [this, where, slot] {
            const auto [x, y] = where();
            platform::HandMoveTo(2 * x, y);
            lines_[slot] = "move " + std::to_string(x) + " " + std::to_string(y);
        };
        commands_.push_back(std::move(c));
        return *this;
    }
    Recorder& Do(std::function<void()> check) {
        Command c;
        c.kind = Command::Kind::Call;
        c.call = std::move(check);
        commands_.push_back(std::move(c));
        return *this;
    }
    std::vector<Command> Take() { return std::move(commands_); }
    std::string Replay() const {
        std::string text =
            "# A whole 50-piece game with a save and a load, as the test played it.\n";
        for (const std::string& line : lines_) {
            text += line + "\n";
        }
        return text;
    }

private:
    std::vector<Command> commands_;
    std::vector<std::string> lines_;
};

// The hanging piece's corner to its home cell.
std::pair<int, int> HomeOfHanging() {
    const int p = board.DraggedPiece;
    return {puzzle::HomeX(p), puzzle::HomeY(p)};
}

void PlaceFromBox(Recorder& r, int pieces) {
    for (int i = 0; i < pieces; ++i) {
        r.Then("click 190 20\nwait 0.05\nmove 277 25\ndown left\nwait 0.1")
            .MoveTo(HomeOfHanging)
            .Then("wait 0.05\nup left\nwait 0.05");
    }
}

// A pull-down item of the File menu: 0 load, 1 save.
void FileItem(Recorder& r, int item) {
    r.Then("move 30 7\ndown left\nwait 0.2\nmove 30 " + std::to_string(18 + 8 * item) +
           "\nwait 0.2\nup left\nwait 2");
}

TEST(WholeGame, SaveLoadAndFinishA50PieceGame) {
    testing_support::ResetEverything();
    testing_support::GameFolder folder;
    folder.CopyAllData();
    Recorder r;
    r.Then("wait 4\nclick 150 113\nwait 5\nclick 102 28\nwait 1")
        .Then("wait 0.5\nclick 150 63\nwait 0.2\nclick 150 185\nwait 5");
    PlaceFromBox(r, 25);
    FileItem(r, 1);
    r.Then("click 258 77\nwait 2");
    std::vector<int> sentBack;
    for (int i = 0; i < 5; ++i) {
        // The right button on a piece at home sends it back.
        r.MoveTo([i] {
             int seen = 0;
             for (int p = 1; p <= board.PieceCount; ++p) {
                 if (board.Level[static_cast<std::size_t>(p)] > 0 && seen++ == i) {
                     return std::pair<int, int>{board.PosX[static_cast<std::size_t>(p)] + 15,
                                                board.PosY[static_cast<std::size_t>(p)] + 15};
                 }
             }
             return std::pair<int, int>{150, 100};
         }).Then("wait 0.05\ndown right\nwait 0.05\nup right\nwait 0.1");
    }
    r.Do([] { EXPECT_EQ(puzzle::CountOut(), 20); });
    FileItem(r, 0);
    r.Then("click 258 77\nwait 8").Do([] {
        EXPECT_EQ(board.PieceCount, 50);
        EXPECT_EQ(puzzle::CountOut(), 25);
        EXPECT_EQ(puzzle::CountPlaced(), 25);
        EXPECT_EQ(fuzz::BoardProblem(), "");
    });
    PlaceFromBox(r, 25);
    r.Then("wait 3\ntype ABC\nkey Enter\nwait 3\nkey Esc\nwait 6\nkey Esc\nwait 3\nclick 160 "
           "100\nwait 3");
    platform::headless::RunScript(r.Take());
    const int status = shell::RunGame();

    EXPECT_EQ(status, 0) << "the game did not end through the farewell screen";
    EXPECT_EQ(fuzz::SavedGamesFileProblem("piecedat.vl!"), "");
    EXPECT_NE(folder.Read("ptimes.vl!").find("ABC"), std::string::npos)
        << "the finished game's time is not in the hall of fame";
    // The runner's script of the same game, for the leak check of tessal2-replay.
    if (const char* out = std::getenv("TESSAL_WHOLE_GAME_SCRIPT"); out != nullptr) {
        std::ofstream(out) << r.Replay();
    }
}

}  // namespace
