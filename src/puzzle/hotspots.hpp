// SPDX-License-Identifier: GPL-3.0-or-later
// Hot-spots, the play screen's File and Options menus, and the OK/Cancel question.
#pragma once

#include <string>

namespace puzzle {

/// If the pointer lies in the rectangle (inclusive), performs the action of id.
void CheckHotSpot(int left, int top, int right, int bottom, int id);
/// Steps A, B and C of the play loop's menu handling.
void TrackMenus(bool leftDown);
/// kind 1 asks about quitting, kind 2 about restarting.
void ConfirmDialog(const std::string& message, int kind);

}  // namespace puzzle
