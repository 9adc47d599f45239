// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame's state and its start-up values.
#include "halloffame/halloffame_state.hpp"

namespace halloffame {

BestTimes best;
RankingTable ranking;
HallState hall;

void ResetHallOfFame() {
    best = BestTimes{};
    ranking = RankingTable{};
    hall = HallState{};
}

}  // namespace halloffame
