// SPDX-License-Identifier: GPL-3.0-or-later
// The saved-game file and the load and save dialogs: what is kept, what is refused.
#include "puzzle/saved_game.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "common/byte_reader.hpp"
#include "graphics/text.hpp"
#include "platform/files.hpp"
#include "platform/headless/headless.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "puzzle/board.hpp"
#include "puzzle/clock.hpp"
#include "puzzle/game_state.hpp"
#include "selection/selection_state.hpp"
#include "support/steps.hpp"
#include "support/test_machine.hpp"

namespace {

using puzzle::board;
using puzzle::game;
using puzzle::SavedFileProblem;
using puzzle::SavedGames;
using puzzle::SavedSlot;
using testing_support::GameFolder;
using testing_support::RunUnderScript;

constexpr const char* kFile = "piecedat.vl!";
// Where the hand clicks: OK of slot 1, OK of slot 2, Cancel.
constexpr const char* kOk1 = "wait 0.2\nclick 258 77\nwait 10\n";
constexpr const char* kOk2 = "wait 0.2\nclick 258 136\nwait 10\n";

// A slot of a size with `out` pieces taken out in piece order, each at its home cell but the
// first, which lies one pixel right of it.
SavedSlot MakeSlot(int picture, int count, int seconds, int out) {
    SavedSlot slot;
    slot.header = {static_cast<int16_t>(picture), static_cast<int16_t>(count),
                   static_cast<int16_t>(out - 1), static_cast<int16_t>(seconds)};
    const puzzle::PuzzleSize& size = puzzle::kPuzzleSizes[puzzle::SizeIndexForCount(count)];
    for (int n = 1; n <= count; ++n) {
        const auto k = static_cast<std::size_t>(n);
        slot.PosX[k] = static_cast<int16_t>(9 + ((n - 1) / size.rows) * size.PieceWidth);
        slot.PosY[k] = static_cast<int16_t>(42 + ((n - 1) % size.rows) * size.PieceHeight);
        slot.Level[k] = static_cast<int16_t>(n <= out ? n : 0);
    }
    slot.PosX[1] = static_cast<int16_t>(slot.PosX[1] + 1);
    return slot;
}

std::string FileOf(const SavedSlot& one, const SavedSlot& two) {
    SavedGames games;
    games.slot[1] = one;
    games.slot[2] = two;
    return puzzle::FormatSavedGames(games);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the text does not end with CR LF";
    return lines;
}

// A running 200-piece game of picture 3, 75 seconds in, 4 pieces out, 2 of them home.
void SetRunningGame() {
    puzzle::SetPuzzleSize(2);
    selection::state.SizeIndex = 2;
    selection::state.CurrentPicture = 3;
    const SavedSlot running = MakeSlot(3, 200, 0, 4);
    board.PosX = running.PosX;
    board.PosY = running.PosY;
    board.Level = running.Level;
    board.Level[3] = 4;  // stacked differently from the piece order
    board.Level[4] = 3;
    puzzle::RebuildStackOrder();
    board.StartTime = static_cast<int32_t>(platform::headless::Now()) - 75;
    board.ElapsedSeconds = 75;  // as the play loop's clock last showed it
}

using testing_support::RunWithCheck;

// The notice band between the slot panels, in the dialog's frame colour while a notice is up.
bool NoticeShown() {
    return testing_support::Pixel(21, 101) == 255 && testing_support::Pixel(304, 112) == 255;
}

class SavedGameTest : public testing_support::MachineTest {
protected:
};

TEST_F(SavedGameTest, HeaderLineAsTheGameWritesIt) {
    SavedSlot slot;
    slot.header = {2, 150, 37, 1205};
    SavedSlot other;
    other.header = {0, 0, 0, -7};
    const std::string start = "2,150,37,1205\r\n0,0,0,-7\r\n";
    EXPECT_EQ(FileOf(slot, other).substr(0, start.size()), start);
}

TEST_F(SavedGameTest, FileComesBackByteForByte) {
    GameFolder folder;
    const std::string text = FileOf(MakeSlot(1, 50, 1205, 7), MakeSlot(2, 450, 32767, 450));
    folder.Write(kFile, text);
    SavedGames games;
    ASSERT_EQ(puzzle::ReadSavedGames(games), SavedFileProblem::None);
    EXPECT_EQ(puzzle::FormatSavedGames(games), text);
    EXPECT_EQ(Lines(text).size(), 2u + 50 + 450);
}

TEST_F(SavedGameTest, OnlyTheOrderOfTheNumbersMatters) {
    GameFolder folder;
    folder.Write(
        kFile, "1, 50,0,9\r\n1,50 ,0,9\n" + std::string(" 9,42,0\r\n") + [] {
            std::string rest;
            for (int i = 2; i <= 100; ++i) {
                rest += "9,42,0,";
            }
            return rest.substr(0, rest.size() - 1);
        }());
    SavedGames games;
    ASSERT_EQ(puzzle::ReadSavedGames(games), SavedFileProblem::None);
    EXPECT_EQ(games.slot[2].header.seconds, 9);
    EXPECT_EQ(games.slot[2].PosY[50], 42);
}

TEST_F(SavedGameTest, NumbersAreFieldsOfADigitRunEndedByACommaOrALineEnd) {
    // Two headers of empty slots; the fourth number of slot 2 is the one that varies.
    struct Case {
        const char* text;
        bool whole;
        int16_t seconds;
    } cases[] = {
        {"0,0,0,0\r\n0,0,0,5", true, 5},
        {"0,0,0,0\n0,0,0,5\n", true, 5},
        {" +1, 0 ,\t3,-4\r\n\r\n  \t0,0,0,+5 ", true, 5},
        {"0,0,0,0\r\n0,0,0,032767", true, 32767},
        {"0,0,0,0\r\n0,0,0,-32768", true, -32768},
        {"0,0,0,0,\r\n0,0,0,5", false, 0},       // a line end right after a comma: empty field
        {"0,0,0,0\r\n0,0,0,0032767", false, 0},  // seven digits
        {"0,0,0,0\r\n0,0,0,32768", false, 0},    // beyond 16 bits
        {"0,0,0,0\r\n0,0,0,5x", false, 0},       // not a number
        {"0,0,0,0\r\n0,0,0 5", false, 0},        // a blank between two numbers
        {"0,0,0,0\r\n0,0,0,-", false, 0},        // a sign alone
    };
    for (const Case& c : cases) {
        SavedGames games;
        const SavedFileProblem problem = puzzle::ParseSavedGames(common::AsBytes(c.text), games);
        EXPECT_EQ(problem == SavedFileProblem::None, c.whole) << c.text;
        if (c.whole) {
            EXPECT_EQ(games.slot[2].header.seconds, c.seconds) << c.text;
        }
    }
}

TEST_F(SavedGameTest, SavingIntoSlot2KeepsSlot1Exactly) {
    GameFolder folder;
    const std::string old = FileOf(MakeSlot(1, 50, 1205, 7), MakeSlot(2, 450, 99, 3));
    folder.Write(kFile, old);
    SetRunningGame();
    EXPECT_EQ(RunUnderScript(kOk2, [] { puzzle::SaveLoadDialog(2); }), -1);
    const std::vector<std::string> before = Lines(old), after = Lines(folder.Read(kFile));
    ASSERT_EQ(after.size(), 2u + 50 + 200);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], "3,200,3,75");  // pieces 2, 3 and 4 are home
    for (std::size_t i = 2; i < 52; ++i) {
        EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
    }
    EXPECT_EQ(after[52], "10,42,1");
    EXPECT_EQ(after[54], "9,72,4");
    EXPECT_EQ(after[55], "9,87,3");
    EXPECT_EQ(after[56], "9,102,0");
    EXPECT_EQ(board.PieceCount, 200);  // the running game is untouched
    EXPECT_EQ(selection::state.CurrentPicture, 3);
}

