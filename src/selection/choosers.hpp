// SPDX-License-Identifier: GPL-3.0-or-later
// The choose-a-puzzle and choose-size screens.
#pragma once

#include "puzzle/hotspots.hpp"

namespace selection {

/// The picture chooser's buttons: Back, OK, Next.
inline constexpr puzzle::Button kPictureButtons[3] = {
    {{24, 20, 69, 37, puzzle::kPictureBack}, "Back", 35, 32},
    {{87, 20, 118, 37, puzzle::kPictureOk}, "OK", 99, 32},
    {{133, 20, 179, 37, puzzle::kPictureNext}, "Next", 146, 32},
};

/// The size chooser's four sizes (the game writes a capital O where a zero would stand), then
/// DONE.
inline constexpr puzzle::Button kSizeButtons[5] = {
    {{45, 49, 284, 78, puzzle::kSizeChoice}, "Small       5O Pieces", 74, 63},
    {{45, 79, 284, 109, puzzle::kSizeChoice + 1}, "Medium     15O Pieces", 74, 93},
    {{45, 110, 284, 140, puzzle::kSizeChoice + 2}, "Large      2OO Pieces", 74, 123},
    {{45, 141, 284, 170, puzzle::kSizeChoice + 3}, "Huge       45O Pieces", 74, 153},
    {{119, 175, 188, 198, puzzle::kDone}, "DONE", 123, 179},
};

void ChoosePicture();
void ChooseSize();
void DrawBestTimesPanel();

}  // namespace selection
