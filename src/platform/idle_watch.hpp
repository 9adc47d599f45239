// SPDX-License-Identifier: GPL-3.0-or-later
// When the game's loop only waits: so many polls in a row that find nothing new.
#pragma once

#include <cstdint>

#include "platform/backend.hpp"

namespace platform {

/// Polls in a row that find nothing new before the game's loop is taken to be waiting.
inline constexpr int kIdleCalls = 8;

/// Watches the game's polls so that a back end can block (or yield to its page) until the next
/// clock tick or event where the game would only spin, and the game's loops stay as they are.
class IdleWatch {
public:
    /// One poll of the game's (a read of the mouse's buttons, of a key or of the clock);
    /// `inputArrived`: the back end took input since the last one. True when the loop is
    /// waiting; `polledInput` then says whether its polls read the mouse or the keys, or only
    /// the clock (a loop working between clock reads must not be held up).
    bool Waiting(backend::Call call, bool inputArrived, bool& polledInput);

private:
    uint64_t seenFrame_ = ~0ull, seenPointer_ = ~0ull;
    int idleCalls_ = 0;
    bool polledInput_ = false;  // the idle polls include mouse or key reads
};

}  // namespace platform
