// SPDX-License-Identifier: GPL-3.0-or-later
// When the game's loop only waits.
#include "platform/idle_watch.hpp"

#include "platform/machine.hpp"

namespace platform {

// Compares the machine's version counters with those of the previous call and counts the calls
// that find no change and no input. The kIdleCalls-th in a row returns true, fills `polledInput`
// and starts a new count.
bool IdleWatch::Waiting(backend::Call call, bool inputArrived, bool& polledInput) {
    const Machine& m = TheMachine();
    const bool fresh =
        m.frameVersion != seenFrame_ || m.pointerVersion != seenPointer_ || inputArrived;
    seenFrame_ = m.frameVersion;
    seenPointer_ = m.pointerVersion;
    idleCalls_ = fresh ? 0 : idleCalls_ + 1;
    polledInput_ = (polledInput_ && !fresh) || call != backend::Call::Clock;
    if (idleCalls_ < kIdleCalls) {
        return false;
    }
    idleCalls_ = 0;
    polledInput = polledInput_;
    polledInput_ = false;
    return true;
}

}  // namespace platform
