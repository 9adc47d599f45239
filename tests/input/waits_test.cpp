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

TEST_F(WaitsTest, ClickWaitEndsAtOnceOnAHeldButton) {
    platform::HandButtons(1);
    const double start = platform::headless::Now();
    input::WaitForClick();
    EXPECT_LT(platform::headless::Now() - start, 0.001);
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
    EXPECT_GT(endedAt - 43200, 1.0);
    EXPECT_LT(endedAt - 43200, 1.01);
}

}  // namespace
