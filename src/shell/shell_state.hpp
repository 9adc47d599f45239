// SPDX-License-Identifier: GPL-3.0-or-later
// What the game shell keeps: the title art.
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

/// As it is before the title screen is first drawn.
void ResetShell();

}  // namespace shell
