// SPDX-License-Identifier: GPL-3.0-or-later
// Song files ("tsl2_1.vlj" .. "tsl2_5.vlj") and their loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace music {

/// The most the game reads of a song file: a header of nine channels and the largest event
/// array (32767 words) take some 66 000 bytes; a larger file is not a song and is refused.
inline constexpr std::size_t kSongFileBound = 131072;

/// Resets the chip and loads the song file. 1 loaded; -1 missing or under 2 bytes; -2 not a
/// song file; -3 a newer version.
[[nodiscard]] int16_t LoadSong(const std::string& fileName);
/// Loads a song from the bytes of a song file (the chip is not reset); results as LoadSong's.
[[nodiscard]] int16_t LoadSongBytes(std::span<const uint8_t> bytes);
/// Resets the chip and loads one of the five songs at random.
void StartRandomSong();

}  // namespace music
