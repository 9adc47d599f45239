// SPDX-License-Identifier: GPL-3.0-or-later
// Number conversions the game uses everywhere: rounding halves to even, 16-bit wrap-around.
#pragma once

#include <cmath>
#include <cstdint>

namespace common {

/// A single-precision real to the nearest integer, halves to the even neighbour (2.5 -> 2).
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }

/// The value as a 16-bit signed integer keeps it (two's complement wrap).
inline int16_t Wrap16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

}  // namespace common
