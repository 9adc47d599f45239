// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame screen: ranking a finished game, initials entry, the table view.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "halloffame/halloffame_state.hpp"
#include "input/hot_spot.hpp"

namespace halloffame {

/// The table view's spots: the four size tabs, "Previous Puzzle", "Next Puzzle", "EXIT".
inline constexpr input::HotSpot kViewSpots[7] = {
    {45, 35, 97, 75, input::kHallTab},
    {100, 35, 153, 75, input::kHallTab + 1},
    {156, 35, 210, 75, input::kHallTab + 2},
    {212, 35, 266, 75, input::kHallTab + 3},
    {10, 165, 130, 190, input::kHallPreviousPuzzle},
    {210, 165, 300, 190, input::kHallNextPuzzle},
    {140, 165, 200, 190, input::kHallExit},
};

/// mode 1 views from the main menu; mode 2 ranks a finished puzzle first.
void ShowHallOfFame(int mode);

// The table view's hot-spot actions.
/// Tab k framed, the others' frames taken off, and the table redrawn for its size.
void SelectHallTab(int k);
/// "Previous Puzzle" (-1) and "Next Puzzle" (+1): a redraw only when the picture moves.
void StepHallPicture(int delta);

/// Stable bubble sort of entries 1..times[0] of times, ascending; `ranking`'s initials move
/// with them.
void SortTimes(std::span<int16_t> times);

/// Ranks finishTime against the five best from entry base + 1 on, which are replaced by the
/// sorted five. Returns the new entry's place 1..5, or 0 when the time did not make it.
int RankTime(int base, int16_t finishTime);
/// Puts the typed initials at place, moving those of equal times down one place.
void PlaceInitials(int base, int place, int16_t finishTime, const std::string& initials);
/// Reads the player's initials from the keyboard until Enter: three characters.
std::string EnterInitials();

}  // namespace halloffame
