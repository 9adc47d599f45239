// SPDX-License-Identifier: GPL-3.0-or-later
// The card's output stage: a level the chip leaves frozen decays to silence, the loudest
// chord the chip can make stays below the ceiling, quiet sound passes untouched, and the
// volume and the fade at the end glide instead of stepping.
#include "platform/opl/output_stage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "chip_samples.hpp"
#include "platform/opl/opl_chip.hpp"

namespace {

using platform::OplChip;
using platform::OutputStage;

constexpr int kRate = OutputStage::kSampleRate;
static_assert(kRate == OplChip::kSampleRate);

using opl_testing::Modulator;
using opl_testing::Render;

// A held note on a channel with both operators at `level` (0 loudest), the given feedback
// and connection, a fast attack and release rate 0 as the reset leaves it.
void Tone(OplChip& chip, int ch, int level, int feedback, int connection, int fnumLow, int b0) {
    const int m = Modulator(ch);
    for (int op : {m, m + 3}) {
        chip.Write(0x20 + op, 0x21);
        chip.Write(0x40 + op, level);
        chip.Write(0x60 + op, 0xF0);
        chip.Write(0x80 + op, 0x00);
    }
    chip.Write(0xC0 + ch, feedback << 1 | connection);
    chip.Write(0xA0 + ch, fnumLow);
    chip.Write(0xB0 + ch, b0);
}

std::vector<float> Stage(OutputStage& stage, const std::vector<int16_t>& in) {
    std::vector<float> out(in.size());
    stage.Process(in.data(), out.data(), static_cast<int>(in.size()));
    return out;
}

double Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) {
        peak = std::max(peak, std::fabs(static_cast<double>(s[i])));
    }
    return peak;
}

double Decibels(double v) { return 20 * std::log10(v); }

TEST(OutputStageTest, AFrozenWaveformAfterTheResetDecaysToSilence) {
    // A note sounding when every register is written 0, as the farewell's reset does: the
    // chip's wave stops where it was and holds that level. Stopped near a crest here.
    OplChip chip;
    Tone(chip, 0, 0, 0, 0, 0x41, 0x32);
    Render(chip, kRate / 10);
    int16_t last = 0;
    while (std::abs(static_cast<int>(last)) < 1500) {  // of 1786 at most
        chip.Generate(&last, 1);
    }
    for (int reg = 1; reg <= 245; ++reg) {
        chip.Write(reg, 0);
    }
    const std::vector<int16_t> raw = Render(chip, 2 * kRate);
    ASSERT_GT(std::abs(static_cast<int>(raw.back())), 1000) << "the chip holds a level";
    EXPECT_EQ(raw[kRate / 10], raw.back()) << "and holds it still";

    OutputStage stage;
    const std::vector<float> out = Stage(stage, raw);
    EXPECT_GT(Peak(out, 0, kRate / 100), 0.03) << "the step to the frozen level comes out";
    EXPECT_LT(Decibels(Peak(out, kRate / 2)), -60.0) << "half a second after the reset";
}

TEST(OutputStageTest, NineChannelsAtFullLevelWithFeedbackStayBelowTheCeiling) {
    for (int connection : {0, 1}) {
        OplChip chip;
        for (int ch = 0; ch < 9; ++ch) {
            Tone(chip, ch, 0, 7, connection, 0x41, 0x32);  // all in phase: the worst case
        }
        OutputStage stage;
        const std::vector<int16_t> raw = Render(chip, kRate);
        const std::vector<float> out = Stage(stage, raw);
        EXPECT_LE(Peak(out), OutputStage::kCeiling) << "connection " << connection;
        EXPECT_GT(Peak(out), 0.8 * OutputStage::kCeiling) << "connection " << connection;
        for (float v : out) {
            ASSERT_LT(std::abs(OutputStage::ToPcm16(v)), 32767) << "connection " << connection;
        }
    }
}

