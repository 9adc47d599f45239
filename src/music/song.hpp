// SPDX-License-Identifier: GPL-3.0-or-later
// Song files ("tsl2_1.vlj" .. "tsl2_5.vlj") and their loader.
#pragma once

#include <cstdint>
#include <string>

namespace music {

/// 1 loaded; -1 missing or under 2 bytes; -2 not a song file; -3 a newer version.
int16_t LoadSong(const std::string& fileName);
/// Resets the chip and loads one of the five songs at random.
void StartRandomSong();

}  // namespace music
