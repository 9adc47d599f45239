// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame: ranking a finished time, initials entry, the screen in both modes.
#include "halloffame/hall_of_fame.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "graphics/text.hpp"
#include "halloffame/best_times.hpp"
#include "halloffame/halloffame_state.hpp"
#include "platform/files.hpp"
#include "platform/headless/headless.hpp"
#include "platform/platform.hpp"
#include "puzzle/clock.hpp"
#include "puzzle/game_state.hpp"
#include "selection/selection_state.hpp"
#include "support/steps.hpp"
#include "support/test_machine.hpp"

namespace {

using halloffame::best;
using testing_support::GameFolder;
using testing_support::RunUnderScript;

// Checks how a finished time is ranked, how three initials are typed, and what the hall-of-fame
// screen shows and writes to the best-times file. The ranking and sorting tests fill global tables
// and call the functions directly. The others play a key or mouse script against a function that
// waits for input, then look at the globals, the file or the pixels. FinishedGameTest adds a
// played game: Finish must run before ShowHallOfFame(2), because that view takes its time, picture
// and size from the globals set there.
class HallOfFameTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // These globals outlive a test, so a picture, tab or ranking left by one test would
        // otherwise reach the next.
        halloffame::ranking = {};
        halloffame::hall = {};
    }
};

void SetEntry(int index, int16_t time, const char* initials) {
    best.Times[index] = time;
    // Exactly three characters are copied and no terminator, so initials must point to at least
    // three; a shorter string would be read past its end.
    std::copy(initials, initials + 3, best.BestInitials[index]);
}

// The length is given because the stored initials carry no terminating zero.
std::string InitialsAt(int index) { return std::string(best.BestInitials[index], 3); }

