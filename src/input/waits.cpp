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

void WaitForFreshClickOrKey(bool keepMusic) {
    bool held = true;
    for (;;) {
        if (keepMusic) {
            music::TickIfPlaying();
        }
        const MouseReading mouse = MouseRead();
        UpdatePointer(mouse);
        if (!ReadKey().empty()) {
            return;
        }
        if (mouse.left == 0) {
            held = false;
        } else if (!held) {
            return;
        }
    }
}

void WaitForClick() {
    // Safer than the original: a wait that begins while the left button is still down (from
    // the click that ended the page before) waits for it to come up and then for a new press;
    // pages are drawn in no time now, so one click would otherwise run through the next pages.
    bool first = true, held = false;
    for (;;) {
        const MouseReading reading = MouseRead();
        music::TickIfOn();
        const std::string key = ReadKey();
        if (first) {
            held = reading.left == -1;
            first = false;
        } else if (reading.left == 0) {
            held = false;
        }
        if (!key.empty() || (reading.left == -1 && !held)) {
            return;
        }
    }
}

}  // namespace input
