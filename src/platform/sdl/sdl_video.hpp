// SPDX-License-Identifier: GPL-3.0-or-later
// The window's picture: the frame through the DAC, the pointer over it, scaled into the window
// by the chosen mode, a short notice over it, and screenshots.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/display/window_layout.hpp"

namespace platform::sdl {

/// Takes the window's surface again (after opening or a change of size).
void VideoResized(SDL_Window* window);
/// The picture's rectangle in window pixels.
const Rect& VideoPicture();
void CycleScaling(SDL_Window* window);
Scaling CurrentScaling();

/// Shows the frame, with the pointer when it is visible, and the notice while it lasts.
void VideoPresent(SDL_Window* window, double now);
/// A notice over the picture for two seconds (or as long as asked), one line to each line of
/// the text; it never touches the game's frame.
void Notice(const std::string& text, double now, double seconds = 2.0);
/// The same, below the notice on show while it lasts.
void AddNotice(const std::string& text, double now, double seconds);
/// How long the notices of the start (a file set aside, a write refused) stay on show.
inline constexpr double kStartNoticeSeconds = 10.0;
/// True when a notice has run out but is still on show.
bool NoticeExpired(double now);

/// F12: the frame as a 1600 x 1200 picture at 4:3 and as the raw 320 x 200 frame, into the
/// user's pictures folder. Returns the folder, or "" when nothing could be written.
std::string SaveScreenshots();

}  // namespace platform::sdl
