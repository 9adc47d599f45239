// SPDX-License-Identifier: GPL-3.0-or-later
// The FM chip: Nuked OPL3 (from libadplug) in its OPL2 mode through the fast generate, run at
// the chip's own rate, with the YM3812's wave-select gate in front of it and the nine channels
// mixed with headroom.
#include "platform/opl/opl_chip.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/opl/fast_opl2.hpp"
#include "platform/opl/opl_registers.hpp"

namespace platform {
namespace {

constexpr int kWaveEnableRegister = opl::kWaveSelectEnable;
constexpr int kWaveEnableBit = opl::kWaveSelectEnableBit;
constexpr int kWaveFirst = opl::kWaveSelect;
constexpr int kWaveLast = opl::kLastRegister;

// Nine channels of two operators at full level reach 9 x 2 x 4084 in the chip's mix; 7/16 of
// that still fits 16 bits, so nothing the game can write clips.
constexpr int32_t kGainNumerator = 7;
constexpr int kGainShift = 4;

// Samples the chip's sums are made in at a time.
constexpr int kBlock = 1024;

}  // namespace

struct OplChip::Impl {
    FastOpl2 chip;
    bool waveSelectEnabled = false;
};

OplChip::OplChip() : impl_(std::make_unique<Impl>()) { Reset(); }
OplChip::~OplChip() = default;

void OplChip::Reset() {
    impl_->chip.Reset();
    impl_->waveSelectEnabled = false;
}

void OplChip::Write(int reg, int value) {
    reg &= 0xFF;
    value &= 0xFF;
    Impl& s = *impl_;
    // The YM3812 ignores wave-select writes while bit 5 of register 0x01 is clear, and clearing
    // that bit puts every operator back on the sine wave. The OPL3 core has no such gate.
    if (reg == kWaveEnableRegister) {
        s.waveSelectEnabled = (value & kWaveEnableBit) != 0;
        if (!s.waveSelectEnabled) {
            for (int r = kWaveFirst; r <= kWaveLast; ++r) {
                s.chip.Write(r, 0);
            }
        }
    }
    if (reg >= kWaveFirst && reg <= kWaveLast && !s.waveSelectEnabled) {
        return;
    }
    s.chip.Write(reg, value);
}

void OplChip::Generate(int16_t* samples, int count) {
    int32_t mix[kBlock];
    for (int done = 0; done < count; done += kBlock) {
        const int n = std::min(kBlock, count - done);
        // The chip's own 32-bit sum of the channels, which the core would clip to 16 bits.
        // In OPL2 mode both sides carry every channel, so one side is the chip's mono output.
        impl_->chip.Generate(mix, n);
        for (int i = 0; i < n; ++i) {
            const int32_t level = (mix[i] * kGainNumerator) >> kGainShift;
            samples[done + i] =
                static_cast<int16_t>(std::clamp(level, int32_t{-32768}, int32_t{32767}));
        }
    }
}

}  // namespace platform
