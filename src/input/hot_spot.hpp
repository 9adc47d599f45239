// SPDX-License-Identifier: GPL-3.0-or-later
// Hot-spots: the clickable rectangles of every screen, their ids and the one routine that
// turns a click into the id's action.
#pragma once

#include <span>

namespace input {

/// The hot-spot ids, the actions of `CheckHotSpot`. A family of spots counts on from its
/// first id (the size chooser's four sizes are kSizeChoice + 0..3).
enum HotSpotId : int {
    kTitleItem = 0,  // 0..5: the title menu's item under the pointer; 0 takes the highlight off
    kPictureOk = 6,
    kPictureNext = 7,
    kFileMenu = 8,
    kOptionsMenu = 9,
    kFileItemHeld = 10,     // 10..13: a File item under the held button
    kOptionsItemHeld = 14,  // 14, 15
    kPuzzleBox = 16,
    kSizeChoice = 17,  // 17..20
    kDone = 21,        // "DONE" and "Cancel"
    kSlotOk = 22,      // 22, 23: the OK of slot 1 or 2 of the load and save dialog
    kQuitOk = 26,
    kRestartOk = 27,
    kFileItemReleased = 28,     // 28..31
    kOptionsItemReleased = 32,  // 32, 33
    kPiecesFrame = 34,
    kSeePuzzle = 35,
    kSoundSwitch = 36,
    kPictureBack = 37,
    kDemoTakePiece = 38,
    kDemoNext = 39,
    kHallTab = 40,  // 40..43
    kHallPreviousPuzzle = 44,
    kHallNextPuzzle = 45,
    kHallExit = 46,
    kOverMenuItem = 47,
};

/// A rectangle of the screen, inclusive, and the id of what happens when the pointer is in it.
struct HotSpot {
    int left, top, right, bottom;
    int id;
};

/// A button: its hot-spot and its label, drawn at (labelX, labelY).
struct Button {
    HotSpot spot;
    const char* label;
    int labelX, labelY;
};

/// If the pointer lies in the rectangle (inclusive), performs the action of id. The actions
/// belong to every screen, so the routine and its table of actions are at the top of the
/// game, in shell/hot_spots.cpp; a screen needs only this header to test its spots.
void CheckHotSpot(int left, int top, int right, int bottom, int id);
inline void CheckHotSpot(const HotSpot& s) { CheckHotSpot(s.left, s.top, s.right, s.bottom, s.id); }
/// Each button's hot-spot in turn.
inline void CheckButtons(std::span<const Button> buttons) {
    for (const Button& b : buttons) {
        CheckHotSpot(b.spot);
    }
}

}  // namespace input
