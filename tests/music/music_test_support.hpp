// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the music tests: the chip's writes as (register, value) pairs.
#pragma once

#include <utility>
#include <vector>

#include "platform/headless/headless.hpp"

namespace music_testing {

using Writes = std::vector<std::pair<int, int>>;

/// The writes recorded since the last call, which clears them.
inline Writes TakeWrites() {
    Writes out;
    for (const platform::headless::OplRecord& r : platform::headless::OplWrites()) {
        out.emplace_back(r.reg, r.value);
    }
    platform::headless::ClearOplWrites();
    return out;
}

}  // namespace music_testing
