// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen and its main menu.
#pragma once

namespace shell {

void DrawTitleScreen();
/// The title's hot-spot action: menu item 1..5 under the pointer turns almost white; item 0
/// gives all five their own colours back.
void HighlightTitleItem(int item);

/// The title picture and tile are let go when a menu choice is taken.
void DiscardTitleArt();

}  // namespace shell