TEST_F(SavedGameTest, SavingA50PieceGameIntoSlot1BesideA450PieceGame) {
    GameFolder folder;
    const SavedSlot big = MakeSlot(0, 450, 3000, 20);
    folder.Write(kFile, FileOf(MakeSlot(3, 200, 5, 1), big));
    puzzle::SetPuzzleSize(0);
    selection::state.CurrentPicture = 1;
    board.StartTime = static_cast<int32_t>(platform::headless::Now()) - 40000;
    board.ElapsedSeconds = 32767;  // the play loop holds a very long game there
    EXPECT_EQ(RunUnderScript(kOk1, [] { puzzle::SaveLoadDialog(2); }), -1);
    const std::string text = folder.Read(kFile);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 2u + 50 + 450);
    EXPECT_EQ(lines[0], "1,50,0,32767");
    SavedGames games;
    ASSERT_EQ(puzzle::ReadSavedGames(games), SavedFileProblem::None);
    EXPECT_EQ(puzzle::FormatSavedGames(games), FileOf(games.slot[1], big));
}

TEST_F(SavedGameTest, LoadingTakesUpTheStoredGame) {
    GameFolder folder({"Puzzle2.v~l"});
    SavedSlot stored = MakeSlot(1, 150, 1205, 5);
    stored.Level[2] = 5;  // piece 2 on top
    stored.Level[5] = 2;
    folder.Write(kFile, FileOf(MakeSlot(3, 200, 5, 1), stored));
    SetRunningGame();
    EXPECT_EQ(RunUnderScript(kOk2, [] { puzzle::SaveLoadDialog(1); }), -1);
    EXPECT_EQ(selection::state.CurrentPicture, 1);
    EXPECT_EQ(board.PieceCount, 150);
    EXPECT_EQ(board.PieceWidth, 20);
    EXPECT_EQ(board.PieceHeight, 15);
    EXPECT_EQ(board.SlotWords, 210);
    EXPECT_EQ(selection::state.SizeIndex, 1);
    for (int n = 1; n <= 150; ++n) {
        const auto k = static_cast<std::size_t>(n);
        EXPECT_EQ(board.PosX[k], stored.PosX[k]);
        EXPECT_EQ(board.PosY[k], stored.PosY[k]);
        EXPECT_EQ(board.Level[k], stored.Level[k]);
    }
    const std::vector<int16_t> stack(board.StackOrder.begin() + 1, board.StackOrder.begin() + 6);
    EXPECT_EQ(stack, (std::vector<int16_t>{1, 5, 3, 4, 2}));
    EXPECT_EQ(board.NextClockUpdate, 0);
    // The clock goes on from 00:20:05: the load itself took the fades' few seconds.
    const int elapsed = puzzle::ElapsedSinceStart();
    EXPECT_GE(elapsed, 1205);
    EXPECT_LE(elapsed, 1215);
}

