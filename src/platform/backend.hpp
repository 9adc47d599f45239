// SPDX-License-Identifier: GPL-3.0-or-later
// What each back end provides to the shared machine core.
#pragma once

namespace platform::backend {

/// Which kind of call the game just made; the back end advances its clock or waits for events.
enum class Call { Mouse, MouseRead, Key, Clock };

/// Called at the start of every mouse-driver call, key read and clock read.
void OnCall(Call call);

/// The game moved the pointer itself (mouse functions 4, 7, 8).
void OnPointerSet();

}  // namespace platform::backend

namespace platform::backend {

/// The fine time of day in seconds (no ticks, no wrap at midnight).
double Seconds();

}  // namespace platform::backend
