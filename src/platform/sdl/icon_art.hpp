// SPDX-License-Identifier: GPL-3.0-or-later
// The game's icon, of our own drawing: a golden jigsaw piece with two knobs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// The icon at size x size pixels, 0xAARRGGBB, row by row.
std::vector<uint32_t> IconPixels(int size);

/// The same icon as a scalable SVG drawing.
std::string IconSvg();

}  // namespace platform
