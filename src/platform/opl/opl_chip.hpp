// SPDX-License-Identifier: GPL-3.0-or-later
// The YM3812 FM chip as the back ends hear it: register writes in, samples out.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class OplChip {
public:
    /// The chip's own output rate.
    static constexpr int kSampleRate = 49716;

    OplChip();
    ~OplChip();
    OplChip(const OplChip&) = delete;
    OplChip& operator=(const OplChip&) = delete;

    void Reset();
    void Write(int reg, int value);
    /// Mono 16-bit samples at kSampleRate.
    void Generate(int16_t* samples, int count);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
