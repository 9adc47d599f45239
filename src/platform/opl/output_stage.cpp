// SPDX-License-Identifier: GPL-3.0-or-later
// The output stage: high-pass, gain, the player's volume, limiter and the fade at the end.
// Only additions, multiplications and divisions of doubles, in a fixed order, so that any
// IEEE machine (a desktop, a browser's WebAssembly) makes the same samples from the same chip.
#include "platform/opl/output_stage.hpp"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The coupling capacitor: a one-pole high-pass at 5 Hz. A level the chip holds still falls
// to a thousandth in about 0.2 s; the lowest note of the songs (D2, 73 Hz) loses nothing.
constexpr double kHighPassHertz = 5.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kHighPassPole = 1.0 - 2.0 * kPi * kHighPassHertz / OutputStage::kSampleRate;
// Below this the filter's memory is taken as silence (and the processor is spared the slow
// arithmetic of numbers too small to matter).
constexpr double kFlush = 1e-12;

// The chip's mix leaves headroom for nine channels at full level; the songs use three to
// five, so the stage lifts them by 6.2 dB to a comfortable loudness, and the limiter
// takes care of the rare chord that would go past the ceiling.
constexpr double kGain = 2.05;

// The volume and the fade move by these steps a sample: the whole way in 10 ms.
constexpr int kVolumeRampSamples = OutputStage::kSampleRate / 100;  // 10 ms, whole samples
constexpr double kVolumeStep = 1.0 / kVolumeRampSamples;
constexpr double kFadeStep = 1.0 / OutputStage::kFadeSamples;

// After a loud moment the limiter lets the level back up with a time constant of 50 ms.
constexpr double kRelease = 1.0 / (0.050 * OutputStage::kSampleRate);
constexpr double kReleaseSnap = 1e-9;

}  // namespace

void OutputStage::Reset() { *this = OutputStage(); }

void OutputStage::SetVolume(double volume) { volumeTarget_ = std::clamp(volume, 0.0, 1.0); }

void OutputStage::FadeOut() { fading_ = true; }

int16_t OutputStage::ToPcm16(float sample) {
    const long v = std::lround(static_cast<double>(sample) * 32767.0);
    return static_cast<int16_t>(std::clamp(v, -32767L, 32767L));
}

// A look-ahead limiter that cannot overshoot. Each sample needs a gain (1, or the ceiling
// over its size); the gain applied to a sample is the average, over a window as long as the
// delay, of a gain that never exceeds the least need in the window before it. Every term of
// that average covers the sample on its way out, so the average is at most what it needs,
// and the gain glides down over the window instead of jumping.
double OutputStage::Limit(double x) {
    constexpr int kMask = kWindow - 1;
    const int slot = static_cast<int>(n_ & kMask);
    const double size = std::fabs(x);
    const double need = size > kCeiling ? kCeiling / size : 1.0;

    // The least need of the last kWindow samples: a queue of candidates whose needs rise
    // from front to back.
    while (minCount_ > 0) {
        const long back = minQueue_[static_cast<std::size_t>((minHead_ + minCount_ - 1) & kMask)];
        if (need_[static_cast<std::size_t>(back & kMask)] < need) {
            break;
        }
        --minCount_;
    }
    need_[static_cast<std::size_t>(slot)] = need;
    minQueue_[static_cast<std::size_t>((minHead_ + minCount_) & kMask)] = n_;
    ++minCount_;
    if (minQueue_[static_cast<std::size_t>(minHead_)] <= n_ - kWindow) {
        minHead_ = (minHead_ + 1) & kMask;
        --minCount_;
    }
    const double least =
        need_[static_cast<std::size_t>(minQueue_[static_cast<std::size_t>(minHead_)] & kMask)];

    released_ = std::min(least, released_ + (1.0 - released_) * kRelease);
    if (1.0 - released_ < kReleaseSnap) {
        released_ = 1.0;
    }
    releasedSum_ += released_ - releasedWindow_[static_cast<std::size_t>(slot)];
    releasedWindow_[static_cast<std::size_t>(slot)] = released_;
    // A window of nothing but full gain sums to exactly the window, whatever rounding the
    // running sum gathered while the limiter worked.
    unlimited_ = released_ == 1.0 ? unlimited_ + 1 : 0;
    if (unlimited_ >= kWindow) {
        releasedSum_ = kWindow;
    }
    const double gain = std::min(1.0, releasedSum_ / kWindow);

    const double out = delayed_[static_cast<std::size_t>((n_ + 1) & kMask)];  // kDelay ago
    delayed_[static_cast<std::size_t>(slot)] = x;
    ++n_;
    return out * gain;
}

void OutputStage::Process(const int16_t* chip, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = chip[i] / 32768.0;
        double y = x - hpIn_ + kHighPassPole * hpOut_;
        if (std::fabs(y) < kFlush) {
            y = 0;
        }
        hpIn_ = x;
        hpOut_ = y;

        if (volume_ < volumeTarget_) {
            volume_ = std::min(volumeTarget_, volume_ + kVolumeStep);
        } else if (volume_ > volumeTarget_) {
            volume_ = std::max(volumeTarget_, volume_ - kVolumeStep);
        }
        const double limited = Limit(y * kGain * volume_);

        if (fading_) {
            fadeLevel_ = std::max(0.0, fadeLevel_ - kFadeStep);
        } else if (fadeLevel_ < 1.0) {
            fadeLevel_ = std::min(1.0, fadeLevel_ + kFadeStep);
        }
        out[i] = static_cast<float>(limited * fadeLevel_);
    }
}

}  // namespace platform
