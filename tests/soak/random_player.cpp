// SPDX-License-Identifier: GPL-3.0-or-later
// A random player on the headless machine: it presses, drags, right-clicks and types across
// every screen, restarts the game whenever it ends, and checks the board, the pointer and the
// game's files between its moves.
#include "soak/random_player.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "fuzz/invariants.hpp"
#include "halloffame/hall_of_fame.hpp"
#include "input/hot_spot.hpp"
#include "platform/headless/headless.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/menus.hpp"
#include "puzzle/play.hpp"
#include "puzzle/saved_game.hpp"
#include "selection/choosers.hpp"
#include "shell/how_to_play.hpp"
#include "shell/startup.hpp"
#include "support/test_machine.hpp"

namespace soak {
namespace {

using platform::headless::Command;
using puzzle::board;

struct Point {
    int x, y;
};
using Where = std::function<Point()>;

struct Rect {
    int left, top, right, bottom;
};

// Everything the screens answer a click on, from the screens' own tables: the main menu, the
// choosers, the play screen's bar and box, the menus' items, the questions, the save and load
// dialog, the hall of fame, the how-to-play buttons.
const std::vector<Rect>& HotRects() {
    static const std::vector<Rect> rects = [] {
        std::vector<Rect> all;
        const auto add = [&all](const input::HotSpot& s) {
            all.push_back({s.left, s.top, s.right, s.bottom});
        };
        const auto items = [&all](int menu, int last) {
            const puzzle::Strip first = puzzle::ItemStripOf(menu, 0);
            const puzzle::Strip end = puzzle::ItemStripOf(menu, last);
            all.push_back({first.left, first.top, end.right, end.bottom});
        };
        for (const input::HotSpot& s : shell::kMenuSpots) {
            add(s);
        }
        for (const input::Button& b : selection::kPictureButtons) {
            add(b.spot);
        }
        for (const input::Button& b : selection::kSizeButtons) {
            add(b.spot);
        }
        add(puzzle::kPuzzleBoxSpot);
        for (const puzzle::BarItem& item : puzzle::kBarItems) {
            add(item.spot);
        }
        items(1, 3);
        items(2, 1);
        add(puzzle::kConfirmOk);
        add(puzzle::kConfirmCancel);
        for (const input::Button& b : puzzle::kDialogButtons) {
            add(b.spot);
        }
        for (const input::HotSpot& s : halloffame::kViewSpots) {
            add(s);
        }
        add(shell::kDemoBoxSpot);
        add(shell::kDemoFrameSpot);
        return all;
    }();
    return rects;
}

ino_t InodeOf(const char* name) {
    struct stat status {};
    return ::stat(name, &status) == 0 ? status.st_ino : 0;
}

class Player {
public:
    Player(uint32_t seed, SoakReport& report) : rng_(seed), report_(report) {
        bestTimesInode_ = InodeOf("ptimes.vl!");
        savedGamesInode_ = InodeOf("piecedat.vl!");
    }

    /// One step of the hand, after the checks.
    void Step() {
        Check();
        if (queue_.empty()) {
            Plan();
        }
        if (queue_.empty()) {
            return;  // a plan of nothing: this step only looks
        }
        std::function<void()> action = std::move(queue_.front());
        queue_.pop_front();
        action();
    }

    /// A new run of the game: nothing is held, no move is pending.
    void NewSession() {
        queue_.clear();
        // Some runs the player mostly works at the puzzle, so that puzzles get finished.
        diligent_ = Chance(0.4);
        lastStart_ = board.StartTime;
    }

    void CheckFiles(const std::string& when) {
        if (std::string p = fuzz::BestTimesFileProblem("ptimes.vl!"); !p.empty()) {
            Problem(p + " " + when);
        }
        if (std::string p = fuzz::SavedGamesFileProblem("piecedat.vl!"); !p.empty()) {
            Problem(p + " " + when);
        }
    }

    double Uniform(double from, double to) {
        return std::uniform_real_distribution<double>(from, to)(rng_);
    }

private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    void Problem(const std::string& what) {
        if (what == lastProblem_) {
            return;  // the same fault seen again on the next step
        }
        lastProblem_ = what;
        if (report_.problems.size() < 20) {
            report_.problems.push_back("at " + std::to_string(platform::headless::Now()) +
                                       " s: " + what);
        }
    }