// The running game, to see that a refused load leaves it as it was.
struct GameSnapshot {
    int16_t picture, count, width;
    int32_t start;
    std::array<int16_t, puzzle::kMaxPieces + 1> x, y, level, stack;
    bool operator==(const GameSnapshot&) const = default;
};

GameSnapshot Snapshot() {
    return {selection::state.CurrentPicture,
            board.PieceCount,
            board.PieceWidth,
            board.StartTime,
            board.PosX,
            board.PosY,
            board.Level,
            board.StackOrder};
}

struct BadFile {
    const char* name;
    std::string text;
    bool present = true;  // false: no file at all
    int badSlot = 1;      // the slot the fault lies in; slot 2 beside a whole slot 1
};

std::string Good50() { return FileOf(MakeSlot(0, 50, 60, 10), MakeSlot(1, 50, 60, 10)); }

// Slot 1 of a good file changed by `change`.
std::string WithSlot1(void (*change)(SavedSlot&)) {
    SavedSlot one = MakeSlot(0, 50, 60, 10);
    change(one);
    return FileOf(one, MakeSlot(1, 50, 60, 10));
}

std::vector<BadFile> BadFiles() {
    const std::string good = Good50();
    std::string notNumber = good;
    notNumber.replace(notNumber.find("9,72,2"), 1, "x");
    std::string emptyField = good;
    emptyField.replace(emptyField.find("9,72,2"), 6, "9,,2");
    std::string tooBig = good;
    tooBig.replace(tooBig.find("9,72,2"), 1, "40000");
    return {
        {"Missing", "", false},
        {"Empty", ""},
        {"TruncatedInTheHeaders", "0,50,9,60\r\n1,50"},
        {"TruncatedInSlot2", good.substr(0, good.size() - 30), true, 2},
        {"NotANumber", notNumber},
        {"EmptyField", emptyField},
        {"NumberTooBigFor16Bits", tooBig},
        {"PieceCountAbove450", "0,451,0,0\r\n" + good.substr(good.find("\r\n") + 2)},
        {"PieceCount37", WithSlot1([](SavedSlot& s) { s.header.pieceCount = 37; })},
        {"PieceCount0", WithSlot1([](SavedSlot& s) { s.header.pieceCount = 0; })},
        {"Picture4", WithSlot1([](SavedSlot& s) { s.header.picture = 4; })},
        {"PictureMinus1", WithSlot1([](SavedSlot& s) { s.header.picture = -1; })},
        {"LevelTwice", WithSlot1([](SavedSlot& s) { s.Level[3] = 2; })},
        {"LevelsWithAGap", WithSlot1([](SavedSlot& s) { s.Level[10] = 11; })},
        {"NegativeLevel", WithSlot1([](SavedSlot& s) { s.Level[20] = -1; })},
        {"LeftOfTheArea", WithSlot1([](SavedSlot& s) { s.PosX[2] = 8; })},
        {"RightOfTheArea", WithSlot1([](SavedSlot& s) { s.PosX[2] = 280; })},
        {"AboveTheArea", WithSlot1([](SavedSlot& s) { s.PosY[2] = 41; })},
        {"BelowTheArea", WithSlot1([](SavedSlot& s) { s.PosY[2] = 163; })},
    };
}