TEST(OutputStageTest, QuietSoundPassesUnlimitedLoudSoundIsHeldDown) {
    // Below the ceiling the stage is linear: half the input gives exactly half the output.
    // Above it the limiter works, and doubling the input no longer doubles the output.
    OplChip chip;
    Tone(chip, 0, 12, 3, 0, 0x41, 0x32);
    Tone(chip, 1, 12, 3, 0, 0x81, 0x2D);
    const std::vector<int16_t> tone = Render(chip, kRate / 2);
    auto scaled = [&](int numerator, int denominator) {
        std::vector<int16_t> s(tone.size());
        for (std::size_t i = 0; i < tone.size(); ++i) {
            s[i] = static_cast<int16_t>(tone[i] * numerator / denominator);
        }
        return s;
    };
    const int peak = *std::max_element(tone.begin(), tone.end());
    const int full = 32000 / peak / 2;  // near full scale
    ASSERT_GE(full, 3);
    OutputStage a, b, c;
    const std::vector<float> quiet = Stage(a, scaled(2, 1));
    const std::vector<float> quieter = Stage(b, scaled(1, 1));
    const std::vector<float> loud = Stage(c, scaled(full, 1));
    ASSERT_LT(Peak(quiet), 0.5 * OutputStage::kCeiling);
    double worst = 0;
    for (std::size_t i = 0; i < quiet.size(); ++i) {
        worst = std::max(worst, std::fabs(quiet[i] - 2.0 * quieter[i]));
    }
    EXPECT_LT(worst, 1e-6);
    EXPECT_LE(Peak(loud), OutputStage::kCeiling);
    EXPECT_LT(Peak(loud), 0.9 * full * Peak(quiet));
    ASSERT_GT(full * Peak(quiet), OutputStage::kCeiling) << "the loud one needs the limiter";
    // The output follows the input a fixed delay later: the first sound comes out then.
    std::size_t first = 0;
    while (first < quiet.size() && quiet[first] == 0.0f) {
        ++first;
    }
    std::size_t firstIn = 0;
    while (firstIn < tone.size() && tone[firstIn] == 0) {
        ++firstIn;
    }
    EXPECT_EQ(first, firstIn + OutputStage::kDelay);
}

// The largest change from one sample to the next, over a stretch.
double LargestStep(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double step = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, s.size()); ++i) {
        step = std::max(step, std::fabs(static_cast<double>(s[i]) - s[i - 1]));
    }
    return step;
}

TEST(OutputStageTest, VolumeAndTheFadeAtTheEndGlide) {
    OplChip chip;
    Tone(chip, 0, 0, 0, 0, 0x41, 0x32);  // a loud sine near 440 Hz
    const std::vector<int16_t> tone = Render(chip, kRate);
    const std::size_t half = tone.size() / 2;
    const std::vector<int16_t> first(tone.begin(), tone.begin() + static_cast<long>(half));
    const std::vector<int16_t> second(tone.begin() + static_cast<long>(half), tone.end());
    const std::size_t tenMs = kRate / 100;

    for (int how : {0, 1}) {  // the volume to 0, the fade at the end
        OutputStage stage;
        std::vector<float> out = Stage(stage, first);
        const double before = LargestStep(out, half - tenMs, half);
        if (how == 0) {
            stage.SetVolume(0.0);
        } else {
            stage.FadeOut();
        }
        const std::vector<float> after = Stage(stage, second);
        out.insert(out.end(), after.begin(), after.end());
        // Silent within 20 ms (the look-ahead delay included), and exactly so after the fade.
        const std::size_t quietFrom = half + 2 * tenMs;
        EXPECT_LT(Decibels(Peak(out, quietFrom)), -60.0) << "how " << how;
        if (how == 1) {
            EXPECT_TRUE(stage.Silent());
            EXPECT_EQ(Peak(out, quietFrom), 0.0);
        }
        // No step on the way: the wave changes no faster than the tone itself does.
        EXPECT_LE(LargestStep(out, half, quietFrom), before * 1.01) << "how " << how;
        // And it did go down gradually: still sounding 3 ms after the change.
        EXPECT_GT(Peak(out, half + OutputStage::kDelay + tenMs / 4,
                       half + OutputStage::kDelay + tenMs / 3),
                  0.3 * Peak(out, half - tenMs, half))
            << "how " << how;
    }
}

}  // namespace
