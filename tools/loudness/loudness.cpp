// SPDX-License-Identifier: GPL-3.0-or-later
// EBU R128 figures by libebur128, the standard implementation of ITU-R BS.1770.
#include "loudness.hpp"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace loudness {
namespace {

// Walks the chunks of a WAV file held whole in memory to get its rate and samples, and has
// libebur128 work out loudness and peaks from such samples. The byte helpers join little-endian
// fields without checking bounds, so ReadWav compares sizes before it calls them. Peaks from the
// library and from the plain scan both pass through Decibels, which takes a ratio to full scale.
uint32_t Get32(const std::vector<uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Get16(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// A ratio of 0.5 gives about -6.02 dB; zero gives minus infinity.
double Decibels(double ratio) {
    return ratio > 0 ? 20.0 * std::log10(ratio) : -std::numeric_limits<double>::infinity();
}

// ebur128_destroy takes the address of the pointer, so it is given that of the local copy.
struct StateCloser {
    void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
};

}  // namespace

bool ReadWav(const std::string& path, Wav& wav, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = path + " is not a WAV file";
        return false;
    }
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Get32(b, at + 4);
        const std::size_t body = at + 8;
        // Subtracting avoids a sum that could wrap where size_t has 32 bits; the loop condition
        // keeps body within the file. A chunk that claims more bytes than remain ends the walk,
        // and the read fails.
        if (size > b.size() - body) {
            break;
        }
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (Get16(b, body) != 1 || Get16(b, body + 2) != 1 || Get16(b, body + 14) != 16) {
                error = path + " is not mono 16-bit PCM";
                return false;
            }
            wav.rate = static_cast<int>(Get32(b, body + 4));
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0 && haveFormat) {
            // An odd last byte is dropped: a size of 5 gives 2 samples.
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i) {
                wav.samples[i] = static_cast<int16_t>(Get16(b, body + 2 * i));
            }
            return true;
        }
        // Chunks are padded to even length: a body at 20 with size 5 puts the next header at 26.
        at = body + size + (size & 1);
    }
    error = path + " has no mono 16-bit PCM data";
    return false;
}

Figures Measure(const int16_t* samples, std::size_t count, int rate) {
    std::unique_ptr<ebur128_state, StateCloser> state(ebur128_init(
        1, static_cast<unsigned long>(rate),
        EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_SAMPLE_PEAK));
    Figures f;
    if (!state) {
        // NaN marks figures that could not be measured, where zeros would pass for real readings.
        f.integrated = f.truePeak = f.samplePeak = f.range = std::nan("");
        return f;
    }
    // The game's one channel is weighed as one channel (as a meter reads a mono file by
    // default); the two speakers that both play it sound 3 dB louder than this.
    ebur128_add_frames_short(state.get(), samples, count);
    double peak = 0, truePeak = 0;
    ebur128_loudness_global(state.get(), &f.integrated);
    ebur128_loudness_range(state.get(), &f.range);
    ebur128_sample_peak(state.get(), 0, &peak);
    ebur128_true_peak(state.get(), 0, &truePeak);
    f.samplePeak = Decibels(peak);
    f.truePeak = Decibels(truePeak);
    return f;
}

double PeakDbfs(const int16_t* samples, std::size_t count) {
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Widened to int first, as 32768 does not fit in 16 bits; a sample of -32768 gives exactly
        // 0 dBFS.
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return Decibels(peak / 32768.0);
}

}  // namespace loudness
