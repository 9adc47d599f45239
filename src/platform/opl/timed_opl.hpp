// SPDX-License-Identifier: GPL-3.0-or-later
// The FM chip played in time: the game's register writes, stamped with its clock, each at its
// own sample a fixed latency later.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/opl/opl_chip.hpp"

namespace platform {

/// The chip driven by register writes stamped with the game's fine time of day: each write
/// is played at its own sample, a fixed latency after the game made it, so notes start
/// evenly however unevenly the game reached them, on a device whose clock is a little off,
/// and after a stalled block. Used from one thread (the audio thread).
class TimedOpl {
public:
    explicit TimedOpl(double latencySeconds);

    /// A write the game made at this time; writes come in the game's order.
    void Push(int reg, int value, double seconds);
    /// The next `count` samples; `now` is the game's clock as this block is asked for.
    void Render(int16_t* samples, int count, double now);

    /// Game time of the next sample (valid once the first block is rendered).
    double AudioTime() const { return audioTime_; }

private:
    struct Write {
        double seconds;
        uint8_t reg;
        uint8_t value;
    };
    OplChip chip_;
    std::vector<Write> pending_;
    double latency_;
    double audioTime_ = 0;      // game time of the next sample
    double sampleSeconds_ = 0;  // game time a sample lasts on this device
    // How uncertain the filter is of those two: their variances and covariance.
    double timeVariance_ = 0, covariance_ = 0, rateVariance_ = 0;
    double lag_ = 0;  // what a stall left the audio clock behind, still to make up
    bool running_ = false;
    long stillSamples_ = 0;  // samples in a row of the same value, since the last write
    int16_t stillValue_ = 0;
};

}  // namespace platform
