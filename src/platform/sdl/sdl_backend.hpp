// The window back end: opening and closing it (the only calls its main makes).
#pragma once

namespace platform::sdl {

/// Opens the window and the sound device; false (with a message) when that fails.
bool Open();
void Close();

}  // namespace platform::sdl
