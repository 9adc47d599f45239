// SPDX-License-Identifier: GPL-3.0-or-later
// The page's sound: writes pass to the page as they are made; the page batches them to its
// worklet by message (a plain static server gives no shared memory between the two).
#include "platform/web/web_audio.hpp"

#include <algorithm>

#include "platform/web/page_calls.hpp"

namespace platform::web {
namespace {

struct AudioState {
    int volume = 100;
    bool muted = false;
};

AudioState audio;

void Tell() { tessal_page_sound_volume(audio.muted ? 0 : audio.volume); }

}  // namespace

void AudioWrite(int reg, int value, double seconds) {
    tessal_page_opl_write(reg & 0xFF, value & 0xFF, seconds);
}

int AudioChangeVolume(int delta) {
    audio.volume = std::clamp(audio.volume + delta, 0, 100);
    audio.muted = false;
    Tell();
    return audio.volume;
}

bool AudioToggleMute() {
    audio.muted = !audio.muted;
    Tell();
    return audio.muted;
}

}  // namespace platform::web
