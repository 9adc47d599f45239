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

namespace platform {
namespace {

// The audio clock follows the game's clock with a Kalman filter over two things: the game's
// time of the next sample and the game time one sample lasts on this device. Each block
// tells it the game's time of that block's start, give or take the unevenness with which
// blocks are asked for, so a device whose clock runs a few per cent fast or slow keeps every
// write at the game's time, the latency stays as it is, and the uneven moments are smoothed
// out: the filter trusts what it has learnt more with every block.
constexpr double kJitterSeconds = 0.002;     // unevenness of the moments blocks are asked for
constexpr double kStartRateFraction = 0.03;  // a device's clock is at most this far off
constexpr double kRateDriftFraction = 1e-6;  // how much its clock may wander a block
// A step of the game's clock against the audio clock larger than this is not unevenness
// but a stall (the audio thread held up, the device starved): the audio clock makes it up
// over the next blocks, at most this fraction faster or slower, so the writes of the stall
// keep their spacing instead of bursting out together.
constexpr double kStallSeconds = 0.010;
constexpr double kCatchUpFraction = 0.05;
// Beyond this (a suspended machine) the audio clock is put right at once.
constexpr double kResyncSeconds = 1.0;

constexpr double kNominalSampleSeconds = 1.0 / OplChip::kSampleRate;

}  // namespace

TimedOpl::TimedOpl(double latencySeconds) : latency_(latencySeconds) { pending_.reserve(4096); }

void TimedOpl::Push(int reg, int value, double seconds) {
    pending_.push_back({seconds, static_cast<uint8_t>(reg), static_cast<uint8_t>(value)});
}

void TimedOpl::Render(int16_t* samples, int count, double now) {
    const double target = now - latency_;
    double error = target - audioTime_;
    if (!running_ || std::fabs(error) > kResyncSeconds) {
        audioTime_ = target;
        lag_ = 0;
        error = 0;
        if (!running_) {
            sampleSeconds_ = kNominalSampleSeconds;
            const double rateSpread = kStartRateFraction * kNominalSampleSeconds;
            timeVariance_ = kJitterSeconds * kJitterSeconds;
            covariance_ = 0;
            rateVariance_ = rateSpread * rateSpread;
            running_ = true;
        }
    } else if (std::fabs(error - lag_) > kStallSeconds) {
        lag_ = error;
    }
    // What this block says of the clock, weighed against what the filter already knows.
    const double innovation = error - lag_;
    const double weight = timeVariance_ + kJitterSeconds * kJitterSeconds;
    const double timeGain = timeVariance_ / weight;
    const double rateGain = covariance_ / weight;
    audioTime_ += timeGain * innovation;
    sampleSeconds_ += rateGain * innovation;
    rateVariance_ -= rateGain * covariance_;
    covariance_ *= 1.0 - timeGain;
    timeVariance_ *= 1.0 - timeGain;

    double span = sampleSeconds_ * count;
    const double catchUp = std::clamp(lag_, -kCatchUpFraction * span, kCatchUpFraction * span);
    lag_ -= catchUp;
    span += catchUp;
    const double perSample = span / count;

    std::size_t e = 0;
    int i = 0;
    while (i < count) {
        // Writes due by this sample (late ones too) go to the chip now, in the game's order.
        while (e < pending_.size() && pending_[e].seconds <= audioTime_ + i * perSample) {
            chip_.Write(pending_[e].reg, pending_[e].value);
            stillSamples_ = 0;
            ++e;
        }
        int next = count;
        if (e < pending_.size()) {
            const double at = std::ceil((pending_[e].seconds - audioTime_) / perSample);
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
    audioTime_ += span;
    // What the filter knows of the next block's start: the rate's uncertainty spreads over
    // the block's samples, and the device's clock may have wandered a little.
    const double drift = kRateDriftFraction * kNominalSampleSeconds;
    timeVariance_ += 2.0 * count * covariance_ + static_cast<double>(count) * count * rateVariance_;
    covariance_ += count * rateVariance_;
    rateVariance_ += drift * drift;
}

}  // namespace platform
