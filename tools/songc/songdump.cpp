// SPDX-License-Identifier: GPL-3.0-or-later
// songdump: prints a song file back as text: its header, its instruments with their operator
// settings, and each channel's rows as the sequencer reads them.
//
//   songdump FILE.vlj
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "song_file.hpp"

namespace {

// Decodes a song file and prints its header, then each channel's operator settings and event
// column, with times in clock ticks. main reads the whole file and stops if Decode refuses it,
// which also guarantees the 1 to 9 channels that PrintChannel divides by. PrintChannel then
// follows one column from the top, carrying the current octave and row time along, because a
// note's name and duration depend on the commands before it.
void PrintOperator(const char* name, const songc::Operator& op) {
    std::printf("    %-9s tremolo=%d vibrato=%d sustained=%d ksr=%d mult=%d scale=%d level=%d "
                "attack=%d decay=%d sustain=%d release=%d\n",
                name, op.r20 >> 7 & 1, op.r20 >> 6 & 1, op.r20 >> 5 & 1, op.r20 >> 4 & 1,
                op.r20 & 15, op.r40 >> 6, op.r40 & 63, op.r60 >> 4, op.r60 & 15, op.r80 >> 4,
                op.r80 & 15);
}

// One channel's column, walked as the sequencer walks it until the loop command.
void PrintChannel(const songc::SongFile& song, int k) {
    const int n = static_cast<int>(song.channels.size());
    const auto rows = song.events.size() / static_cast<std::size_t>(n);
    // Events are stored row by row, so channel k is every n-th word. Reading past the last row
    // gives 0, which lets a command on the final row look for its parameter.
    auto word = [&](std::size_t row) -> int {
        return row < rows
                   ? song.events[row * static_cast<std::size_t>(n) + static_cast<std::size_t>(k)]
                   : 0;
    };
    // The same starting octave that LayOut assumes.
    int octave = 4;
    int rowTicks = 0;
    long ticks = 0;
    int column = 0;
    auto out = [&](const std::string& text) {
        // Wraps before a word that would pass the limit, so no word is split.
        if (column + text.size() > 92) {
            std::printf("\n   ");
            column = 3;
        }
        std::printf(" %s", text.c_str());
        column += static_cast<int>(text.size()) + 1;
    };
    std::printf("   ");
    column = 3;
    for (std::size_t r = 0; r < rows; ++r) {
        const int e = word(r);
        const int p = word(r + 1);
        // The row above counts even when it is a parameter: after a row time of 52 the note is
        // held, after a feedback parameter of 300 or more it is not.
        const bool held = r >= 2 && word(r - 1) < 250;
        switch (e) {
        case 0: out("."); break;
        case songc::kRest:
            out("rest:" + std::to_string(songc::TicksForHundredths(p)));
            ticks += songc::TicksForHundredths(p);
            // Steps over the parameter; otherwise a rest of 67 hundredths would next be read as
            // the note code of a C.
            ++r;
            break;
        case songc::kOctave:
            octave = p;
            out("octave:" + std::to_string(p));
            ++r;
            break;
        case songc::kRowTime:
            rowTicks = songc::TicksForHundredths(p);
            out("rowtime:" + std::to_string(rowTicks));
            ++r;
            break;
        case songc::kWave:
            out("wave:" + std::to_string(p - 300));
            ++r;
            break;
        case songc::kFeedback:
            // The parameter is 300 plus feedback x 2 plus the connection bit: 307 prints as
            // feedback 3, additive.
            out("feedback:" + std::to_string((p - 300) >> 1 & 7) +
                ((p - 300) & 1 ? ",additive" : ",fm"));
            ++r;
            break;
        case songc::kLoop:
            out("loop");
            std::printf("\n    # %ld ticks, %.1f s before the loop\n", ticks,
                        ticks * songc::kTickSeconds);
            // Rows below the loop command are not printed; in a shorter channel Compile fills them
            // with zeros.
            return;
        default: {
            const std::string name = songc::NoteName(static_cast<int16_t>(e), octave);
            if (name.empty()) {
                // Appended rather than "?" + ...: GCC 12 warns falsely of an overlapping copy.
                std::string unknown = "?";
                unknown += std::to_string(e);
                out(unknown);
            } else if (held) {
                out(name);
                ticks += rowTicks;
            } else {
                // Adds no ticks, since the rest that LayOut writes after such a note carries its
                // whole length.
                out(name + "(unheld)");
            }
        }
        }
    }
    std::printf("\n    # no loop command\n");
}

}  // namespace

// Returns 2 for a wrong argument count and 1 for a file that cannot be opened or decoded.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: songdump FILE\n");
        return 2;
    }
    // Binary mode keeps the bytes from being altered by newline translation.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "songdump: cannot read %s\n", argv[1]);
        return 1;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    songc::SongFile song;
    std::string error;
    if (!songc::Decode(bytes, song, error)) {
        std::fprintf(stderr, "songdump: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const int n = static_cast<int>(song.channels.size());
    std::printf("# %s: version %.7g, %d channels, song length %d, %zu event words\n", argv[1],
                static_cast<double>(song.version), n, song.songLength, song.events.size());
    std::printf("# lengths are in clock ticks of %.4f s\n", songc::kTickSeconds);
    for (int k = 0; k < n; ++k) {
        const songc::Channel& c = song.channels[static_cast<std::size_t>(k)];
        std::printf("channel %d%s\n", k + 1, c.enabled ? "" : " off");
        PrintOperator("modulator", c.modulator);
        PrintOperator("carrier", c.carrier);
        PrintChannel(song, k);
        std::printf("end\n");
    }
    return 0;
}
