// Interim hall-of-fame calls until the best-times file and the hall of fame are in.
// Each definition here goes when its real one lands.
#include "halloffame/best_times.hpp"
#include "halloffame/hall_of_fame.hpp"

namespace halloffame {

BestTimesTable best;

void ReadBestTimes() {}
void WriteBestTimes() {}
void ShowHallOfFame(int) {}

}  // namespace halloffame
