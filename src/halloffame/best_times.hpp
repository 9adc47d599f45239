// The best-times table and its file "ptimes.vl!".
#pragma once

#include <cstdint>

namespace halloffame {

/// Entries 1..80 at picture x 20 + size x 5 + place; entry 0 is not used.
struct BestTimesTable {
    int16_t Times[81];
    char BestInitials[81][3];
};
extern BestTimesTable best;

inline int BestTimesIndex(int picture, int size, int place) { return picture * 20 + size * 5 + place; }

/// Start-up: reads the file, creating it empty when missing.
void ReadBestTimes();
/// After a finished puzzle: writes the table back.
void WriteBestTimes();

}  // namespace halloffame