void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

class BadFileTest : public SavedGameTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, LoadIsRefusedWithNothingChanged) {
    const BadFile& bad = GetParam();
    GameFolder folder({"Puzzle1.v~l"});
    if (bad.present) {
        folder.Write(kFile, bad.text);
    }
    SetRunningGame();
    const GameSnapshot before = Snapshot();
    // The refusal stays on the dialog until a key; then Esc leaves it.
    bool shown = false;
    const std::string ok = bad.badSlot == 1 ? "click 258 77" : "click 258 136";
    EXPECT_EQ(RunWithCheck(
                  "wait 0.2\n" + ok + "\nwait 1", [&] { shown = NoticeShown(); },
                  "key Space\nwait 0.5\nkey Esc\nwait 0.5\n", [] { puzzle::SaveLoadDialog(1); }),
              -1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(folder.Exists(kFile), bad.present);
    if (bad.present) {
        EXPECT_EQ(folder.Read(kFile), bad.text);
    }
}

TEST_P(BadFileTest, SaveIntoSlot2KeepsWhatever1HoldsOrIsRefused) {
    const BadFile& bad = GetParam();
    GameFolder folder;
    if (bad.present) {
        folder.Write(kFile, bad.text);
    }
    SetRunningGame();
    SavedGames games;
    const SavedFileProblem problem = puzzle::ReadSavedGames(games);
    EXPECT_EQ(RunUnderScript("wait 0.2\nclick 258 136\nwait 1\nkey Space\nwait 0.5\nkey Esc\n"
                             "wait 0.5\n",
                             [] { puzzle::SaveLoadDialog(2); }),
              -1);
    if (problem == SavedFileProblem::Missing) {
        SavedGames made;
        EXPECT_EQ(puzzle::ReadSavedGames(made), SavedFileProblem::None);  // the save made it
        return;
    }
    if (!games.whole[1]) {
        EXPECT_EQ(folder.Read(kFile), bad.text);  // nothing of slot 1 is lost
        return;
    }
    // Slot 1 can be read back whole: it is kept exactly, even when it cannot be loaded.
    const std::vector<std::string> before = Lines(bad.text.substr(0, bad.text.rfind("\r\n") + 2)),
                                   after = Lines(folder.Read(kFile));
    ASSERT_EQ(after.size(), 2u + games.slot[1].header.pieceCount + 200);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], "3,200,3,75");
    for (std::size_t i = 2; i < 2u + games.slot[1].header.pieceCount; ++i) {
        EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const auto& p) { return std::string(p.param.name); });

