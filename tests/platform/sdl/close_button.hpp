// SPDX-License-Identifier: GPL-3.0-or-later
// The window's close button for the window tests, which run with no window manager.
#pragma once

#include <string>

namespace window_tests {

/// Sends the window what a window manager sends when its close button is pressed
/// (WM_DELETE_WINDOW); false when the display cannot be opened.
bool PressCloseButton(const std::string& display, unsigned long window);

}  // namespace window_tests
