// SPDX-License-Identifier: GPL-3.0-or-later
// The title palette's five menu-item colours, registers 251..255.
#pragma once

#include "picture_io.hpp"

namespace pictures {

/// "Begin game", "How to play", "Hall of fame", "What's new", "Get outta here": five bright
/// colours that stand apart from each other, from the dark background and from the
/// highlight (61, 61, 61).
inline constexpr Colour kMenuColours[5] = {
    {63, 52, 12},  // gold
    {24, 60, 28},  // green
    {26, 46, 63},  // sky blue
    {63, 34, 14},  // orange
    {60, 26, 44},  // rose
};

}  // namespace pictures
