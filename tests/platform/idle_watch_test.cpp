// SPDX-License-Identifier: GPL-3.0-or-later
// When a back end may wait: only after polls in a row that find nothing new, never while the
// frame changes or input comes, and a loop that only reads the clock is told apart.
#include "platform/idle_watch.hpp"

#include <gtest/gtest.h>

#include "platform/machine.hpp"
#include "platform/platform.hpp"

namespace {

using platform::backend::Call;

class IdleWatchTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ResetMachine(); }
    // Polls until the watch says the loop waits; how many it took (0: not within 100).
    int PollsUntilWaiting(Call call, bool& polledInput, bool drawEachTime = false) {
        for (int n = 1; n <= 100; ++n) {
            if (drawEachTime) {
                platform::FrameTouched();
            }
            if (watch.Waiting(call, false, polledInput)) {
                return n;
            }
        }
        return 0;
    }
    platform::IdleWatch watch;
};

TEST_F(IdleWatchTest, WaitsAfterPollsThatFindNothingNew) {
    bool polledInput = false;
    // The first poll sees the frame for the first time; then eight find nothing new.
    EXPECT_EQ(PollsUntilWaiting(Call::MouseRead, polledInput), platform::kIdleCalls + 1);
    EXPECT_TRUE(polledInput);
    // And again at once: the count starts over after each wait.
    EXPECT_EQ(PollsUntilWaiting(Call::Key, polledInput), platform::kIdleCalls);
}

TEST_F(IdleWatchTest, NeverWaitsWhileTheFrameChangesOrInputComes) {
    bool polledInput = false;
    EXPECT_EQ(PollsUntilWaiting(Call::MouseRead, polledInput, true), 0);
    for (int n = 0; n < 100; ++n) {
        EXPECT_FALSE(watch.Waiting(Call::Key, true, polledInput));
    }
}

TEST_F(IdleWatchTest, ALoopThatOnlyReadsTheClockIsToldApart) {
    bool polledInput = true;
    EXPECT_EQ(PollsUntilWaiting(Call::Clock, polledInput), platform::kIdleCalls + 1);
    EXPECT_FALSE(polledInput);
    for (int n = 1; n < platform::kIdleCalls; ++n) {
        ASSERT_FALSE(watch.Waiting(Call::Clock, false, polledInput));
    }
    EXPECT_TRUE(watch.Waiting(Call::MouseRead, false, polledInput));
    EXPECT_TRUE(polledInput) << "a mouse read among the idle polls makes it a wait for input";
}

}  // namespace
