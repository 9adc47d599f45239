// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the FM chip's tests: operator slots and the chip's next samples.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/opl/opl_chip.hpp"

namespace opl_testing {

/// The modulator's operator offset of chip channel ch (the carrier's is 3 more).
inline int Modulator(int ch) { return ch + (ch > 2 ? 5 : 0) + (ch > 5 ? 5 : 0); }

/// The chip's next `count` samples.
inline std::vector<int16_t> Render(platform::OplChip& chip, int count) {
    std::vector<int16_t> out(static_cast<std::size_t>(count));
    chip.Generate(out.data(), count);
    return out;
}

}  // namespace opl_testing