ssize_t DiskFullHalfWay(int fd, const void* buffer, size_t count) {
    static int calls = 0;
    if (++calls % 2 == 1) {
        return ::write(fd, buffer, count / 2);
    }
    errno = ENOSPC;
    return -1;
}

TEST_F(SavedGameTest, SaveThatFailsPartWayLeavesTheOldFile) {
    GameFolder folder;
    const std::string old = Good50();
    folder.Write(kFile, old);
    SetRunningGame();
    const GameSnapshot before = Snapshot();
    platform::fileCalls.write = DiskFullHalfWay;
    bool shown = false, gone = false;
    EXPECT_EQ(RunWithCheck(
                  "wait 0.2\nclick 258 77\nwait 1", [&] { shown = NoticeShown(); },
                  "key Space\nwait 0.5\n", [&] { puzzle::SaveLoadDialog(2); }),
              100);  // the dialog stays open after the notice, until the script runs out
    gone = !NoticeShown();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(gone);
    EXPECT_EQ(folder.Read(kFile), old);
    EXPECT_FALSE(folder.Exists(std::string(kFile) + ".tmp"));
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(SavedGameTest, CancelAndEscChangeNothing) {
    for (const char* leave : {"click 158 176", "key Esc"}) {
        GameFolder folder;
        const std::string old = Good50();
        folder.Write(kFile, old);
        SetRunningGame();
        const GameSnapshot before = Snapshot();
        for (int mode : {1, 2}) {
            EXPECT_EQ(RunUnderScript(std::string("wait 0.2\n") + leave + "\nwait 1\n",
                                     [mode] { puzzle::SaveLoadDialog(mode); }),
                      -1)
                << leave << " in mode " << mode;
            EXPECT_EQ(folder.Read(kFile), old);
            EXPECT_TRUE(Snapshot() == before);
        }
    }
}

// Ways a slot 2 can be spoilt while slot 1, which comes first in the stream, stays whole.
struct SpoiltSlot2 {
    const char* name;
    std::string (*spoil)(const std::string& good);
};

const SpoiltSlot2 kSpoiltSlot2[] = {
    {"CutShort", [](const std::string& good) { return good.substr(0, good.size() - 30); }},
    {"NotANumber",
     [](const std::string& good) {
         std::string text = good;
         return text.replace(text.rfind("9,72,2"), 1, "x");
     }},
    {"CountAbove450",
     [](const std::string& good) {
         std::string text = good;
         return text.replace(text.find("1,50,9,60"), 9, "1,451,9,60");
     }},
    {"CountLargerThanItsLines",
     [](const std::string& good) {
         std::string text = good;
         return text.replace(text.find("1,50,9,60"), 9, "1,150,9,60");
     }},
};

// The dialog's slot panels as it opens on a file, then Esc.
std::vector<int> SlotPanel(int mode, int s) {
    std::vector<int> panel;
    RunWithCheck(
        "wait 0.2",
        [&] {
            panel = s == 1 ? testing_support::Region(21, 57, 304, 98)
                           : testing_support::Region(21, 115, 304, 158);
        },
        "key Esc\nwait 0.5", [mode] { puzzle::SaveLoadDialog(mode); });
    return panel;
}

TEST_F(SavedGameTest, ADamagedSlot2LeavesSlot1Usable) {
    const std::string good = Good50();
    for (const SpoiltSlot2& spoilt : kSpoiltSlot2) {
        SCOPED_TRACE(spoilt.name);
        testing_support::ResetEverything();
        GameFolder folder({"Puzzle1.v~l", "standard.vlf"});
        graphics::LoadFont();  // the panels' texts
        const std::string text = spoilt.spoil(good);
        ASSERT_NE(text, good);
        folder.Write(kFile, text);

        SavedGames games;
        EXPECT_EQ(puzzle::ReadSavedGames(games), SavedFileProblem::Damaged);
        EXPECT_TRUE(games.whole[1]);
        EXPECT_FALSE(games.whole[2]);

        // Slot 1's panel shows its game as it would beside a whole slot 2; slot 2's does not.
        folder.Write(kFile, good);
        SetRunningGame();
        const std::vector<int> goodPanel1 = SlotPanel(1, 1), goodPanel2 = SlotPanel(1, 2);
        folder.Write(kFile, text);
        EXPECT_EQ(SlotPanel(1, 1), goodPanel1);
        EXPECT_NE(SlotPanel(1, 2), goodPanel2);

        // A save into slot 1 would lose slot 2's remains unseen: refused, the file untouched.
        EXPECT_EQ(RunUnderScript(std::string(kOk1) + "key Space\nwait 0.5\nkey Esc\nwait 0.5\n",
                                 [] { puzzle::SaveLoadDialog(2); }),
                  -1);
        EXPECT_EQ(folder.Read(kFile), text);

        // Slot 2 will not load; slot 1 does.
        const GameSnapshot before = Snapshot();
        bool shown = false;
        EXPECT_EQ(RunWithCheck(
                      "wait 0.2\nclick 258 136\nwait 1", [&] { shown = NoticeShown(); },
                      "key Space\nwait 0.5\nkey Esc\nwait 0.5\n",
                      [] { puzzle::SaveLoadDialog(1); }),
                  -1);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_EQ(RunUnderScript(kOk1, [] { puzzle::SaveLoadDialog(1); }), -1);
        platform::HandButtons(0);  // the dialog ended on the press
        EXPECT_EQ(board.PieceCount, 50);
        EXPECT_EQ(selection::state.CurrentPicture, 0);
        EXPECT_EQ(puzzle::CountOut(), 10);

        // A save into slot 2 replaces the damage and keeps slot 1 byte for byte.
        SetRunningGame();
        EXPECT_EQ(RunUnderScript(kOk2, [] { puzzle::SaveLoadDialog(2); }), -1);
        const std::vector<std::string> was = Lines(good), now = Lines(folder.Read(kFile));
        ASSERT_EQ(now.size(), 2u + 50 + 200);
        EXPECT_EQ(now[0], was[0]);
        EXPECT_EQ(now[1], "3,200,3,75");
        EXPECT_EQ(std::vector<std::string>(now.begin() + 2, now.begin() + 52),
                  std::vector<std::string>(was.begin() + 2, was.begin() + 52));
        EXPECT_EQ(puzzle::ReadSavedGames(games), SavedFileProblem::None);
    }
}

TEST_F(SavedGameTest, SaveWithNoFileMakesItBesideAnEmptySlot) {
    std::vector<std::string> shipped;
    {
        GameFolder data({kFile});
        shipped = Lines(data.Read(kFile));
    }
    // The empty slot is the shipped file's first: its header, then its 50 piece lines.
    std::vector<std::string> empty = {shipped[0]};
    empty.insert(empty.end(), shipped.begin() + 2, shipped.begin() + 52);
    ASSERT_EQ(empty[0], "1,50,0,0");

    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        testing_support::ResetEverything();
        GameFolder folder;
        SetRunningGame();
        EXPECT_EQ(RunUnderScript(s == 1 ? kOk1 : kOk2, [] { puzzle::SaveLoadDialog(2); }), -1);
        ASSERT_TRUE(folder.Exists(kFile));
        EXPECT_FALSE(folder.Exists(std::string(kFile) + ".tmp"));
        const std::string text = folder.Read(kFile);
        const std::vector<std::string> lines = Lines(text);
        ASSERT_EQ(lines.size(), 2u + 50 + 200);
        const std::size_t emptyPieces = s == 1 ? 202 : 2;
        EXPECT_EQ(lines[static_cast<std::size_t>(2 - s)], empty[0]);
        EXPECT_EQ(lines[static_cast<std::size_t>(s - 1)], "3,200,3,75");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(emptyPieces),
                                           lines.begin() + static_cast<long>(emptyPieces) + 50),
                  std::vector<std::string>(empty.begin() + 1, empty.end()));
        // The game can be taken up again from it.
        SavedGames games;
        ASSERT_EQ(puzzle::ReadSavedGames(games), SavedFileProblem::None);
        EXPECT_EQ(puzzle::FormatSavedGames(games), text);
        EXPECT_TRUE(puzzle::IsLoadableSlot(games.slot[s]));
        EXPECT_TRUE(puzzle::IsLoadableSlot(games.slot[3 - s]));
    }
}

