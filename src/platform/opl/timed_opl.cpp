// SPDX-License-Identifier: GPL-3.0-or-later
// The FM chip played in time: each write of the game at its own sample, the audio clock kept
// on the game's by a Kalman filter.
#include "platform/opl/timed_opl.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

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
