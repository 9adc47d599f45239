// SPDX-License-Identifier: GPL-3.0-or-later
// The overview and how-to-play screens with the hands-on demonstration.
#pragma once

#include "puzzle/hotspots.hpp"

namespace shell {

/// The demonstration's spots: its puzzle box, then its Pieces frame.
inline constexpr puzzle::HotSpot kDemoBoxSpot = {158, 105, 225, 135, puzzle::kDemoTakePiece};
inline constexpr puzzle::HotSpot kDemoFrameSpot = {261, 108, 294, 141, puzzle::kDemoNext};

void HowToPlayScreens();

}  // namespace shell
