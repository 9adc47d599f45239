// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files of the frame: indexed with the DAC's palette, or true colour at any size.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// The 320 x 200 frame as an indexed PNG whose palette is the DAC's (6-bit values widened).
bool WriteIndexedPng(const std::string& fileName, const uint8_t (*frame)[320],
                     const uint8_t (*dac)[3]);
/// Rows of 0xAARRGGBB pixels as a true-colour PNG, with its alpha channel when asked.
bool WriteRgbPng(const std::string& fileName, const uint32_t* pixels, int width, int height,
                 bool withAlpha = false);

/// A 6-bit DAC component as 8 bits: (v << 2) | (v >> 4).
inline uint8_t Widen(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

}  // namespace platform
