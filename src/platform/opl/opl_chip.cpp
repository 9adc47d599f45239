// SPDX-License-Identifier: GPL-3.0-or-later
// The FM chip: Nuked OPL3 (from libadplug) in its OPL2 mode, run at the chip's own rate, with
// the YM3812's wave-select gate in front of it and the nine channels mixed with headroom.
#include "platform/opl/opl_chip.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/opl/nuked_mix.hpp"

namespace platform {
namespace {

constexpr int kWaveEnableRegister = 0x01;
constexpr int kWaveEnableBit = 0x20;
constexpr int kWaveFirst = 0xE0;
constexpr int kWaveLast = 0xF5;

// Nine channels of two operators at full level reach 9 x 2 x 4084 in the chip's mix; 7/16 of
// that still fits 16 bits, so nothing the game can write clips.
constexpr int32_t kGainNumerator = 7;
constexpr int kGainShift = 4;

}  // namespace

struct OplChip::Impl {
    opl3_chip chip;
    bool waveSelectEnabled = false;
};

OplChip::OplChip() : impl_(std::make_unique<Impl>()) { Reset(); }
OplChip::~OplChip() = default;

void OplChip::Reset() {
    OPL3_Reset(&impl_->chip, kSampleRate);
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
                OPL3_WriteReg(&s.chip, static_cast<Bit16u>(r), 0);
            }
        }
    }
    if (reg >= kWaveFirst && reg <= kWaveLast && !s.waveSelectEnabled) {
        return;
    }
    OPL3_WriteReg(&s.chip, static_cast<Bit16u>(reg), static_cast<Bit8u>(value));
}

void OplChip::Generate(int16_t* samples, int count) {
    opl3_chip& chip = impl_->chip;
    Bit16s frame[2];
    for (int i = 0; i < count; ++i) {
        OPL3_Generate(&chip, frame);
        // The core clips its 16-bit output; its own 32-bit sum of the channels does not.
        // In OPL2 mode both sides carry every channel, so one side is the chip's mono output.
        const int32_t mix = (UnclippedMix(chip) * kGainNumerator) >> kGainShift;
        samples[i] = static_cast<int16_t>(std::clamp(mix, int32_t{-32768}, int32_t{32767}));
    }
}

}  // namespace platform

namespace platform {
namespace {

// Beyond this the audio clock is put right at once (start, or after a stall); within it the
// clock is pulled towards the game's a little every block, so the sound device's clock and
// the computer's may differ without the music drifting or the latency growing.
constexpr double kResyncSeconds = 0.100;
constexpr double kSlewFraction = 0.01;

}  // namespace

TimedOpl::TimedOpl(double latencySeconds) : latency_(latencySeconds) { pending_.reserve(4096); }

void TimedOpl::Push(int reg, int value, double seconds) {
    pending_.push_back({seconds, static_cast<uint8_t>(reg), static_cast<uint8_t>(value)});
}

void TimedOpl::Render(int16_t* samples, int count, double now) {
    const double target = now - latency_;
    const double error = target - audioTime_;
    if (!running_ || std::fabs(error) > kResyncSeconds) {
        audioTime_ = target;
        running_ = true;
    } else {
        audioTime_ += error * kSlewFraction;
    }
    const double rate = OplChip::kSampleRate;
    std::size_t e = 0;
    int i = 0;
    while (i < count) {
        // Writes due by this sample (late ones too) go to the chip now, in the game's order.
        while (e < pending_.size() && pending_[e].seconds <= audioTime_ + i / rate) {
            chip_.Write(pending_[e].reg, pending_[e].value);
            stillSamples_ = 0;
            ++e;
        }
        int next = count;
        if (e < pending_.size()) {
            const double at = std::ceil((pending_[e].seconds - audioTime_) * rate);
            next = static_cast<int>(std::min<double>(count, std::max<double>(i + 1, at)));
        }
        // A chip whose output has not moved for a second with no write since stays as it is
        // (silence, or the level a note left when the chip was cleared under it): nothing
        // changes without a write, so its samples need not be worked out.
        if (stillSamples_ >= OplChip::kSampleRate) {
            std::fill(samples + i, samples + next, stillValue_);
        } else {
            chip_.Generate(samples + i, next - i);
            for (int k = i; k < next; ++k) {
                stillSamples_ = samples[k] == stillValue_ ? stillSamples_ + 1 : 0;
                stillValue_ = samples[k];
            }
        }
        i = next;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(e));
    audioTime_ += count / rate;
}

}  // namespace platform
