// SPDX-License-Identifier: GPL-3.0-or-later
// The input services' state and its start-up values.
#include "input/input_state.hpp"

namespace input {

InputState state;
HotSpotFlags flags;

void ResetInput() {
    state = InputState{};
    flags = HotSpotFlags{};
}

}  // namespace input
