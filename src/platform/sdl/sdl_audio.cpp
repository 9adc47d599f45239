// SPDX-License-Identifier: GPL-3.0-or-later
// The window back end's sound: the FM chip runs in SDL's audio thread at its own 49716 Hz
// (SDL converts to the device's rate). The game's register writes carry the fine time at
// which it made them; the game thread only queues them, and the audio thread plays each at
// its sample position a fixed latency later (TimedOpl). The chip's samples go through the
// card's output stage (OutputStage) to the device; whenever the sound stops, the stage fades
// it out before the device closes.
#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/opl/opl_chip.hpp"
#include "platform/opl/output_stage.hpp"

namespace platform::sdl {
namespace {

// How far behind the game the chip plays: more than one device block, so that every write
// is queued before its block is made and lands at its exact sample.
constexpr double kLatencySeconds = 0.040;
// About 20 ms a block: room for the audio thread to be held up by a busy machine.
constexpr int kDeviceSamples = 1024;
// How long closing waits for the fade to reach the device: a few blocks.
constexpr int kCloseWaitMs = 250;

static_assert(OutputStage::kSampleRate == OplChip::kSampleRate);

struct Write {
    double seconds;
    int reg;
    int value;
};

struct AudioState {
    SDL_AudioDeviceID device = 0;
    std::unique_ptr<TimedOpl> chip;    // audio thread only, once the device runs
    OutputStage stage;                 // audio thread only, once the device runs
    std::vector<int16_t> chipSamples;  // audio thread's
    std::atomic<bool> closing{false};  // the sound is stopping: fade out
    std::atomic<bool> silent{false};   // a whole block of silence made after the fade
    std::atomic<int> volume{100};      // per cent, set by the player's keys
    std::atomic<bool> muted{false};
    double counterRate = 1;

    // Game thread to audio thread.
    std::mutex mutex;
    std::vector<Write> incoming;
    std::vector<Write> taken;            // audio thread's side of the swap
    std::atomic<double> clockOffset{0};  // game seconds minus counter seconds
    std::atomic<bool> haveOffset{false};

    long callbacks = 0;
    long lateCallbacks = 0;  // took longer than the sound they made
    double longestCallback = 0;
};

AudioState audio;

double CounterSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / audio.counterRate;
}

void Callback(void*, Uint8* stream, int bytes) {
    AudioState& a = audio;
    const double started = CounterSeconds();
    auto* out = reinterpret_cast<float*>(stream);
    const int count = bytes / static_cast<int>(sizeof(float));
    if (a.chipSamples.size() < static_cast<std::size_t>(count)) {
        a.chipSamples.resize(static_cast<std::size_t>(count));
    }
    int16_t* chip = a.chipSamples.data();
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        a.taken.swap(a.incoming);
    }
    for (const Write& w : a.taken) {
        a.chip->Push(w.reg, w.value, w.seconds);
    }
    a.taken.clear();
    if (a.haveOffset.load(std::memory_order_acquire)) {
        a.chip->Render(chip, count, started + a.clockOffset.load());
    } else {
        std::fill(chip, chip + count, int16_t{0});  // the game has not written yet
    }
    const bool wasSilent = a.stage.Silent();
    a.stage.SetVolume(a.muted.load() ? 0.0 : a.volume.load() / 100.0);
    if (a.closing.load()) {
        a.stage.FadeOut();
    }
    a.stage.Process(chip, out, count);
    if (wasSilent) {
        a.silent.store(true);
    }
    const double took = CounterSeconds() - started;
    ++a.callbacks;
    a.longestCallback = std::max(a.longestCallback, took);
    if (took > count / static_cast<double>(OplChip::kSampleRate)) {
        ++a.lateCallbacks;
    }
}

}  // namespace

bool AudioOpen() {
    if (audio.device != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("No sound: %s", SDL_GetError());
        return false;
    }
    audio.counterRate = static_cast<double>(SDL_GetPerformanceFrequency());
    audio.chip = std::make_unique<TimedOpl>(kLatencySeconds);
    audio.stage.Reset();
    audio.closing = false;
    audio.silent = false;
    audio.incoming.reserve(4096);
    audio.taken.reserve(4096);
    audio.haveOffset = false;
    audio.callbacks = audio.lateCallbacks = 0;
    audio.longestCallback = 0;
    SDL_AudioSpec want{};
    want.freq = OplChip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kDeviceSamples;
    want.callback = Callback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts the stage's 49716 Hz to whatever the device plays.
    audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio.device == 0) {
        SDL_Log("No sound: %s", SDL_GetError());
        audio.chip.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(audio.device, 0);
    return true;
}

void AudioWrite(int reg, int value, double seconds) {
    if (audio.device == 0) {
        return;
    }
    // The game's clock and the counter differ by a constant; each write tells it afresh.
    audio.clockOffset.store(seconds - CounterSeconds());
    audio.haveOffset.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> lock(audio.mutex);
    audio.incoming.push_back({seconds, reg, value});
}

void AudioClose() {
    if (audio.device == 0) {
        return;
    }
    // The sound fades out and the device plays a block of silence before it closes, so the
    // stream never ends on a step, whatever was sounding (a window closed mid-note).
    audio.closing = true;
    for (int waited = 0; waited < kCloseWaitMs && !audio.silent.load(); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
    if (audio.lateCallbacks > 0) {
        SDL_Log("Sound: %ld of %ld blocks made late, the longest in %.2f ms", audio.lateCallbacks,
                audio.callbacks, audio.longestCallback * 1000.0);
    }
    audio.chip.reset();
    audio.incoming.clear();
    audio.taken.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioChangeVolume(int delta) {
    const int volume = std::clamp(audio.volume.load() + delta, 0, 100);
    audio.volume.store(volume);
    audio.muted.store(false);
    return volume;
}

bool AudioToggleMute() {
    const bool muted = !audio.muted.load();
    audio.muted.store(muted);
    return muted;
}

}  // namespace platform::sdl
