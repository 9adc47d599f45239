// SPDX-License-Identifier: GPL-3.0-or-later
// The waits: a delay against the time-of-day clock, and the click-or-key wait.
#include "input/waits.hpp"

#include "input/mouse.hpp"
#include "music/music_state.hpp"
#include "platform/platform.hpp"

namespace input {

void Delay(double seconds) {
    const double start = platform::TimeOfDay();
    for (;;) {
        const double now = platform::TimeOfDay();
        if (now > start + seconds || now < start) {
            return;
        }
    }
}

void WaitForClick() {
    for (;;) {
        const MouseReading reading = MouseRead();
        music::TickIfOn();
        const std::string key = ReadKey();
        if (!key.empty() || reading.left == -1) {
            return;
        }
    }
}

}  // namespace input
