// SPDX-License-Identifier: GPL-3.0-or-later
// The sum the FM chip reads inside libadplug's core is the one the core itself outputs: equal
// to its 16-bit output wherever that does not clip, and beyond it where it does. A libadplug
// whose chip is laid out otherwise than its header says fails here, not in the music.
#include "platform/opl/nuked_mix.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kRate = 49716;

// Every channel on a sustained two-operator tone at the given carrier level (0 loudest).
void AllChannels(opl3_chip& chip, int channels, int carrierLevel) {
    for (int ch = 0; ch < channels; ++ch) {
        const int m = ch + (ch > 2 ? 5 : 0) + (ch > 5 ? 5 : 0);
        const auto write = [&chip](int reg, int value) {
            OPL3_WriteReg(&chip, static_cast<Bit16u>(reg), static_cast<Bit8u>(value));
        };
        write(0x20 + m, 0x21);
        write(0x23 + m, 0x21);
        write(0x40 + m, carrierLevel);
        write(0x43 + m, carrierLevel);
        write(0x60 + m, 0xF0);
        write(0x63 + m, 0xF0);
        write(0x80 + m, 0x0F);
        write(0x83 + m, 0x0F);
        write(0xC0 + ch, 0x01);  // additive: both operators heard
        write(0xA0 + ch, 0x41 + 7 * ch);
        write(0xB0 + ch, 0x32);
    }
}

TEST(NukedMix, TheSumReadIsTheOneTheLibraryClipsToItsOutput) {
    struct Case {
        int channels, level;
        bool clips;
    } cases[] = {{1, 0x10, false}, {9, 0x00, true}};
    for (const Case& c : cases) {
        opl3_chip chip;
        OPL3_Reset(&chip, kRate);
        AllChannels(chip, c.channels, c.level);
        int32_t loudest = 0;
        int mismatches = 0;
        for (int i = 0; i < kRate / 4; ++i) {
            Bit16s frame[2];
            OPL3_Generate(&chip, frame);
            const int32_t mix = platform::UnclippedMix(chip);
            mismatches += frame[0] != std::clamp(mix, int32_t{-32768}, int32_t{32767});
            loudest = std::max(loudest, std::abs(mix));
        }
        EXPECT_EQ(mismatches, 0) << c.channels << " channels: the sum read is not the library's";
        EXPECT_GT(loudest, 1000) << c.channels << " channels: no sound read at all";
        EXPECT_EQ(loudest > 32767, c.clips) << c.channels << " channels, loudest " << loudest;
    }
}

}  // namespace
