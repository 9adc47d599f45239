// The window back end's sound: the FM chip runs in SDL's audio thread at its own 49716 Hz
// (SDL converts to the device's rate). The game's register writes carry the fine time at
// which it made them; the audio thread plays each at its sample position a fixed latency
// later, so notes start evenly however unevenly the game's loops reach the sequencer.
#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/opl_chip.hpp"

namespace platform::sdl {
namespace {

// How far behind the game the chip plays: more than one callback of the device, within
// which every write lands at its exact sample.
constexpr double kLatencySeconds = 0.040;
// Beyond this the audio clock is put right at once (start, or after a stall); within it the
// clock is pulled towards the game's a little every callback, so the device's clock and the
// computer's may differ without the music drifting.
constexpr double kResyncSeconds = 0.100;
constexpr double kSlewFraction = 0.05;
constexpr int kDeviceSamples = 512;

struct Write {
    double seconds;
    uint8_t reg;
    uint8_t value;
};

struct AudioState {
    SDL_AudioDeviceID device = 0;
    std::unique_ptr<OplChip> chip;
    double counterRate = 1;

    // Game thread to audio thread.
    std::mutex mutex;
    std::vector<Write> incoming;
    std::atomic<double> clockOffset{0};  // game seconds minus counter seconds
    std::atomic<bool> haveOffset{false};

    // Audio thread only.
    std::vector<Write> pending;
    long callbacks = 0;
    long lateCallbacks = 0;  // took longer than the sound they made: the device ran dry
    double longestCallback = 0;
    double audioTime = 0;  // game time of the next sample to be played
    bool running = false;
};

AudioState audio;

double CounterSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / audio.counterRate;
}

void Callback(void*, Uint8* stream, int bytes) {
    AudioState& a = audio;
    const double started = CounterSeconds();
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int count = bytes / static_cast<int>(sizeof(int16_t));
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        a.pending.insert(a.pending.end(), a.incoming.begin(), a.incoming.end());
        a.incoming.clear();
    }
    if (a.haveOffset.load(std::memory_order_acquire)) {
        const double target = CounterSeconds() + a.clockOffset.load() - kLatencySeconds;
        const double error = target - a.audioTime;
        if (!a.running || std::fabs(error) > kResyncSeconds) {
            a.audioTime = target;
            a.running = true;
        } else {
            a.audioTime += error * kSlewFraction;
        }
    }
    const double rate = OplChip::kSampleRate;
    std::size_t e = 0;
    int i = 0;
    while (i < count) {
        // Writes due by this sample (late ones too) go to the chip now, in the game's order.
        while (e < a.pending.size() && a.running &&
               a.pending[e].seconds <= a.audioTime + i / rate) {
            a.chip->Write(a.pending[e].reg, a.pending[e].value);
            ++e;
        }
        int next = count;
        if (e < a.pending.size() && a.running) {
            const double at = std::ceil((a.pending[e].seconds - a.audioTime) * rate);
            next = static_cast<int>(std::min<double>(count, std::max<double>(i + 1, at)));
        }
        a.chip->Generate(out + i, next - i);
        i = next;
    }
    a.pending.erase(a.pending.begin(), a.pending.begin() + static_cast<std::ptrdiff_t>(e));
    if (a.running) {
        a.audioTime += count / rate;
    }
    const double took = CounterSeconds() - started;
    ++a.callbacks;
    a.longestCallback = std::max(a.longestCallback, took);
    if (took > count / rate) {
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
    audio.chip = std::make_unique<OplChip>();
    audio.incoming.reserve(4096);
    audio.pending.reserve(4096);
    audio.running = false;
    audio.haveOffset = false;
    SDL_AudioSpec want{};
    want.freq = OplChip::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kDeviceSamples;
    want.callback = Callback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts the chip's 49716 Hz to whatever the device plays.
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
    audio.incoming.push_back({seconds, static_cast<uint8_t>(reg), static_cast<uint8_t>(value)});
}

void AudioClose() {
    if (audio.device == 0) {
        return;
    }
    SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
    if (audio.lateCallbacks > 0) {
        SDL_Log("Sound: %ld of %ld callbacks late, the longest %.2f ms", audio.lateCallbacks,
                audio.callbacks, audio.longestCallback * 1000.0);
    }
    audio.chip.reset();
    audio.incoming.clear();
    audio.pending.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::sdl
