// SPDX-License-Identifier: GPL-3.0-or-later
// The best-times table and its file "ptimes.vl!".
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace halloffame {

inline constexpr const char* kBestTimesFile = "ptimes.vl!";
/// 80 records of a 2-byte time and 3 bytes of initials.
inline constexpr int kBestTimesBytes = 400;

/// Entries 1..80 at picture x 20 + size x 5 + place; entry 0 is not used.
struct BestTimes {
    int16_t Times[81];
    char BestInitials[81][3];
    /// Set when the file was there at start-up but could not be read: the table in memory does
    /// not hold what the file holds, so the file is not overwritten with it.
    bool ReadFailed;
};
extern BestTimes best;

inline int BestTimesIndex(int picture, int size, int place) {
    return picture * 20 + size * 5 + place;
}

/// Start-up: reads the file, creating it empty when missing.
void ReadBestTimes();
/// After a finished puzzle: writes the table back. False when the file could not be written
/// (it is then as it was).
bool WriteBestTimes();

/// The file's first 400 bytes for the table, and the table from such bytes (a short file
/// leaves the entries beyond its end as they are).
std::string EncodeBestTimes();
void DecodeBestTimes(std::span<const uint8_t> bytes);

}  // namespace halloffame
