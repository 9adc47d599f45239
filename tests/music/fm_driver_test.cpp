// SPDX-License-Identifier: GPL-3.0-or-later
// The FM driver: the chip reset, instruments on the right operators, key-off of the song's
// channels only.
#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "music_test_support.hpp"
#include "support/test_machine.hpp"

namespace {

using music_testing::TakeWrites;
using music_testing::Writes;

class FmDriverTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        platform::headless::RecordOplWrites(true);
    }
};

TEST_F(FmDriverTest, ResetWritesZeroToRegistersOneTo245InOrder) {
    music::ResetFmChip();
    Writes expected;
    for (int reg = 1; reg <= 245; ++reg) {
        expected.emplace_back(reg, 0);
    }
    EXPECT_EQ(TakeWrites(), expected);
}

TEST_F(FmDriverTest, InstrumentGoesToTheChannelsTwoOperatorsModulatorFirst) {
    // Each channel's modulator slot on the chip; its carrier is 3 further on.
    struct Case {
        int channel;
        int modulator;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 8}, {5, 9}, {6, 10}, {7, 16}, {8, 17}, {9, 18}};
    // Words 0..3 are the carrier's, 4..7 the modulator's; high bytes never reach the chip.
    music::state.Instrument = {0x0141, 0x12, 0x23, 0x34, 0x7F45, 0x56, 0x67, -0x7F88};
    for (const Case& c : cases) {
        music::SetChannelInstrument(c.channel);
        const int m = c.modulator;
        const Writes expected = {{0x20 + m, 0x45}, {0x23 + m, 0x41}, {0x40 + m, 0x56},
                                 {0x43 + m, 0x12}, {0x60 + m, 0x67}, {0x63 + m, 0x23},
                                 {0x80 + m, 0x78}, {0x83 + m, 0x34}};
        EXPECT_EQ(TakeWrites(), expected) << "channel " << c.channel;
    }
}

TEST_F(FmDriverTest, KeyOffTouchesOnlyTheLoadedSongsChannels) {
    music::state.ChannelCount = 5;
    music::KeyOffChannels();
    EXPECT_EQ(TakeWrites(), (Writes{{0xB0, 0}, {0xB1, 0}, {0xB2, 0}, {0xB3, 0}, {0xB4, 0}}));
    music::state.ChannelCount = 0;
    music::KeyOffChannels();
    EXPECT_TRUE(TakeWrites().empty());
}

TEST_F(FmDriverTest, OnlyLowBytesReachTheChip) {
    music::OplWrite(0x1A0, 0x1FF);
    EXPECT_EQ(TakeWrites(), (Writes{{0xA0, 0xFF}}));
}

}  // namespace
