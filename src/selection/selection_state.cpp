// SPDX-License-Identifier: GPL-3.0-or-later
// Puzzle selection's state and its start-up values.
#include "selection/selection_state.hpp"

namespace selection {

SelectionState state;
TitleArt titleArt;

void ResetSelection() {
    state = SelectionState{};
    titleArt = TitleArt{};
}

}  // namespace selection
