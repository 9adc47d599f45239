// SPDX-License-Identifier: GPL-3.0-or-later
// The best-times table and its file "ptimes.vl!".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "halloffame/halloffame_state.hpp"

namespace halloffame {

inline constexpr const char* kBestTimesFile = "ptimes.vl!";
/// 80 records of a 2-byte time and 3 bytes of initials.
inline constexpr int kBestTimesBytes = 400;
/// The most the game reads of the file: the table with room to spare. A larger file is not a
/// best-times file and is refused unread.
inline constexpr std::size_t kBestTimesFileBound = 4096;

inline int BestTimesIndex(int picture, int size, int place) {
    return picture * 20 + size * 5 + place;
}

/// Start-up: reads the file, creating it empty when missing.
void ReadBestTimes();
/// After a finished puzzle: writes the table back. False when the file could not be written
/// (it is then as it was).
[[nodiscard]] bool WriteBestTimes();

/// True when the file's bytes hold the whole table (a start sets aside a file that does not).
bool BestTimesWhole(const std::string& bytes);

/// The file's first 400 bytes for the table, and the table from such bytes (a short file
/// leaves the entries beyond its end as they are).
std::string EncodeBestTimes();
void DecodeBestTimes(std::span<const uint8_t> bytes);

}  // namespace halloffame
