// SPDX-License-Identifier: GPL-3.0-or-later
// What the FM chip costs in real time: one second of sound with all nine channels playing,
// for the chip the game uses and, for comparison, libadplug's other emulators as they come.
// The figure to read is the time per iteration: the fraction of one core is that over 1 s.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <adplug/emuopl.h>
#include <adplug/kemuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

#include <memory>
#include <vector>

#include "platform/opl/opl_chip.hpp"
#include "platform/opl/output_stage.hpp"

namespace {

constexpr int kRate = platform::OplChip::kSampleRate;

// Nine channels of a two-operator organ at full level, each on its own note.
template <typename Write> void NineChannels(Write write) {
    write(0x01, 0x20);
    for (int ch = 0; ch < 9; ++ch) {
        const int m = ch + (ch > 2 ? 5 : 0) + (ch > 5 ? 5 : 0);
        write(0x20 + m, 0x21);
        write(0x23 + m, 0x21);
        write(0x40 + m, 0x10);
        write(0x43 + m, 0x00);
        write(0x60 + m, 0xF2);
        write(0x63 + m, 0xF2);
        write(0x80 + m, 0x24);
        write(0x83 + m, 0x24);
        write(0xC0 + ch, 0x06);
        write(0xA0 + ch, 0x41 + 8 * ch);
        write(0xB0 + ch, 0x32);
    }
}

void GameChip(benchmark::State& state) {
    platform::OplChip chip;
    NineChannels([&](int r, int v) { chip.Write(r, v); });
    std::vector<int16_t> buffer(kRate);
    for (auto _ : state) {
        chip.Generate(buffer.data(), kRate);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel("Nuked OPL3 core, OPL2 mode, with gate and headroom");
}
BENCHMARK(GameChip)->Unit(benchmark::kMillisecond);

// One second of those nine channels from the chip.
std::vector<int16_t> NineChannelSecond() {
    platform::OplChip chip;
    NineChannels([&](int r, int v) { chip.Write(r, v); });
    std::vector<int16_t> samples(kRate);
    chip.Generate(samples.data(), kRate);
    return samples;
}

// The card's output stage on that second: what it adds to the chip.
void OutputStage(benchmark::State& state) {
    const std::vector<int16_t> samples = NineChannelSecond();
    std::vector<float> out(kRate);
    platform::OutputStage stage;
    for (auto _ : state) {
        stage.Process(samples.data(), out.data(), kRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("high-pass, gain, volume, limiter (working on this loud chord), fade");
}
BENCHMARK(OutputStage)->Unit(benchmark::kMillisecond);

// SDL's conversion of that second to what a sound server usually plays, 48 kHz stereo
// 16-bit: what the window's sound costs on top on a real device (the dummy driver of the
// window benchmark takes the chip's rate as it is and converts nothing).
void SdlToDevice(benchmark::State& state) {
    const std::vector<int16_t> samples = NineChannelSecond();
    std::vector<float> out(kRate);
    platform::OutputStage stage;
    stage.Process(samples.data(), out.data(), kRate);
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, kRate, AUDIO_S16SYS, 2, 48000);
    std::vector<int16_t> device(2 * 48000 + 4096);
    for (auto _ : state) {
        SDL_AudioStreamPut(stream, out.data(), static_cast<int>(out.size() * sizeof(float)));
        while (SDL_AudioStreamGet(stream, device.data(), static_cast<int>(device.size() * 2)) > 0) {
        }
        benchmark::DoNotOptimize(device.data());
    }
    SDL_FreeAudioStream(stream);
    state.SetLabel("SDL_AudioStream, 49716 Hz float mono to 48000 Hz 16-bit stereo");
}
BENCHMARK(SdlToDevice)->Unit(benchmark::kMillisecond);

template <typename Chip>
void AdplugChip(benchmark::State& state, std::unique_ptr<Copl> chip, int channelsOut) {
    chip->init();
    NineChannels([&](int r, int v) { chip->write(r, v); });
    std::vector<short> buffer(static_cast<std::size_t>(kRate * channelsOut));
    for (auto _ : state) {
        chip->update(buffer.data(), kRate);
        benchmark::DoNotOptimize(buffer.data());
    }
}

void Nuked(benchmark::State& s) { AdplugChip<CNemuopl>(s, std::make_unique<CNemuopl>(kRate), 2); }
void MameFmopl(benchmark::State& s) {
    AdplugChip<CEmuopl>(s, std::make_unique<CEmuopl>(kRate, true, false), 1);
}
void Ken(benchmark::State& s) {
    AdplugChip<CKemuopl>(s, std::make_unique<CKemuopl>(kRate, true, false), 1);
}
void Woody(benchmark::State& s) {
    AdplugChip<CWemuopl>(s, std::make_unique<CWemuopl>(kRate, true, false), 1);
}
BENCHMARK(Nuked)->Unit(benchmark::kMillisecond);
BENCHMARK(MameFmopl)->Unit(benchmark::kMillisecond);
BENCHMARK(Ken)->Unit(benchmark::kMillisecond);
BENCHMARK(Woody)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