    void Check() {
        ++report_.checks;
        const platform::MouseDriver& mouse = platform::TheMachine().mouse;
        if (mouse.shown > 0) {
            Problem("the pointer's visibility counter is " + std::to_string(mouse.shown));
        }
        // Between the passes of a screen the pointer is shown, or a piece hangs on it; while
        // a picture loads the pointer is hidden and the board is being rebuilt.
        if (mouse.shown == 0 || board.DragState > 0) {
            if (std::string p = fuzz::BoardProblem(); !p.empty()) {
                Problem("board: " + p);
            }
        }
        CheckFiles("between moves");
        // Every rewrite puts a new file in the old one's place: a new inode.
        if (const ino_t inode = InodeOf("ptimes.vl!"); inode != bestTimesInode_) {
            bestTimesInode_ = inode;
            ++report_.bestTimesWritten;  // after every finished puzzle
        }
        if (const ino_t inode = InodeOf("piecedat.vl!"); inode != savedGamesInode_) {
            savedGamesInode_ = inode;
            ++report_.gamesSaved;
        }
        if (board.StartTime != lastStart_) {
            lastStart_ = board.StartTime;
            ++report_.gamesStarted;
        }
    }

    // ---- The hand ----
    void Then(std::function<void()> action) { queue_.push_back(std::move(action)); }
    void MoveTo(Where where) {
        Then([where] {
            const Point p = where();
            platform::HandMoveTo(2 * p.x, p.y);
        });
    }
    void Press(int button) {
        Then([button] { platform::HandButtons(platform::TheMachine().mouse.buttons | button); });
    }
    void Release(int button) {
        Then([button] { platform::HandButtons(platform::TheMachine().mouse.buttons & ~button); });
    }
    void Key(const std::string& key) {
        Then([key] { platform::PushKey(key); });
    }
    void Idle(int steps) {
        for (int i = 0; i < steps; ++i) {
            Then([] {});
        }
    }
    void Click(Where where, int button = 1) {
        MoveTo(std::move(where));
        Press(button);
        Release(button);
    }
    void Drag(Where from, Where to, int button = 1) {
        MoveTo(std::move(from));
        Press(button);
        for (int i = Below(3); i > 0; --i) {
            MoveTo([this] { return AnyPoint(); });
        }
        MoveTo(std::move(to));
        Release(button);
    }

