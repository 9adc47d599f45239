// SPDX-License-Identifier: GPL-3.0-or-later
// The runner that sleeps where the window sleeps plays every song as the runner that never
// sleeps does: the same register writes, each within a millisecond, whatever the hand does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.hpp"
#include "shell/startup.hpp"
#include "support/test_machine.hpp"

namespace {

namespace headless = platform::headless;
using Kind = headless::Command::Kind;

constexpr double kSeconds = 30;

headless::Command Make(Kind kind, int x = 0, int y = 0, double seconds = 0) {
    headless::Command c;
    c.kind = kind;
    c.x = x, c.y = y, c.seconds = seconds, c.button = 1;
    return c;
}

// The hand on the title for the whole run: left alone, moving every 10 ms (over the menu, so
// that items light up and go dark), or holding the left button down off the menu.
enum class Hand { Still, Moving, Held };

std::vector<headless::Command> HandScript(Hand hand) {
    std::vector<headless::Command> script;
    if (hand == Hand::Moving) {
        for (int step = 0; step < kSeconds * 100; ++step) {
            const int phase = step % 200;
            script.push_back(Make(Kind::Move, 40 + 2 * std::abs(phase - 100), 100 + phase / 3));
            script.push_back(Make(Kind::Wait, 0, 0, 0.01));
        }
        return script;
    }
    if (hand == Hand::Held) {
        script.push_back(Make(Kind::Move, 20, 60));
        script.push_back(Make(Kind::Down));
    }
    script.push_back(Make(Kind::Wait, 0, 0, kSeconds));
    return script;
}

// The game from its start on the title, its song replaced by `song`, under the hand; every
// register write it made.
std::vector<headless::OplRecord> Play(const std::string& song, Hand hand, bool sleeps,
                                      double& slept) {
    testing_support::GameFolder folder;
    folder.CopyAllData();
    if (song != "tsl2_1.vlj") {
        folder.Write("tsl2_1.vlj", folder.Read(song));
    }
    headless::Options options;
    options.sleeps = sleeps;
    testing_support::ResetEverything(options);
    headless::RecordOplWrites(true);
    headless::RunScript(HandScript(hand));
    EXPECT_EQ(shell::RunGame(), 100);
    slept = headless::SleptSeconds();
    std::vector<headless::OplRecord> writes = headless::OplWrites();
    headless::RecordOplWrites(false);
    headless::ClearOplWrites();
    headless::Finish();
    return writes;
}

TEST(SleepingRunner, PlaysEverySongAsTheRunnerThatNeverSleeps) {
    const char* hands[] = {"still", "moving", "held"};
    for (const char* song :
         {"tsl2_1.vlj", "tsl2_2.vlj", "tsl2_3.vlj", "tsl2_4.vlj", "tsl2_5.vlj"}) {
        for (Hand hand : {Hand::Still, Hand::Moving, Hand::Held}) {
            SCOPED_TRACE(std::string(song) + ", the hand " + hands[static_cast<int>(hand)]);
            double slept = 0;
            const std::vector<headless::OplRecord> busy = Play(song, hand, false, slept);
            EXPECT_EQ(slept, 0);
            const std::vector<headless::OplRecord> sleeping = Play(song, hand, true, slept);
            EXPECT_GT(slept, kSeconds / 2) << "the title's loop mostly sleeps";
            ASSERT_GT(busy.size(), 300u) << "the song plays";
            ASSERT_EQ(sleeping.size(), busy.size());
            double worst = 0;
            for (std::size_t i = 0; i < busy.size(); ++i) {
                ASSERT_EQ(sleeping[i].reg, busy[i].reg) << "write " << i;
                ASSERT_EQ(sleeping[i].value, busy[i].value) << "write " << i;
                worst = std::max(worst, std::fabs(sleeping[i].time - busy[i].time));
            }
            EXPECT_LE(worst, 0.001);
        }
    }
}

}  // namespace
