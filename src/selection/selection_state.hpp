// SPDX-License-Identifier: GPL-3.0-or-later
// What puzzle selection keeps: the chosen picture and size, and the art of the title files.
#pragma once

#include <array>
#include <cstdint>

namespace selection {

/// The picture and size of the puzzle being chosen or played (pictures and sizes 0..3).
struct SelectionState {
    int16_t CurrentPicture = 0;  // the picture on show; -1 once OK was clicked
    int16_t ChosenPicture = 0;   // the picture OK took
    int16_t SizeIndex = 0;
};
extern SelectionState state;

/// The title art, loaded from its picture files each time the title screen is drawn; the dialog
/// tile also backs the choosers, the dialogs and the hall of fame.
struct TitleArt {
    std::array<uint8_t, 8436 * 2> TitlePicture{};
    std::array<uint8_t, 843 * 2> TitleTile{};
    std::array<uint8_t, 1374 * 2> DialogTile{};
};
extern TitleArt titleArt;

/// Both as they are before the title screen is first drawn.
void ResetSelection();

}  // namespace selection
