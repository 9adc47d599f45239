// SPDX-License-Identifier: GPL-3.0-or-later
// The window back end's sound: the FM chip runs in SDL's audio thread at its own 49716 Hz
// (SDL converts to the device's rate). The game's register writes carry the fine time at
// which it made them; the game thread only queues them, and the audio thread plays each at
// its sample position a fixed latency later (TimedOpl). The chip's samples go through the
// card's output stage (OutputStage) to the device; whenever the sound stops, the stage fades
// it out before the device closes. A device that goes away (a sound server stopped, a headset
// pulled out) is looked for again every 2 s; meanwhile the game thread keeps the registers as
// the game writes them, and a device that opens again starts from them.
#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/opl/opl_registers.hpp"
#include "platform/opl/output_stage.hpp"
#include "platform/opl/timed_opl.hpp"

namespace platform::sdl {
namespace {

// How far behind the game the chip plays: more than one device block, so that every write
// is queued before its block is made and lands at its exact sample.
constexpr double kLatencySeconds = 0.040;
// About 20 ms a block: room for the audio thread to be held up by a busy machine.
constexpr int kDeviceSamples = 1024;
// How long closing waits for the fade to reach the device: a few blocks.
constexpr int kCloseWaitMs = 250;
// How often a lost device is looked for again.
constexpr double kRetrySeconds = 2.0;

static_assert(OutputStage::kSampleRate == OplChip::kSampleRate);

// SDL's default device, on the sound system SDL finds (SDL_AUDIODRIVER may name one); once one
// has played, on that one only, so that looking for a lost device tries no other.
class SdlDevice final : public AudioDevice {
public:
    bool Open(Fill fill, std::string& why) override {
        if (!system_.empty()) {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, system_.c_str());
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return false;
        }
        fill_ = fill;
        SDL_AudioSpec want{};
        want.freq = OplChip::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = kDeviceSamples;
        want.callback = Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts the stage's 49716 Hz to whatever the device plays.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id_ == 0) {
            why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        system_ = SDL_GetCurrentAudioDriver();
        SDL_PauseAudioDevice(id_, 0);
        return true;
    }
    void Close() override {
        SDL_CloseAudioDevice(id_);
        id_ = 0;
        // The sound system is let go too: one that went away is found afresh on the next open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool Is(uint32_t which) const override { return id_ != 0 && which == id_; }
    double Seconds() const override {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

private:
    static void Callback(void* self, Uint8* stream, int bytes) {
        static_cast<SdlDevice*>(self)->fill_(reinterpret_cast<float*>(stream),
                                             bytes / static_cast<int>(sizeof(float)));
    }
    SDL_AudioDeviceID id_ = 0;
    Fill fill_ = nullptr;
    std::string system_;  // SDL's name of the sound system that played
};

SdlDevice sdlDevice;

struct Write {
    double seconds;
    int reg;
    int value;
};

struct AudioState {
    AudioDevice* chosen = &sdlDevice;
    AudioDevice* device = nullptr;         // the open device, nullptr while there is none
    bool lost = false;                     // the device went away: it is looked for again
    double retryAt = 0;                    // when to look for it next
    std::array<int16_t, 256> registers{};  // the game's last write to each, -1 for none
    std::unique_ptr<TimedOpl> chip;        // audio thread only, once the device runs
    OutputStage stage;                     // audio thread only, once the device runs
    std::vector<int16_t> chipSamples;      // audio thread's
    std::atomic<bool> closing{false};      // the sound is stopping: fade out
    std::atomic<bool> paused{false};       // the game is out of sight: fade out, then rest
    std::atomic<bool> silent{false};       // a whole block of silence made after the fade
    std::atomic<int> volume{100};          // per cent, set by the player's keys
    std::atomic<bool> muted{false};

    // Game thread to audio thread.
    std::mutex mutex;
    std::vector<Write> incoming;
    std::vector<Write> taken;            // audio thread's side of the swap
    std::atomic<double> clockOffset{0};  // game seconds minus the device's clock
    std::atomic<bool> haveOffset{false};

    long callbacks = 0;
    long lateCallbacks = 0;  // took longer than the sound they made
    double longestCallback = 0;
};

AudioState audio;

// One block for the device (the audio thread).
void Fill(float* out, int count) {
    AudioState& a = audio;
    const double started = a.device->Seconds();
    if (a.chipSamples.size() < static_cast<std::size_t>(count)) {
        a.chipSamples.resize(static_cast<std::size_t>(count));
    }
    if (a.paused.load() && a.stage.Silent()) {
        std::fill(out, out + count, 0.0f);  // resting: the chip stands still with the game
        a.silent.store(true);
        return;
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
    bool wasSilent = a.stage.Silent();
    a.stage.SetVolume(a.muted.load() ? 0.0 : a.volume.load() / 100.0);
    if (a.closing.load() || a.paused.load()) {
        a.stage.FadeOut();
    } else if (wasSilent) {
        a.stage.FadeIn();  // back from a pause
        wasSilent = false;
        a.silent.store(false);
    }
    a.stage.Process(chip, out, count);
    if (wasSilent) {
        a.silent.store(true);
    }
    const double took = a.device->Seconds() - started;
    ++a.callbacks;
    a.longestCallback = std::max(a.longestCallback, took);
    if (took > count / static_cast<double>(OplChip::kSampleRate)) {
        ++a.lateCallbacks;
    }
}

// Opens the chosen device with a chip powered on afresh; false (said once) when none opens.
bool StartDevice(bool sayWhy) {
    AudioState& a = audio;
    a.chip = std::make_unique<TimedOpl>(kLatencySeconds);
    a.stage.Reset();
    a.closing = false;
    a.silent = false;
    a.incoming.clear();
    a.taken.clear();
    a.haveOffset = false;
    a.callbacks = a.lateCallbacks = 0;
    a.longestCallback = 0;
    a.device = a.chosen;  // before the device's thread asks for its first block
    std::string why;
    if (!a.chosen->Open(Fill, why)) {
        a.device = nullptr;
        a.chip.reset();
        if (sayWhy) {
            SDL_Log("No sound: %s", why.c_str());
        }
        return false;
    }
    return true;
}

void StopDevice() {
    AudioState& a = audio;
    a.device->Close();
    a.device = nullptr;
    if (a.lateCallbacks > 0) {
        SDL_Log("Sound: %ld of %ld blocks made late, the longest in %.2f ms", a.lateCallbacks,
                a.callbacks, a.longestCallback * 1000.0);
    }
    a.chip.reset();
    a.incoming.clear();
    a.taken.clear();
}

void Queue(int reg, int value, double seconds) {
    // The game's clock and the device's differ by a constant; each write tells it afresh.
    audio.clockOffset.store(seconds - audio.device->Seconds());
    audio.haveOffset.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> lock(audio.mutex);
    audio.incoming.push_back({seconds, reg, value});
}

bool KeyOnRegister(int reg) {
    return reg == opl::kRhythm || (reg >= opl::kKeyOnBlock && reg <= opl::kKeyOnBlock + 8);
}

}  // namespace

void UseAudioDevice(AudioDevice* device) { audio.chosen = device ? device : &sdlDevice; }

bool AudioOpen() {
    if (audio.device != nullptr) {
        return true;
    }
    audio.lost = false;
    audio.registers.fill(-1);
    audio.incoming.reserve(4096);
    audio.taken.reserve(4096);
    return StartDevice(true);
}

void AudioWrite(int reg, int value, double seconds) {
    audio.registers[static_cast<std::size_t>(reg & 0xFF)] = static_cast<int16_t>(value & 0xFF);
    if (audio.device != nullptr) {
        Queue(reg, value, seconds);
    }
}

void AudioClose() {
    if (audio.device != nullptr) {
        // The sound fades out and the device plays a block of silence before it closes, so
        // the stream never ends on a step, whatever was sounding (a window closed mid-note).
        audio.closing = true;
        for (int waited = 0; waited < kCloseWaitMs && !audio.silent.load(); ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        StopDevice();
    }
    audio.lost = false;
}

bool AudioDeviceRemoved(uint32_t which, double now) {
    if (audio.device == nullptr || !audio.device->Is(which)) {
        return false;
    }
    StopDevice();  // nothing to fade: the device hears no more
    audio.lost = true;
    audio.retryAt = now + kRetrySeconds;
    return true;
}

bool AudioRetry(double now) {
    AudioState& a = audio;
    if (!a.lost) {
        return false;
    }
    if (now < a.retryAt) {
        return false;
    }
    a.retryAt = now + kRetrySeconds;
    if (!StartDevice(false)) {
        return false;
    }
    a.lost = false;
    // The fresh chip is given the registers as the game has them now, all at this moment
    // (the notes sounding start again with the keys last); what the game wrote while there was
    // no device is not played.
    for (const bool keys : {false, true}) {
        for (int reg = 0; reg < static_cast<int>(a.registers.size()); ++reg) {
            const int value = a.registers[static_cast<std::size_t>(reg)];
            if (value >= 0 && KeyOnRegister(reg) == keys) {
                Queue(reg, value, now);
            }
        }
    }
    return true;
}

void AudioPause(bool paused, double now) {
    AudioState& a = audio;
    if (!paused && a.device != nullptr) {
        // The game's clock stood still while the device's went on: the chip goes on from the
        // game's moment, not from the device's.
        a.clockOffset.store(now - a.device->Seconds());
    }
    a.paused.store(paused);
}

bool AudioPlaying() { return audio.device != nullptr; }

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
