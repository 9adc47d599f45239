// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated chip as the game hears it: the YM3812's wave-select gate, the pitch of the
// note table, and a mix that does not clip with all nine channels at full level.
#include "platform/opl/opl_chip.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chip_samples.hpp"

namespace {

using platform::OplChip;

using opl_testing::Modulator;
using opl_testing::Render;

// A steady tone on a channel: modulator silent, carrier at the given level, sustained.
void SteadyTone(OplChip& chip, int ch, int carrierLevel, int connection, int fnumLow, int b0) {
    const int m = Modulator(ch);
    chip.Write(0x20 + m, 0x21);
    chip.Write(0x23 + m, 0x21);
    chip.Write(0x40 + m, connection ? carrierLevel : 0x3F);
    chip.Write(0x43 + m, carrierLevel);
    chip.Write(0x60 + m, 0xF0);
    chip.Write(0x63 + m, 0xF0);
    chip.Write(0x80 + m, 0x0F);
    chip.Write(0x83 + m, 0x0F);
    chip.Write(0xC0 + ch, connection);
    chip.Write(0xA0 + ch, fnumLow);
    chip.Write(0xB0 + ch, b0);
}

int Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

// Upward zero crossings a second.
double Frequency(const std::vector<int16_t>& s) {
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        crossings += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
    }
    return crossings * static_cast<double>(OplChip::kSampleRate) / static_cast<double>(s.size());
}

TEST(OplChipTest, WaveSelectIsIgnoredWhileTheEnableBitIsClear) {
    OplChip plain, gated, enabled;
    for (OplChip* chip : {&plain, &gated, &enabled}) {
        SteadyTone(*chip, 0, 0, 0, 0x41, 0x32);
    }
    gated.Write(0xE3, 1);  // the carrier to half-sine: no effect on the YM3812
    enabled.Write(0x01, 0x20);
    enabled.Write(0xE3, 1);
    const std::vector<int16_t> a = Render(plain, 5000);
    EXPECT_EQ(Render(gated, 5000), a);
    const std::vector<int16_t> e = Render(enabled, 5000);
    EXPECT_NE(e, a);
    // Half-sine: the wave never goes below zero by more than a trace.
    EXPECT_GT(*std::min_element(e.begin() + 1000, e.end()), -200);
}

TEST(OplChipTest, ClearingTheEnableBitBringsTheSineBack) {
    OplChip chip, reference;
    SteadyTone(chip, 0, 0, 0, 0x41, 0x32);
    SteadyTone(reference, 0, 0, 0, 0x41, 0x32);
    chip.Write(0x01, 0x20);
    chip.Write(0xE3, 2);
    chip.Write(0x01, 0x00);
    Render(chip, 100);
    Render(reference, 100);
    EXPECT_EQ(Render(chip, 5000), Render(reference, 5000));
}

TEST(OplChipTest, NoteCodeASoundsNear440HertzAtBlock4) {
    OplChip chip;
    SteadyTone(chip, 0, 0, 0, 0x41, 0x32);  // F-number 0x241, block 4
    Render(chip, 2000);
    const double hz = Frequency(Render(chip, OplChip::kSampleRate));
    // Published formula: 577 x 49716 / 2^16 = 437.7 Hz.
    EXPECT_NEAR(hz, 577.0 * 49716.0 / 65536.0, 1.5);
}

TEST(OplChipTest, NineChannelsAtFullLevelDoNotClip) {
    for (int connection : {0, 1}) {
        OplChip chip;
        for (int ch = 0; ch < 9; ++ch) {
            SteadyTone(chip, ch, 0, connection, 0x41, 0x32);  // all in phase: the worst case
        }
        Render(chip, 500);
        const int peak = Peak(Render(chip, 20000));
        EXPECT_LT(peak, 32767) << "connection " << connection;
        EXPECT_GT(peak, 12000) << "connection " << connection;
    }
}

TEST(OplChipTest, ResetChipIsSilent) {
    OplChip chip;
    SteadyTone(chip, 0, 0, 0, 0x41, 0x32);
    Render(chip, 1000);
    chip.Reset();
    EXPECT_EQ(Peak(Render(chip, 1000)), 0);
}

}  // namespace
