// SPDX-License-Identifier: GPL-3.0-or-later
// The pacing every back end shares: when a loop may sleep (only after polls in a row that find
// nothing new, never while the frame changes, input comes or the game writes to the FM chip),
// how long it sleeps, and where the game's pointer goes when the hand cannot be moved.
#include "platform/pacing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/machine.hpp"
#include "platform/platform.hpp"

namespace {

using platform::backend::Call;

// A back end whose clock stands still except in its sleeps, which it keeps a list of.
class FakeBackEnd final : public platform::PacedBackEnd {
public:
    double Now() override { return now; }
    void Pump() override { ++pumps; }
    void Present() override { ++presents; }
    void Wait(double seconds) override {
        waits.push_back(seconds);
        now += seconds;
        if (onWait) {
            onWait();
        }
    }
    double now = 43200.01;
    std::function<void()> onWait;  // what comes in while the loop sleeps
    int pumps = 0, presents = 0;
    std::vector<double> waits;
};

class PacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetMachine();
        pacing.Start(backEnd, platform::PacingRules{});
    }
    // Polls until the pacing sleeps; how many it took (0: not within 100).
    int PollsUntilSleep(Call call, void (*eachTime)() = nullptr) {
        const std::size_t before = backEnd.waits.size();
        for (int n = 1; n <= 100; ++n) {
            if (eachTime != nullptr) {
                eachTime();
            }
            pacing.OnCall(call);
            if (backEnd.waits.size() > before) {
                return n;
            }
        }
        return 0;
    }
    FakeBackEnd backEnd;
    platform::Pacing pacing;
};

// Out of sight the game's clock stands still and the game's next call sleeps, a second at a
// time, until the game is seen again; then the clock goes on from where it stood, and the
// frame is shown again.
TEST_F(PacingTest, OutOfSightTheClockStandsStillAndTheLoopSleepsUntilSeen) {
    pacing.OnCall(Call::Clock);
    const double before = pacing.GameSeconds();
    pacing.OutOfSight(true);
    EXPECT_TRUE(pacing.Hidden());
    backEnd.now += 3;
    EXPECT_EQ(pacing.GameSeconds(), before) << "the clock stands still";
    backEnd.onWait = [&] {
        if (backEnd.now - before >= 20) {
            pacing.OutOfSight(false);
        }
    };
    const int presents = backEnd.presents;
    pacing.OnCall(Call::MouseRead);
    EXPECT_FALSE(pacing.Hidden());
    EXPECT_EQ(backEnd.waits.size(), 17u) << "a second at a time, from 3 s to 20 s";
    EXPECT_NEAR(pacing.GameSeconds(), before, 1e-9) << "nothing of the 20 s out of sight";
    backEnd.now += 0.5;
    EXPECT_NEAR(pacing.GameSeconds(), before + 0.5, 1e-9) << "and on from there";
    backEnd.onWait = nullptr;
    PollsUntilSleep(Call::MouseRead);
    EXPECT_GT(backEnd.presents, presents) << "the frame is shown again";
}

TEST_F(PacingTest, SleepsToTheNextTickAfterPollsThatFindNothingNew) {
    // The first poll sees the frame for the first time; then eight find nothing new.
    EXPECT_EQ(PollsUntilSleep(Call::MouseRead), platform::kIdleCalls + 1);
    EXPECT_EQ(backEnd.presents, 1) << "the frame is shown before the sleep";
    const double tick = platform::kTickSeconds;
    EXPECT_NEAR(backEnd.now, (std::floor(43200.01 / tick) + 1) * tick, 1e-9);
    // And again: the count starts over after each sleep, and the new tick is news too; the
    // sleep lasts a whole tick now.
    EXPECT_EQ(PollsUntilSleep(Call::Key), platform::kIdleCalls + 1);
    EXPECT_NEAR(backEnd.waits.back(), tick, 1e-9);
    EXPECT_EQ(backEnd.presents, 1) << "nothing new to show";
}