TEST_F(SavedGameTest, SaveStoresTheClockAsTheGameLastShowedIt) {
    // The clock stands still while the dialog is open: 20 seconds spent in it are not stored.
    GameFolder folder;
    folder.Write(kFile, Good50());
    SetRunningGame();
    EXPECT_EQ(RunUnderScript(std::string("wait 20\n") + kOk2, [] { puzzle::SaveLoadDialog(2); }),
              -1);
    EXPECT_EQ(Lines(folder.Read(kFile))[1], "3,200,3,75");
}

}  // namespace

namespace {

// The whole game in the runner: a loaded game one piece short of done, that piece dropped home,
// initials typed; the best-times file then holds them at the first place of its puzzle.
TEST(SavedGameRun, LoadedGameFinishedGoesIntoTheHallOfFame) {
    GameFolder folder;
    folder.CopyAllData();
    folder.Write(kFile, FileOf(MakeSlot(0, 50, 100, 50), MakeSlot(1, 50, 60, 10)));
    const std::string before = folder.Read("ptimes.vl!");
    const int status = testing_support::RunReplay(folder.Path(), "",
                                                  "wait 6\nclick 150 113\nwait 6\n"   // Begin game
                                                  "click 100 28\nwait 5\n"            // picture 1
                                                  "click 150 185\nwait 10\n"          // 50 pieces
                                                  "move 30 7\ndown left\nwait 0.2\n"  // File, Load
                                                  "move 30 19\nwait 0.2\nup left\nwait 2\n"
                                                  "click 258 77\nwait 10\n"  // slot 1
                                                  "move 20 55\ndown left\nwait 0.3\n"
                                                  "move 11 44\nwait 0.3\nup left\nwait 2\n"
                                                  "type abc\nkey Enter\nwait 2\n");
    EXPECT_EQ(status, 100);
    const std::string after = folder.Read("ptimes.vl!");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(2, 3), "ABC");
    const int seconds = static_cast<uint8_t>(after[0]) | (static_cast<uint8_t>(after[1]) << 8);
    EXPECT_GE(seconds, 100);  // stored 100 seconds, and the clock went on from there
    EXPECT_LE(seconds, 130);
    EXPECT_EQ(after.substr(5, 20), before.substr(0, 20));  // the old first four moved down
    EXPECT_EQ(after.substr(25), before.substr(25));
}

}  // namespace
