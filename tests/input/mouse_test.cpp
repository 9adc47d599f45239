// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse gateway on the headless driver: buttons, positions, ranges, the pointer's
// visibility counter, detection, and the keyboard queue.
#include "input/mouse.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "support/test_machine.hpp"

namespace {

using namespace input;

class MouseTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_EQ(MouseDetect(), -1);
    }
};

TEST_F(MouseTest, ButtonsBecomeTruthValues) {
    struct Case {
        int bits;
        int16_t left, right;
    } cases[] = {{0, 0, 0}, {1, -1, 0}, {2, 0, -1}, {3, -1, -1}};
    for (const Case& c : cases) {
        platform::HandButtons(c.bits);
        const MouseReading r = MouseRead();
        EXPECT_EQ(r.left, c.left) << c.bits;
        EXPECT_EQ(r.right, c.right) << c.bits;
    }
}

TEST_F(MouseTest, PointerIsHalfTheDriverXRoundedHalfToEven) {
    struct Case {
        int driverX;
        int16_t pointerX;
    } cases[] = {{5, 2}, {7, 4}, {6, 3}, {0, 0}, {639, 320}, {1, 0}, {3, 2}};
    for (const Case& c : cases) {
        platform::HandMoveTo(c.driverX, 77);
        UpdatePointer(MouseRead());
        EXPECT_EQ(state.PointerX, c.pointerX) << c.driverX;
        EXPECT_EQ(state.PointerY, 77);
    }
}

TEST_F(MouseTest, RangesClampThePointer) {
    SetMouseRange(0, 0, 636, 198);
    platform::HandMoveTo(639, 199);
    UpdatePointer(MouseRead());
    EXPECT_EQ(state.PointerX, 318);
    EXPECT_EQ(state.PointerY, 198);
    // A drag range: the pointer is pulled inside at once and stays there.
    SetMouseRange(19, 42, 558, 162);
    MouseReading r = MouseRead();
    EXPECT_EQ(r.x, 558);
    EXPECT_EQ(r.y, 162);
    platform::HandMoveTo(0, 0);
    r = MouseRead();
    EXPECT_EQ(r.x, 19);
    EXPECT_EQ(r.y, 42);
    SetMousePos(524, 45);
    r = MouseRead();
    EXPECT_EQ(r.x, 524);
    EXPECT_EQ(r.y, 45);
    SetMousePos(1000, -5);
    r = MouseRead();
    EXPECT_EQ(r.x, 558);
    EXPECT_EQ(r.y, 42);
}

TEST_F(MouseTest, VisibilityNestsAndNeverRisesAboveZero) {
    // After the reset the pointer is hidden at -1.
    EXPECT_FALSE(platform::PointerVisible());
    MouseCommand(1);
    EXPECT_TRUE(platform::PointerVisible());
    MouseCommand(2);
    MouseCommand(2);
    MouseCommand(1);
    EXPECT_FALSE(platform::PointerVisible());  // hide, hide, show: still hidden
    MouseCommand(1);
    MouseCommand(1);
    MouseCommand(1);
    EXPECT_TRUE(platform::PointerVisible());
    MouseCommand(2);
    EXPECT_FALSE(platform::PointerVisible());  // the counter stopped at 0
}

TEST_F(MouseTest, ResetHidesCentresAndFreesTheRanges) {
    MouseCommand(1);
    SetMouseRange(19, 42, 100, 50);
    EXPECT_EQ(MouseDetect(), -1);
    EXPECT_FALSE(platform::PointerVisible());
    const MouseReading r = MouseRead();
    EXPECT_EQ(r.x, 320);
    EXPECT_EQ(r.y, 100);
    platform::HandMoveTo(639, 199);
    EXPECT_EQ(MouseRead().x, 639);
}

TEST(NoMouse, DetectReturnsZeroAndChangesNothing) {
    platform::headless::Options options;
    options.noMouse = true;
    testing_support::ResetEverything(options);
    const auto before = platform::TheMachine().mouse;
    EXPECT_EQ(MouseDetect(), 0);
    EXPECT_EQ(platform::TheMachine().mouse.shown, before.shown);
    EXPECT_EQ(platform::TheMachine().mouse.x, before.x);
}

TEST_F(MouseTest, KeysComeOldestFirstFromABoundedQueue) {
    EXPECT_EQ(ReadKey(), "");
    for (int i = 0; i < 20; ++i) {
        platform::PushKey(std::string(1, static_cast<char>('a' + i)));
    }
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(ReadKey(), std::string(1, static_cast<char>('a' + i)));
    }
    EXPECT_EQ(ReadKey(), "");  // the five keys past a full buffer were lost, as on the PC
    platform::PushKey(std::string("\0K", 2));
    const std::string left = ReadKey();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], '\0');
    EXPECT_EQ(left[1], kScanLeft);
}

}  // namespace

namespace {

TEST_F(MouseTest, AClickQuickerThanTheLoopIsStillSeenOnce) {
    platform::HandPress(1);
    platform::HandRelease(1);  // both before the game looked
    EXPECT_EQ(input::MouseRead().left, -1);
    EXPECT_EQ(input::MouseRead().left, 0);
    // A press held across readings is reported until its release.
    platform::HandPress(2);
    EXPECT_EQ(input::MouseRead().right, -1);
    EXPECT_EQ(input::MouseRead().right, -1);
    platform::HandRelease(2);
    EXPECT_EQ(input::MouseRead().right, 0);
}

}  // namespace