TEST_F(HallOfFameTest, SortTimesIsStableAndMovesTheInitials) {
    // SortTimes is handed only the times, yet the initials must move along with them, so both are
    // filled in the shared ranking. Sorted entries are 1 to 6; slot 0 is filled too but not
    // checked.
    auto& r = halloffame::ranking;
    const int16_t times[7] = {6, 50, 20, 50, 10, 20, 50};
    const char* names[7] = {"---", "A50", "B20", "C50", "D10", "E20", "F50"};
    for (int i = 0; i <= 6; ++i) {
        r.Times[i] = times[i];
        std::copy(names[i], names[i] + 3, r.Initials[i]);
    }
    halloffame::SortTimes(r.Times);
    // Equal times keep their earlier order: B20 stays before E20, and A50, C50, F50 stay in that
    // sequence. Each name carries its own time, so a time parted from its initials shows up in the
    // second check.
    const std::vector<std::string> expected = {"D10", "B20", "E20", "A50", "C50", "F50"};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(std::string(r.Initials[i], 3), expected[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(r.Times[i], std::stoi(expected[static_cast<std::size_t>(i - 1)].substr(1)));
    }
}

struct RankingCase {
    const char* name;
    int16_t old[5];
    int16_t time;
    // 1 to 5, or 0 when the time does not make the table.
    int place;
    int16_t times[5];
    const char* initials[5];  // "NEW" is the new entry
};

// GoogleTest finds this overload when it prints a parameter; without it a failure would show the
// struct as raw bytes.
void PrintTo(const RankingCase& c, std::ostream* out) { *out << c.name; }

class RankingTest : public HallOfFameTest, public ::testing::WithParamInterface<RankingCase> {};

TEST_P(RankingTest, TimeTakesItsPlaceAheadOfEqualTimes) {
    const RankingCase& c = GetParam();
    const char* oldInitials[5] = {"AAA", "BBB", "CCC", "DDD", "EEE"};
    // Place 0 gives the slot just before the group, so places 1 to 5 are base + 1 to base + 5, and
    // base + 6 belongs to the next group. Shifting entries one step too far in either direction
    // would overwrite XXX or YYY.
    const int base = halloffame::BestTimesIndex(1, 2, 0);
    for (int i = 0; i < 5; ++i) {
        SetEntry(base + 1 + i, c.old[i], oldInitials[i]);
    }
    SetEntry(base, 1, "XXX");  // neighbours stay as they are
    SetEntry(base + 6, 2, "YYY");

    const int place = halloffame::RankTime(base, c.time);
    ASSERT_EQ(place, c.place);
    // A place of 0 leaves nothing to insert, and the five entries must then be unchanged. Zero
    // entries count as real times, not as free places: 1 second against five zeros gets 0, while 0
    // seconds ties with them and gets place 1.
    if (place > 0) {
        halloffame::PlaceInitials(base, place, c.time, "NEW");
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(best.Times[base + 1 + i], c.times[i]) << "place " << i + 1;
        EXPECT_EQ(InitialsAt(base + 1 + i), c.initials[i]) << "place " << i + 1;
    }
    EXPECT_EQ(InitialsAt(base), "XXX");
    EXPECT_EQ(InitialsAt(base + 6), "YYY");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RankingTest,
    ::testing::Values(
        RankingCase{"EqualToTwoOldTimes", {30, 40, 40, 50, 60}, 40, 2, {30, 40, 40, 40, 50},
                    {"AAA", "NEW", "BBB", "CCC", "DDD"}},
        RankingCase{"EqualToAllFive", {100, 100, 100, 100, 100}, 100, 1,
                    {100, 100, 100, 100, 100}, {"NEW", "AAA", "BBB", "CCC", "DDD"}},
        RankingCase{"BestTime", {10, 20, 30, 40, 50}, 5, 1, {5, 10, 20, 30, 40},
                    {"NEW", "AAA", "BBB", "CCC", "DDD"}},
        RankingCase{"EqualToTheLast", {10, 20, 30, 40, 50}, 50, 5, {10, 20, 30, 40, 50},
                    {"AAA", "BBB", "CCC", "DDD", "NEW"}},
        RankingCase{"BetweenTwo", {10, 20, 30, 40, 50}, 35, 4, {10, 20, 30, 35, 40},
                    {"AAA", "BBB", "CCC", "NEW", "DDD"}},
        RankingCase{"OffTheTable", {10, 20, 30, 40, 50}, 51, 0, {10, 20, 30, 40, 50},
                    {"AAA", "BBB", "CCC", "DDD", "EEE"}},
        RankingCase{"AllPlacesZero", {0, 0, 0, 0, 0}, 1, 0, {0, 0, 0, 0, 0},
                    {"AAA", "BBB", "CCC", "DDD", "EEE"}},
        RankingCase{"ZeroSecondsIntoZeros", {0, 0, 0, 0, 0}, 0, 1, {0, 0, 0, 0, 0},
                    {"NEW", "AAA", "BBB", "CCC", "DDD"}},
        RankingCase{"NegativeOldTimeSortsFirst", {-5, 20, 30, 40, 50}, 10, 2,
                    {-5, 10, 20, 30, 40}, {"AAA", "NEW", "BBB", "CCC", "DDD"}}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

struct InitialsCase {
    const char* name;
    const char* keys;  // script lines
    const char* stored;
};

void PrintTo(const InitialsCase& c, std::ostream* out) { *out << c.name; }

class InitialsTest : public HallOfFameTest, public ::testing::WithParamInterface<InitialsCase> {};

TEST_P(InitialsTest, KeysMakeTheStoredInitials) {
    const InitialsCase& c = GetParam();
    // If EnterInitials never returned, this value would remain and fail the comparison.
    std::string stored = "unset";
    const int status = RunUnderScript(std::string(c.keys) + "\nkey Enter\nwait 1\n",
                                      [&] { stored = halloffame::EnterInitials(); });
    // -1 goes with a function that returned by itself; a program ended from inside gives its exit
    // status instead, as the Esc test below shows with 0.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(stored, c.stored);
}

// The cursor moves over three cells and stops at both ends, so in "abcd" the d lands on the c.
// Backspace clears the cell under the cursor, then steps left: after AB that is the still empty
// third cell, so B survives. Gaps close on Enter: x in the first cell, then y and z both in the
// third, leave X, blank, Z, stored as "XZ ".
INSTANTIATE_TEST_SUITE_P(
    Keys, InitialsTest,
    ::testing::Values(
        InitialsCase{"FourthLetterReplacesTheThird", "type abcd", "ABD"},
        InitialsCase{"BackspaceClearsTheUntypedThird", "type AB\nkey Backspace", "AB "},
        InitialsCase{"TwoBackspaces", "type ABC\nkey Backspace\nkey Backspace", "A  "},
        InitialsCase{"NothingTyped", "wait 0.1", "   "},
        InitialsCase{"OtherCharactersIgnored", "type a1 b-.c", "ABC"},
        InitialsCase{"LeftArrowGoesBack", "type ab\nkey Left\nkey Left\ntype z",
                     "ZB"
                     " "},
        InitialsCase{"ArrowsStopAtTheEnds",
                     "key Left\ntype x\nkey Right\nkey Right\nkey "
                     "Right\ntype yz",
                     "XZ "},
        InitialsCase{"GapClosesUpToTheLeft", "key Right\nkey Right\ntype q", "Q  "}),
    [](const auto& p) { return std::string(p.param.name); });

// A finished 450-piece game of picture 2 that took `seconds`, with a best-times file whose
// entries for it are 30, 40, 40, 50, 60.
class FinishedGameTest : public HallOfFameTest {
protected:
    void Finish(int seconds) {
        const int base = halloffame::BestTimesIndex(2, 3, 0);
        const int16_t times[5] = {30, 40, 40, 50, 60};
        const char* names[5] = {"AAA", "BBB", "CCC", "DDD", "EEE"};
        for (int i = 0; i < 5; ++i) {
            SetEntry(base + 1 + i, times[i], names[i]);
        }
        // Kept as bytes so that later tests can compare the file exactly with its state before the
        // game.
        old = halloffame::EncodeBestTimes();
        folder.Write("ptimes.vl!", old);
        selection::state.CurrentPicture = 2;
        puzzle::board.PieceCount = 450;
        // Moving the start back makes the elapsed time come out as seconds without waiting for it.
        puzzle::board.StartTime = static_cast<int32_t>(platform::headless::Now()) - seconds;
    }
    GameFolder folder{"standard.vlf"};  // the font, for the tests that look at the screen
    std::string old;
};

TEST_F(FinishedGameTest, TimeThatMadeTheTableIsWrittenWithItsInitials) {
    Finish(40);
    const int status = RunUnderScript("wait 0.2\ntype jk\nkey Enter\nwait 0.5\nkey Esc\nwait 0.5\n",
                                      [] { halloffame::ShowHallOfFame(2); });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(halloffame::hall.FinishTime, 40);
    EXPECT_EQ(halloffame::hall.HallPicture, 2);
    EXPECT_EQ(halloffame::hall.HallTab, 3);
    // Clearing the table first means the checks below see what reached the file, not what was
    // still in memory.
    best = {};
    halloffame::ReadBestTimes();
    const int base = halloffame::BestTimesIndex(2, 3, 0);
    const char* expected[5] = {"AAA", "JK ", "BBB", "CCC", "DDD"};
    const int16_t times[5] = {30, 40, 40, 40, 50};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(best.Times[base + 1 + i], times[i]);
        EXPECT_EQ(InitialsAt(base + 1 + i), expected[i]);
    }
    const std::string bytes = folder.Read("ptimes.vl!");
    // An entry takes five bytes and entry k starts at 5 * (k - 1). Place 2 of this group is entry
    // 57, at offset 280, so everything up to and including the untouched place 1 must be
    // identical.
    EXPECT_EQ(bytes.substr(0, 280), old.substr(0, 280));
    EXPECT_EQ(bytes.substr(305), old.substr(305));
}

int renames = 0;
// Counts and then really renames, so the rewrite still takes effect.
int CountingRename(const char* from, const char* to) {
    ++renames;
    return ::rename(from, to);
}

TEST_F(FinishedGameTest, TimeOffTheTableAsksNothingAndRewritesTheFile) {
    Finish(61);
    renames = 0;
    platform::fileCalls.rename = CountingRename;
    // Letters typed here would be taken as initials if a prompt were up; Esc leaves the view.
    const int status = RunUnderScript("wait 0.2\ntype xy\nkey Enter\nkey Esc\nwait 0.5\n",
                                      [] { halloffame::ShowHallOfFame(2); });
    EXPECT_EQ(status, -1);
    // 61 is slower than the last place's 60, so the rewritten bytes equal the old ones; only the
    // rename count shows that a write took place.
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(folder.Read("ptimes.vl!"), old);
}

TEST_F(FinishedGameTest, EscWhileTypingEndsTheProgramWithTheFileAsItWas) {
    // 35 would take place 2, so the prompt is up when Esc arrives; leaving there must not store
    // the half-typed entry.
    Finish(35);
    const int status = RunUnderScript("wait 0.2\ntype ab\nkey Esc\nwait 0.5\n",
                                      [] { halloffame::ShowHallOfFame(2); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(folder.Read("ptimes.vl!"), old);
}

// Takes the place of the write call and fails as a full disk does: -1 with errno set, and no byte
// written.
ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

TEST_F(FinishedGameTest, AVeryLongGameCountsAs32767Seconds) {
    // Times are stored in 16 signed bits. Unlimited, 40000 would turn into -25536 and rank ahead
    // of all normal times. The three checks lie above, at and below the limit.
    Finish(40000);
    EXPECT_EQ(puzzle::ElapsedSinceStart(), 32767);
    puzzle::board.StartTime = static_cast<int32_t>(platform::headless::Now()) - 32767;
    EXPECT_EQ(puzzle::ElapsedSinceStart(), 32767);
    puzzle::board.StartTime = static_cast<int32_t>(platform::headless::Now()) - 1205;
    EXPECT_EQ(puzzle::ElapsedSinceStart(), 1205);
}

TEST_F(HallOfFameTest, ViewFromTheMainMenuOpensAtTheFirstPictureAndTab) {
    // Values other than 0 are set first, so the zeros expected below prove that the view resets
    // them.
    halloffame::hall.HallPicture = 3;
    halloffame::hall.HallTab = 2;
    const int status =
        RunUnderScript("wait 0.2\nkey Esc\nwait 0.5\n", [] { halloffame::ShowHallOfFame(1); });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(halloffame::hall.HallPicture, 0);
    EXPECT_EQ(halloffame::hall.HallTab, 0);
}

}  // namespace

namespace {

using testing_support::RunWithCheck;

// How many pixels of the rectangle have the colour.
int CountColour(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    // Both corners are included, so 88 to 235 covers 148 columns.
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            n += testing_support::Pixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

// The band of place 1..5 in the table.
int PlaceInColour(int place, int colour) {
    // Bands start 16 rows apart and are 13 high: place 1 covers rows 81 to 93, place 5 rows 145 to
    // 157. They never overlap, so one place's colour cannot count for another.
    const int y = 81 + 16 * (place - 1);
    return CountColour(88, y, 235, y + 12, colour);
}

TEST_F(FinishedGameTest, NewEntryIsHighlightedAndOnlyIt) {
    graphics::LoadFont();
    Finish(40);
    std::vector<int> highlighted(6), plain(6);
    const int status = RunWithCheck(
        "wait 0.2\ntype jk\nkey Enter\nwait 0.5",
        [&] {
            // The check runs between the two scripts, while the table is still on the screen;
            // after Esc the pixels could no longer be relied on.
            for (int place = 1; place <= 5; ++place) {
                highlighted[static_cast<std::size_t>(place)] = PlaceInColour(place, 138);
                plain[static_cast<std::size_t>(place)] = PlaceInColour(place, 201);
            }
        },
        "key Esc\nwait 0.5\n", [] { halloffame::ShowHallOfFame(2); });
    EXPECT_EQ(status, -1);
    for (int place = 1; place <= 5; ++place) {
        const auto k = static_cast<std::size_t>(place);
        if (place == 2) {
            // A lower bound is enough to show that text was drawn, without tying the test to the
            // exact shape of the letters.
            EXPECT_GT(highlighted[k], 20);
            EXPECT_EQ(plain[k], 0);
        } else {
            EXPECT_EQ(highlighted[k], 0) << "place " << place;
            EXPECT_GT(plain[k], 20) << "place " << place;
        }
    }
}

TEST_F(FinishedGameTest, TimeOffTheTableHighlightsNothing) {
    graphics::LoadFont();
    Finish(61);
    // Starts at -1 so that a check that never ran cannot pass for a count of 0.
    int highlighted = -1;
    const int status = RunWithCheck(
        "wait 0.5", [&] { highlighted = CountColour(88, 80, 235, 158, 138); },
        "key Esc\nwait 0.5\n", [] { halloffame::ShowHallOfFame(2); });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(highlighted, 0);
    // The view still opens at the picture and size just played, although the time earned no place.
    EXPECT_EQ(halloffame::hall.HallPicture, 2);
    EXPECT_EQ(halloffame::hall.HallTab, 3);
}

TEST_F(FinishedGameTest, FailedWriteSaysSoOnTheScreen) {
    graphics::LoadFont();
    Finish(40);
    platform::fileCalls.write = DiskFull;
    int report = 0;
    const int status = RunWithCheck(
        "wait 0.2\ntype jk\nkey Enter\nwait 0.5",
        [&] { report = CountColour(0, 160, 319, 176, 134); },
        "key Space\nwait 0.5\nkey Esc\nwait 0.5\n", [] { halloffame::ShowHallOfFame(2); });
    EXPECT_EQ(status, -1);
    EXPECT_GT(report, 50);
    EXPECT_EQ(folder.Read("ptimes.vl!"), old);
}

TEST_F(HallOfFameTest, PreviousAndNextStopAtTheEndsAndTabsChooseTheSize) {
    // Next five times from the first picture, the 450 tab, then Previous once; EXIT leaves.
    std::string script = "wait 0.2\n";
    // From picture 0 the five clicks go 1, 2, 3, 3, 3, and the single Previous then gives 2.
    // Without a stop at the last picture the result would be 4.
    for (int i = 0; i < 5; ++i) {
        script += "click 250 177\n";
    }
    script += "click 240 50\nclick 70 177\nwait 0.3\n";
    int16_t picture = -1, tab = -1;
    const int status = RunWithCheck(
        script,
        [&] {
            picture = halloffame::hall.HallPicture;
            tab = halloffame::hall.HallTab;
        },
        "click 70 177\nclick 70 177\nclick 70 177\nclick 70 177\nclick 170 177\nwait 0.5\n",
        [] { halloffame::ShowHallOfFame(1); });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(picture, 2);
    EXPECT_EQ(tab, 3);
    EXPECT_EQ(halloffame::hall.HallPicture, 0);  // Previous four times from 2 stops at 0
    EXPECT_EQ(halloffame::hall.HallExit, 1);
}

}  // namespace
