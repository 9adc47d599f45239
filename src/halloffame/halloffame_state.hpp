// SPDX-License-Identifier: GPL-3.0-or-later
// What the hall of fame keeps: the best times, the ranking's working table, the finished game.
#pragma once

#include <cstdint>

namespace halloffame {

/// Entries 1..80 at picture x 20 + size x 5 + place; entry 0 is not used.
struct BestTimes {
    int16_t Times[81];
    char BestInitials[81][3];
    /// Set when the file was there at start-up but could not be read: the table in memory does
    /// not hold what the file holds, so the file is not overwritten with it.
    bool ReadFailed;
};
extern BestTimes best;

/// The working table of a ranking: Times[0] holds how many entries to sort, entries 1..6 are
/// used (five best and the new time).
struct RankingTable {
    int16_t Times[12];
    char Initials[12][3];
};
extern RankingTable ranking;

/// What the screen remembers of the finished puzzle while it shows the table, and the flags
/// through which its hot-spots answer its loop.
struct HallState {
    int16_t FinishTime;
    int16_t FinishedPicture;
    int16_t FinishedTab;
    int16_t HallTab;  // the tab on show, by size 0..3
    int16_t HallPicture;
    int16_t HallRedraw;
    int16_t HallExit;
};
extern HallState hall;

/// All three as they are before the best-times file is read.
void ResetHallOfFame();

}  // namespace halloffame
