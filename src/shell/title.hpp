// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen and its main menu.
#pragma once

#include <array>
#include <cstdint>

namespace shell {

/// The title art, loaded each time the title screen is drawn.
struct TitleArt {
    std::array<uint8_t, 8436 * 2> TitlePicture{};
    std::array<uint8_t, 843 * 2> TitleTile{};
    std::array<uint8_t, 1374 * 2> DialogTile{};
};
extern TitleArt titleArt;

void DrawTitleScreen();

}  // namespace shell

namespace shell {

/// The title picture and tile are let go when a menu choice is taken.
void DiscardTitleArt();

}  // namespace shell
