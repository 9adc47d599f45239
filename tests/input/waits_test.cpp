// SPDX-License-Identifier: GPL-3.0-or-later
// The waits: the delay until the next clock tick, and the click-or-key wait.
#include <cmath>

#include "input/mouse.hpp"
#include "input/waits.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "support/test_machine.hpp"

namespace {

using platform::kTickSeconds;
using testing_support::RunUnderScript;

class WaitsTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        input::MouseDetect();
    }
};

TEST_F(WaitsTest, DelayLastsUntilTheNextTick) {
    struct Case {
        double phase;  // where in its tick the delay starts
    } cases[] = {{0.01}, {0.5}, {0.99}};
    for (const Case& c : cases) {
        const double tickStart = std::floor(50000 / kTickSeconds) * kTickSeconds;
        platform::headless::SetNow(tickStart + c.phase * kTickSeconds);
        const double start = platform::headless::Now();
        input::Delay(0.000001);
        const double waited = platform::headless::Now() - start;
        const double expected = (1 - c.phase) * kTickSeconds;
        EXPECT_NEAR(waited, expected, 0.0003) << "phase " << c.phase;
    }
}

// A button already down when the wait begins (the click that ended the page before) has to
// come up first; then a fresh press, or a key at any time, ends the wait.
TEST_F(WaitsTest, AButtonHeldWhenTheWaitBeginsMustComeUpFirst) {
    struct Case {
        const char* name;
        bool heldAtStart;
        const char* script;
        double endsAt;  // seconds into the script; -1: the wait outlasts it
    };
    const Case cases[] = {
        {"a press ends a wait begun with the button up", false, "wait 0.5\ndown left\nwait 1\n",
         0.5},
        {"held throughout: no end", true, "wait 2\n", -1},
        {"held, released, pressed again", true, "wait 0.5\nup left\nwait 0.5\ndown left\nwait 1\n",
         1.0},
        {"held, then a key", true, "wait 0.5\nkey a\nwait 1\n", 0.5},
        {"held, then a release and a press quicker than the wait's loop", true,
         "wait 0.5\nup left\nwait 0.5\nup left\ndown left\nup left\nwait 1\n", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ResetEverything();
        input::MouseDetect();
        platform::HandButtons(c.heldAtStart ? 1 : 0);
        double endedAt = -1;
        const int status = RunUnderScript(c.script, [&] {
            input::WaitForClick();
            endedAt = platform::headless::Now() - platform::headless::kNoon;
        });
        if (c.endsAt < 0) {
            EXPECT_EQ(status, 100);
        } else {
            EXPECT_EQ(status, -1);
            EXPECT_NEAR(endedAt, c.endsAt, 0.01);
        }
    }
}

TEST_F(WaitsTest, AKeyAlreadyQueuedEndsTheWaitAndIsUsedUp) {
    platform::PushKey("x");
    input::WaitForClick();
    EXPECT_EQ(input::ReadKey(), "");
}

TEST_F(WaitsTest, TheRightButtonDoesNotEndTheWait) {
    double endedAt = 0;
    const int status = RunUnderScript("down right\nwait 1\nup right\nkey q\nwait 1\n", [&] {
        input::WaitForClick();
        endedAt = platform::headless::Now();
    });
    EXPECT_EQ(status, -1);  // returned by itself, before the script ran out
    EXPECT_GT(endedAt - platform::headless::kNoon, 1.0);
    EXPECT_LT(endedAt - platform::headless::kNoon, 1.01);
}

}  // namespace
