// SPDX-License-Identifier: GPL-3.0-or-later
// What the FM chip costs in real time, on the game's own register writes: a round of each of
// the five songs as the title song, logged by the runner (tessal2-replay beside this program),
// played by libadplug's Nuked OPL3 as it comes, by the fast generate on the same chip state,
// by the game's chip (the fast generate with its gate and headroom), and for comparison by
// libadplug's other emulators; then what the output stage and SDL's conversion to the device
// add to one second of sound with all nine channels playing.
// The figure to read is ms/s: milliseconds of CPU per second of sound (0.01 of one core is
// 10 ms/s).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <adplug/emuopl.h>
#include <adplug/kemuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/opl/fast_opl2.hpp"
#include "platform/opl/opl_chip.hpp"
#include "platform/opl/output_stage.hpp"
#include "support/opl_log.hpp"

namespace {

constexpr int kRate = platform::OplChip::kSampleRate;

struct Write {
    long sample;
    int reg, value;
};

struct Song {
    std::vector<Write> writes;
    long samples;
};

// A round of each song, as ShippedSongTest plays them: the runner's register log of it.
const std::vector<Song>& Songs() {
    static const std::vector<Song> songs = [] {
        namespace fs = std::filesystem;
        const fs::path build = fs::read_symlink("/proc/self/exe").parent_path();
        const fs::path folder =
            fs::temp_directory_path() / ("tessal2-opl-bench-" + std::to_string(getpid()));
        const int seconds[5] = {79, 108, 129, 132, 70};
        std::vector<Song> out;
        for (int n = 1; n <= 5; ++n) {
            fs::remove_all(folder);
            fs::copy(build / "data", folder, fs::copy_options::recursive);
            if (n > 1) {
                fs::copy_file(folder / ("tsl2_" + std::to_string(n) + ".vlj"),
                              folder / "tsl2_1.vlj", fs::copy_options::overwrite_existing);
            }
            std::ofstream(folder / "script.txt") << "wait " << seconds[n - 1] << "\n";
            const std::string run = "cd '" + folder.string() + "' && '" +
                                    (build / "tessal2-replay").string() +
                                    "' --opl-log opl.txt script.txt >/dev/null 2>&1";
            std::system(run.c_str());  // ends with 100, the script run out
            Song song{{}, static_cast<long>(seconds[n - 1]) * kRate};
            for (const testing_support::LoggedOplWrite& w :
                 testing_support::ReadOplLog(folder / "opl.txt")) {
                song.writes.push_back({static_cast<long>(w.seconds * kRate), w.reg, w.value});
            }
            out.push_back(std::move(song));
        }
        fs::remove_all(folder);
        return out;
    }();
    return songs;
}

// Plays every song on a fresh chip: write(reg, value) before its sample, generate(count)
// between writes.
template <typename MakeChip> void PlayLogs(benchmark::State& state, MakeChip makeChip) {
    double seconds = 0;
    for (const Song& song : Songs()) {
        seconds += static_cast<double>(song.samples) / kRate;
    }
    for (auto _ : state) {
        for (const Song& song : Songs()) {
            auto chip = makeChip();
            long now = 0;
            for (std::size_t next = 0; now < song.samples;) {
                while (next < song.writes.size() && song.writes[next].sample <= now) {
                    chip->Write(song.writes[next].reg, song.writes[next].value);
                    ++next;
                }
                const long until = next < song.writes.size()
                                       ? std::min(song.writes[next].sample, song.samples)
                                       : song.samples;
                chip->Generate(static_cast<int>(until - now));
                now = until;
            }
            benchmark::DoNotOptimize(chip.get());
        }
    }
    // CPU time over the seconds of sound made, in milliseconds a second.
    state.counters["per_second_of_sound"] = benchmark::Counter(
        seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each chip behind the same two calls, with a buffer of its own.
struct LibraryNuked {
    std::unique_ptr<opl3_chip> chip = std::make_unique<opl3_chip>();
    LibraryNuked() { OPL3_Reset(chip.get(), kRate); }
    void Write(int reg, int value) {
        OPL3_WriteReg(chip.get(), static_cast<Bit16u>(reg), static_cast<Bit8u>(value));
    }
    void Generate(int count) {
        Bit16s frame[2];
        for (int i = 0; i < count; ++i) {
            OPL3_Generate(chip.get(), frame);
        }
    }
};
struct Fast {
    platform::FastOpl2 chip;
    std::vector<int32_t> mix;
    void Write(int reg, int value) { chip.Write(reg, value); }
    void Generate(int count) {
        mix.resize(static_cast<std::size_t>(count));
        chip.Generate(mix.data(), count);
    }
};
struct Game {
    platform::OplChip chip;
    std::vector<int16_t> samples;
    void Write(int reg, int value) { chip.Write(reg, value); }
    void Generate(int count) {
        samples.resize(static_cast<std::size_t>(count));
        chip.Generate(samples.data(), count);
    }
};
template <typename Emulator> struct Adplug {
    std::unique_ptr<Copl> chip;
    std::vector<short> buffer;
    int channels;
    explicit Adplug(std::unique_ptr<Copl> c, int ch) : chip(std::move(c)), channels(ch) {
        chip->init();
    }
    void Write(int reg, int value) { chip->write(reg, value); }
    void Generate(int count) {
        buffer.resize(static_cast<std::size_t>(count * channels));
        chip->update(buffer.data(), count);
    }
};

void NukedLibrary(benchmark::State& s) {
    PlayLogs(s, [] { return std::make_unique<LibraryNuked>(); });
}
void NukedFast(benchmark::State& s) {
    PlayLogs(s, [] { return std::make_unique<Fast>(); });
}
void GameChip(benchmark::State& s) {
    PlayLogs(s, [] { return std::make_unique<Game>(); });
}
void AdplugNuked(benchmark::State& s) {
    PlayLogs(
        s, [] { return std::make_unique<Adplug<CNemuopl>>(std::make_unique<CNemuopl>(kRate), 2); });
}
void MameFmopl(benchmark::State& s) {
    PlayLogs(s, [] {
        return std::make_unique<Adplug<CEmuopl>>(std::make_unique<CEmuopl>(kRate, true, false), 1);
    });
}
void Ken(benchmark::State& s) {
    PlayLogs(s, [] {
        return std::make_unique<Adplug<CKemuopl>>(std::make_unique<CKemuopl>(kRate, true, false),
                                                  1);
    });
}
void Woody(benchmark::State& s) {
    PlayLogs(s, [] {
        return std::make_unique<Adplug<CWemuopl>>(std::make_unique<CWemuopl>(kRate, true, false),
                                                  1);
    });
}
// The library's Nuked and the fast generate in turns, three times each, so that both see the
// machine as it is; then the rest once.
BENCHMARK(NukedLibrary)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(NukedFast)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(GameChip)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(AdplugNuked)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MameFmopl)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Ken)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Woody)->Unit(benchmark::kMillisecond)->Iterations(1);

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

}  // namespace

BENCHMARK_MAIN();
