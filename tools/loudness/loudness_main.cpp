// SPDX-License-Identifier: GPL-3.0-or-later
// loudness: the EBU R128 figures of the runner's WAV files, one line a file.
//
//   loudness FILE.wav...
#include <cstdio>
#include <string>

#include "loudness.hpp"

// Reads, measures and prints each named file in turn; one that cannot be read gets a message on
// stderr and is skipped, and the rest are still measured.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: loudness FILE.wav...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        loudness::Wav wav;
        std::string error;
        if (!loudness::ReadWav(argv[i], wav, error)) {
            std::fprintf(stderr, "loudness: %s\n", error.c_str());
            // Later successes leave this set, so one unreadable file makes the whole run exit with
            // 1.
            status = 1;
            continue;
        }
        const loudness::Figures f =
            loudness::Measure(wav.samples.data(), wav.samples.size(), wav.rate);
        std::printf("%s: integrated %.1f LUFS, true peak %.1f dBTP, sample peak %.1f dBFS, "
                    "loudness range %.1f LU, %.1f s\n",
                    argv[i], f.integrated, f.truePeak, f.samplePeak, f.range,
                    static_cast<double>(wav.samples.size()) / wav.rate);
    }
    return status;
}
