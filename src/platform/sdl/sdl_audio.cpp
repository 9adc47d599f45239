// The window back end's sound: silent until the FM chip emulation is fitted.
#include "platform/sdl/sdl_audio.hpp"

namespace platform::sdl {

bool AudioOpen() { return false; }
void AudioWrite(int, int, double) {}
void AudioClose() {}

}  // namespace platform::sdl
