// SPDX-License-Identifier: GPL-3.0-or-later
// The window's close button for the window tests (kept apart: Xlib's macros clash with names
// of the game).
#include "platform/sdl/close_button.hpp"

#include <X11/Xlib.h>

namespace window_tests {

bool PressCloseButton(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) {
        return false;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, window, False, NoEventMask, &e) != 0;
    XCloseDisplay(x);
    return sent;
}

}  // namespace window_tests
