// SPDX-License-Identifier: GPL-3.0-or-later
// The play screen's File and Options menus, their actions, and the OK/Cancel question.
#pragma once

#include <string>

#include "input/hot_spot.hpp"

namespace puzzle {

/// A play menu's item strip: the row the item's highlight inverts.
struct Strip {
    int left, top, right, bottom;
};
/// Item k's strip of the File menu (menu 1, items 0..3) or the Options menu (menu 2, 0..1).
Strip ItemStripOf(int menu, int k);

/// The question's buttons; OK's id is kQuitOk or kRestartOk by the question.
inline constexpr input::HotSpot kConfirmOk = {108, 92, 150, 114, input::kQuitOk};
inline constexpr input::HotSpot kConfirmCancel = {151, 92, 215, 114, input::kDone};
/// Steps A, B and C of the play loop's menu handling.
void TrackMenus(bool leftDown);
/// kind 1 asks about quitting, kind 2 about restarting.
void ConfirmDialog(const std::string& message, int kind);

// The menus' hot-spot actions.
void OpenFileMenu();
void OpenOptionsMenu();
/// Item k of the open menu (1 File, 2 Options) is highlighted under the held button.
void HighlightMenuItem(int menu, int k);
/// See Puzzle: the finished picture over the puzzle area until the next click.
void SeePuzzle();
/// Sound Off and Sound On.
void SwitchSound();

}  // namespace puzzle