    // ---- Where ----
    static Where At(int x, int y) {
        return [x, y] { return Point{x, y}; };
    }
    Point InRect(const Rect& r) {
        return {r.left + Below(r.right - r.left + 1), r.top + Below(r.bottom - r.top + 1)};
    }
    Point HotPoint() { return InRect(HotRects()[Below(HotRects().size())]); }
    Point AnyPoint() { return {Below(320), Below(200)}; }
    Point AreaPoint() {
        return InRect(
            {puzzle::kAreaLeft, puzzle::kAreaTop, puzzle::kAreaRight, puzzle::kAreaBottom});
    }
    // The middle of a loose piece, mostly one away from its home; anywhere in the area when
    // none is out.
    Point LoosePiece() {
        std::vector<int> out, astray;
        for (int p = 1; p <= board.PieceCount; ++p) {
            const auto k = static_cast<std::size_t>(p);
            if (board.Level[k] > 0) {
                out.push_back(p);
                if (board.PieceHeight > 0 &&
                    (board.PosX[k] != puzzle::HomeX(p) || board.PosY[k] != puzzle::HomeY(p))) {
                    astray.push_back(p);
                }
            }
        }
        const std::vector<int>& from = !astray.empty() && Chance(0.8) ? astray : out;
        if (from.empty()) {
            return AreaPoint();
        }
        const auto p = static_cast<std::size_t>(
            from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))]);
        return {board.PosX[p] + board.PieceWidth / 2, board.PosY[p] + board.PieceHeight / 2};
    }
    // Where the hanging piece's corner goes: its home, near it (a snap), or anywhere.
    Point DropPlace() {
        const int p = board.DragState > 0 ? board.DraggedPiece : board.ShownPiece;
        if (p < 1 || p > board.PieceCount || board.PieceHeight == 0) {
            return AreaPoint();
        }
        const int roll = Below(10);
        if (roll < (diligent_ ? 8 : 6)) {
            return {puzzle::HomeX(p), puzzle::HomeY(p)};
        }
        if (roll < 8) {
            return {puzzle::HomeX(p) + Below(11) - 5, puzzle::HomeY(p) + Below(11) - 5};
        }
        return AreaPoint();
    }

    // ---- What to do next ----
    void Plan() {
        ++report_.moves;
        if (diligent_ && Chance(0.05)) {
            // On the size chooser: 50 pieces, then DONE (elsewhere two clicks like any other).
            Click(At(150, 63));
            Click(At(150, 180));  // DONE, and nothing on the title screen
            return;
        }
        const int roll = diligent_ && Chance(0.7) ? 520 + Below(280) : Below(1000);
        if (roll < 300) {
            Click([this] { return HotPoint(); });
        } else if (roll < 380) {
            Click([this] { return AnyPoint(); });
        } else if (roll < 440) {
            Click([this] { return Chance(0.5) ? LoosePiece() : AreaPoint(); }, 2);
        } else if (roll < 520) {
            // A pull-down menu: press on its title, slide over its items, let go somewhere.
            const bool file = Chance(0.6);
            MoveTo(At(file ? 30 : 110, 7));
            Press(1);
            for (int i = Below(4); i >= 0; --i) {
                const int item = Below(file ? 4 : 2);
                MoveTo(At(file ? 10 + Below(50) : 80 + Below(90), 8 * item + 16 + Below(6)));
            }
            if (Chance(0.2)) {
                MoveTo([this] { return AnyPoint(); });
            }
            Release(1);
        } else if (roll < 720) {
            // A piece from the box to its place.
            Click(At(190, 20));
            MoveTo(At(277, 25));
            Press(1);
            MoveTo([this] { return AreaPoint(); });
            MoveTo([this] { return DropPlace(); });
            Release(1);
        } else if (roll < 800) {
            // A loose piece picked up again and put down.
            MoveTo([this] { return LoosePiece(); });
            Press(1);
            MoveTo([this] { return DropPlace(); });
            Release(1);
        } else if (roll < 820) {
            // The button held on the box: another piece on every pass.
            MoveTo(At(190, 20));
            Press(1);
            Idle(2 + Below(10));
            Release(1);
        } else if (roll < 870) {
            Drag([this] { return AnyPoint(); }, [this] { return AnyPoint(); }, Chance(0.8) ? 1 : 2);
        } else if (roll < 960) {
            static const char* const kKeys[] = {"\r", "\b", " ", "\t", "1", "z", "#"};
            if (Chance(0.6)) {
                Key(std::string(1, static_cast<char>('A' + Below(26))));
            } else if (Chance(0.7)) {
                Key(kKeys[Below(std::size(kKeys))]);
            } else {
                const int scan[] = {72, 75, 77, 80};
                Key(std::string{'\0', static_cast<char>(scan[Below(4)])});
            }
        } else if (roll < 998) {
            Idle(10 + Below(60));
        } else if (!diligent_) {
            Key("\x1B");  // Esc, rarely: it ends a game and the program
        }
    }

    std::mt19937 rng_;
    SoakReport& report_;
    std::deque<std::function<void()>> queue_;
    ino_t bestTimesInode_ = 0, savedGamesInode_ = 0;
    std::string lastProblem_;
    bool diligent_ = false;
    int32_t lastStart_ = 0;
};

}  // namespace

SoakReport PlayRandomly(uint32_t seed, double virtualSeconds) {
    SoakReport report;
    Player player(seed, report);
    player.CheckFiles("at the start");
    while (report.virtualSeconds < virtualSeconds && report.problems.size() < 20) {
        // A session of at most a quarter of an hour, from a random time of day.
        const double budget = std::min(virtualSeconds - report.virtualSeconds, 900.0);
        platform::headless::Options options;
        options.startTime = std::floor(player.Uniform(20000, 70000));
        testing_support::ResetEverything(options);
        player.NewSession();
        std::vector<Command> commands;
        Command wait;
        wait.kind = Command::Kind::Wait;
        Command step;
        step.kind = Command::Kind::Call;
        step.call = [&player] { player.Step(); };
        for (double t = 0; t < budget;) {
            wait.seconds = player.Uniform(0.02, 0.12);
            t += wait.seconds;
            commands.push_back(wait);
            commands.push_back(step);
        }
        platform::headless::RunScript(std::move(commands));
        const double start = platform::headless::Now();
        const int status = shell::RunGame();
        report.virtualSeconds += platform::headless::Now() - start;
        ++report.sessions;
        if (status == 0) {
            ++report.endedByQuit;
        } else if (status == 100) {
            ++report.endedByScript;
        } else {
            report.problems.push_back("session " + std::to_string(report.sessions) +
                                      " ended with status " + std::to_string(status));
        }
        player.CheckFiles("after the game ended");
    }
    return report;
}

}  // namespace soak
