// SPDX-License-Identifier: GPL-3.0-or-later
// The overview and how-to-play screens with the hands-on demonstration.
#pragma once

#include "input/hot_spot.hpp"

namespace shell {

/// The demonstration's spots: its puzzle box, then its Pieces frame.
inline constexpr input::HotSpot kDemoBoxSpot = {158, 105, 225, 135, input::kDemoTakePiece};
inline constexpr input::HotSpot kDemoFrameSpot = {261, 108, 294, 141, input::kDemoNext};

void HowToPlayScreens();
/// The demonstration's hot-spot action: a copy of its piece goes to its Pieces frame.
void TakeDemoPiece();

}  // namespace shell