TEST_F(PacingTest, NeverSleepsWhileTheGameWorksOrInputComes) {
    struct Case {
        const char* what;
        void (*eachTime)();
    };
    static platform::Pacing* current = nullptr;
    current = &pacing;
    const Case cases[] = {
        {"a drawing", [] { platform::FrameTouched(); }},
        {"a palette write", [] { platform::DacData(7); }},
        {"an FM write", [] { current->Worked(); }},
        {"a key", [] { current->InputArrived(); }},
        {"the hand", [] { current->HandAt(100, 50); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PollsUntilSleep(Call::Clock, c.eachTime), 0);
    }
}

// A song keys a note off in one step and starts the next one a few steps (clock reads) later
// in the same tick: after a write the loop sleeps only once as many clock reads as polls have
// found nothing new, and only in the write's own tick.
TEST_F(PacingTest, AfterAnFmWriteTheLoopSleepsOnlyAfterIdleClockReads) {
    pacing.Worked();
    pacing.OnCall(Call::Clock);
    for (int n = 0; n < 3 * platform::kIdleCalls - 3; ++n) {
        pacing.OnCall(n % 3 == 0 ? Call::Clock : Call::MouseRead);
    }
    EXPECT_EQ(backEnd.waits.size(), 0u) << "seven idle clock reads among twenty-one polls";
    pacing.OnCall(Call::Clock);
    EXPECT_EQ(backEnd.waits.size(), 1u);
    // A loop that reads no clock after a write sleeps once the tick is over.
    pacing.Worked();
    EXPECT_EQ(PollsUntilSleep(Call::MouseRead), 0);
    backEnd.now += platform::kTickSeconds;
    EXPECT_EQ(PollsUntilSleep(Call::MouseRead), platform::kIdleCalls + 1);
}

TEST_F(PacingTest, ALoopThatOnlyReadsTheClockSleepsOnlyAMoment) {
    EXPECT_EQ(PollsUntilSleep(Call::Clock), platform::kIdleCalls + 1);
    EXPECT_DOUBLE_EQ(backEnd.waits.back(), 0.001);
    for (int n = 1; n < platform::kIdleCalls; ++n) {
        pacing.OnCall(Call::Clock);
    }
    pacing.OnCall(Call::MouseRead);
    ASSERT_EQ(backEnd.waits.size(), 2u);
    EXPECT_GT(backEnd.waits.back(), 0.001) << "a mouse read among the idle polls waits for input";
}

TEST_F(PacingTest, TheRunnersDefaultNeverSleeps) {
    platform::PacingRules rules;
    rules.sleeps = false;
    pacing.Start(backEnd, rules);
    EXPECT_EQ(PollsUntilSleep(Call::MouseRead), 0);
}

TEST_F(PacingTest, ABusyScreenIsShownSixtyTimesASecond) {
    for (int n = 0; n < 100; ++n) {
        platform::FrameTouched();
        pacing.OnCall(Call::Clock);
        backEnd.now += 0.001;
    }
    EXPECT_GE(backEnd.presents, 6);
    EXPECT_LE(backEnd.presents, 7);
    EXPECT_TRUE(backEnd.waits.empty());
}

// Where the hand cannot be moved, a piece taken (left button held) keeps its distance from the
// hand from the game's warp until the button comes up; without a held button, or where the hand
// follows the warp, the pointer goes back under the hand at its next motion.
TEST_F(PacingTest, AWarpTheHandCannotFollowKeepsItsDistanceWhileTheButtonIsHeld) {
    platform::MouseDriver& m = platform::TheMachine().mouse;
    auto warp = [&](int x, int y, bool handFollows) {
        m.x = static_cast<int16_t>(x), m.y = static_cast<int16_t>(y);
        pacing.PointerSet(handFollows);
    };
    pacing.HandAt(260, 110);
    pacing.HandPress(1);
    warp(292, 125, false);  // the game puts the pointer at the piece's corner
    pacing.HandAt(262, 111);
    EXPECT_EQ(m.x, 294);
    EXPECT_EQ(m.y, 126);
    warp(300, 100, false);  // a second warp measures the distance anew
    pacing.HandAt(263, 111);
    EXPECT_EQ(m.x, 301);
    EXPECT_EQ(m.y, 100);
    pacing.HandRelease(1);
    EXPECT_EQ(m.x, 301) << "the piece goes down where the game had the pointer";
    pacing.HandAt(264, 112);
    EXPECT_EQ(m.x, 264);
    EXPECT_EQ(m.y, 112);

    warp(400, 50, false);  // no button held: no distance kept
    pacing.HandAt(265, 112);
    EXPECT_EQ(m.x, 265);
    pacing.HandPress(1);
    warp(400, 50, true);  // the hand was moved there too
    pacing.HandAt(401, 51);
    EXPECT_EQ(m.x, 401);
    EXPECT_EQ(m.y, 51);
}

}  // namespace
