// SPDX-License-Identifier: GPL-3.0-or-later
// The choose-a-puzzle and choose-size screens.
#pragma once

#include "input/hot_spot.hpp"

namespace selection {

/// The picture chooser's buttons: Back, OK, Next.
inline constexpr input::Button kPictureButtons[3] = {
    {{24, 20, 69, 37, input::kPictureBack}, "Back", 35, 32},
    {{87, 20, 118, 37, input::kPictureOk}, "OK", 99, 32},
    {{133, 20, 179, 37, input::kPictureNext}, "Next", 146, 32},
};

/// The size chooser's four sizes (the game writes a capital O where a zero would stand), then
/// DONE.
inline constexpr input::Button kSizeButtons[5] = {
    {{45, 49, 284, 78, input::kSizeChoice}, "Small       5O Pieces", 74, 63},
    {{45, 79, 284, 109, input::kSizeChoice + 1}, "Medium     15O Pieces", 74, 93},
    {{45, 110, 284, 140, input::kSizeChoice + 2}, "Large      2OO Pieces", 74, 123},
    {{45, 141, 284, 170, input::kSizeChoice + 3}, "Huge       45O Pieces", 74, 153},
    {{119, 175, 188, 198, input::kDone}, "DONE", 123, 179},
};

void ChoosePicture();
void ChooseSize();
void DrawBestTimesPanel();

// The choosers' hot-spot actions.
/// Back and Next: the picture delta steps away comes up with its best times.
void StepPicture(int delta);
/// OK: the picture on show is taken.
void TakePicture();
/// A size: its frame in colour 55, the others' in 0.
void SelectSize(int sizeIndex);

}  // namespace selection
