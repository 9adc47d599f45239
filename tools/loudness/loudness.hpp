// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness of the game's sound as EBU R128 measures it (libebur128), read from a WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loudness {

/// A mono 16-bit PCM WAV file, as the runner writes it.
struct Wav {
    int rate = 0;
    std::vector<int16_t> samples;
};

/// Reads a mono 16-bit PCM WAV file; false with a message when it is not one.
bool ReadWav(const std::string& path, Wav& wav, std::string& error);

struct Figures {
    double integrated = 0;  // LUFS, K-weighted and gated
    double truePeak = 0;    // dBTP
    double samplePeak = 0;  // dBFS
    double range = 0;       // LU, the loudness range
};

/// The figures of a mono stream, measured as one channel.
Figures Measure(const int16_t* samples, std::size_t count, int rate);

/// The loudest sample of a stretch, in dBFS (-inf for silence).
double PeakDbfs(const int16_t* samples, std::size_t count);

}  // namespace loudness
