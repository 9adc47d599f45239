// SPDX-License-Identifier: GPL-3.0-or-later
// Which way up a photograph is meant to be seen: the orientation a camera records in the
// photograph's EXIF data, and the image turned upright by it.
#pragma once

#include <cstdint>
#include <span>

#include "picture_io.hpp"

namespace pictures {

/// The orientation 1..8 recorded in EXIF data (its TIFF bytes, from the "II" or "MM"), the way
/// the image is stored against the way it is seen: 1 upright, 2 mirrored, 3 turned half round, 4
/// mirrored upside down, 5 mirrored and turned a quarter anticlockwise, 6 turned a quarter
/// anticlockwise, 7 mirrored and turned a quarter clockwise, 8 turned a quarter clockwise. 1 when
/// the data records none, or is damaged, or records a value outside 1..8. Never reads outside the
/// bytes.
int ExifOrientation(std::span<const uint8_t> tiff);

/// The image as it is meant to be seen, when it was stored with the given orientation: 5 to 8
/// swap its width and height. Any other value than 2 to 8 leaves it as it is.
void TurnUpright(RgbaImage& image, int orientation);

}  // namespace pictures
