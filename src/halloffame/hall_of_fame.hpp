// The hall of fame screen: ranking a finished game, initials entry, the table view.
#pragma once

namespace halloffame {

/// mode 1 views from the main menu; mode 2 ranks a finished puzzle first.
void ShowHallOfFame(int mode);

}  // namespace halloffame
