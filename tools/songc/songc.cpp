// SPDX-License-Identifier: GPL-3.0-or-later
// songc: compiles a song written in the project's text notation into a song file.
//
//   songc SOURCE.song OUTPUT.vlj
//
// The notation is described in assets/songs/README.md. The compiler lays every note and
// rest out as the sequencer will play it, so that what is written is what is heard.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "song_file.hpp"

namespace {

using songc::Code;

// Lengths are counted in 1/96 of a whole note, so that dotted notes and triplets are exact.
constexpr int kWhole = 96;
constexpr int kQuarter = kWhole / 4;
// The longest note a row time can hold: its hundredths must stay below 250.
constexpr int kMaxHeldTicks = 45;

struct Fail {
    std::string message;
};

[[noreturn]] void Error(int line, const std::string& message) {
    throw Fail{"line " + std::to_string(line) + ": " + message};
}

struct Instrument {
    songc::Operator modulator, carrier;
    int feedback = 0;
    int connection = 0;  // 0 frequency modulation, 1 both operators heard
    bool haveModulator = false, haveCarrier = false;
};

// One note or rest of a channel: semitone -1 for a rest.
struct Step {
    int semitone = -1;
    int octave = 0;
    int length = 0;  // in 1/96 whole notes
    int line = 0;
};

struct ChannelSource {
    std::string name;
    std::string instrument;
    bool enabled = true;
    std::vector<Step> steps;
    int line = 0;
};

struct SongSource {
    std::string piece, composer;
    double tempo = 0;  // quarter notes a minute
    std::map<std::string, Instrument> instruments;
    std::vector<ChannelSource> channels;
};

// A comment runs from a '#' at the start of a word to the end of the line; inside a word
// '#' is a sharp (F#4).
std::string StripComment(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
            return text.substr(0, i);
        }
    }
    return text;
}

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string t;
    while (in >> t) {
        out.push_back(t);
    }
    return out;
}

int Number(const std::string& text, int line, int low, int high, const std::string& what) {
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(text, &used, 0);
    } catch (...) {
        Error(line, "'" + text + "' is not a number for " + what);
    }
    if (used != text.size()) {
        Error(line, "'" + text + "' is not a number for " + what);
    }
    if (v < low || v > high) {
        Error(line, what + " must be " + std::to_string(low) + ".." + std::to_string(high));
    }
    return v;
}

songc::Operator ParseOperator(const std::vector<std::string>& tokens, int line) {
    int tremolo = 0, vibrato = 0, sustained = 0, ksr = 0, mult = 1, scale = 0, level = 0;
    int attack = 15, decay = 0, sustain = 0, release = 0;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::size_t eq = tokens[i].find('=');
        if (eq == std::string::npos) {
            Error(line, "expected name=value, got '" + tokens[i] + "'");
        }
        const std::string key = tokens[i].substr(0, eq);
        const std::string value = tokens[i].substr(eq + 1);
        if (key == "tremolo")
            tremolo = Number(value, line, 0, 1, key);
        else if (key == "vibrato")
            vibrato = Number(value, line, 0, 1, key);
        else if (key == "sustained")
            sustained = Number(value, line, 0, 1, key);
        else if (key == "ksr")
            ksr = Number(value, line, 0, 1, key);
        else if (key == "mult")
            mult = Number(value, line, 0, 15, key);
        else if (key == "scale")
            scale = Number(value, line, 0, 3, key);
        else if (key == "level")
            level = Number(value, line, 0, 63, key);
        else if (key == "attack")
            attack = Number(value, line, 0, 15, key);
        else if (key == "decay")
            decay = Number(value, line, 0, 15, key);
        else if (key == "sustain")
            sustain = Number(value, line, 0, 15, key);
        else if (key == "release")
            release = Number(value, line, 0, 15, key);
        else
            Error(line, "unknown operator setting '" + key + "'");
    }
    songc::Operator op;
    op.r20 = tremolo << 7 | vibrato << 6 | sustained << 5 | ksr << 4 | mult;
    op.r40 = scale << 6 | level;
    op.r60 = attack << 4 | decay;
    op.r80 = sustain << 4 | release;
    return op;
}

// A length after a note: "/4", "/8.", "/2+8" (a half tied to an eighth).
int ParseLength(const std::string& text, int line) {
    int total = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            ++j;
        }
        if (j == i) {
            Error(line, "bad length '/" + text + "'");
        }
        const int d = std::stoi(text.substr(i, j - i));
        if (d <= 0 || kWhole % d != 0) {
            Error(line, "length /" + std::to_string(d) + " is not one of 1 2 3 4 6 8 12 16 24 32");
        }
        int part = kWhole / d;
        int add = part;
        while (j < text.size() && text[j] == '.') {
            add /= 2;
            part += add;
            ++j;
        }
        total += part;
        if (j < text.size()) {
            if (text[j] != '+') {
                Error(line, "bad length '/" + text + "'");
            }
            ++j;
        }
        i = j;
    }
    if (total == 0) {
        Error(line, "empty length");
    }
    return total;
}

// The body of a channel: notes, rests, bar lines and repeated groups "( ... )x2".
void ParseBody(std::istream& in, int& line, ChannelSource& channel) {
    std::vector<std::vector<Step>> groups(1);
    int length = kQuarter;
    std::string text;
    while (std::getline(in, text)) {
        ++line;
        text = StripComment(text);
        for (const std::string& t : Tokens(text)) {
            if (t == "end") {
                if (groups.size() != 1) {
                    Error(line, "a '(' group is not closed");
                }
                channel.steps = groups[0];
                return;
            }
            if (t == "|") {
                continue;
            }
            if (t == "(") {
                groups.emplace_back();
                continue;
            }
            if (t[0] == ')') {
                if (groups.size() == 1) {
                    Error(line, "')' without '('");
                }
                int times = 1;
                if (t.size() > 1) {
                    if (t[1] != 'x') {
                        Error(line, "expected ')xN', got '" + t + "'");
                    }
                    times = Number(t.substr(2), line, 1, 100, "a repeat count");
                }
                std::vector<Step> group = std::move(groups.back());
                groups.pop_back();
                for (int i = 0; i < times; ++i) {
                    groups.back().insert(groups.back().end(), group.begin(), group.end());
                }
                continue;
            }
            Step step;
            step.line = line;
            std::size_t i = 0;
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
            if (letter == 'R') {
                i = 1;
            } else if (letter >= 'A' && letter <= 'G') {
                static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G above C
                int semitone = kSemitone[letter - 'A'];
                i = 1;
                if (i < t.size() && t[i] == '#') {
                    ++semitone;
                    ++i;
                } else if (i < t.size() && t[i] == 'b') {
                    --semitone;
                    ++i;
                }
                if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) {
                    Error(line, "note '" + t + "' has no octave");
                }
                int octave = t[i] - '0';
                ++i;
                // B#3 is C4, Cb4 is B3.
                if (semitone < 0) {
                    semitone += 12;
                    --octave;
                } else if (semitone > 11) {
                    semitone -= 12;
                    ++octave;
                }
                step.semitone = semitone;
                step.octave = octave;
            } else {
                Error(line, "unknown word '" + t + "'");
            }
            if (i < t.size()) {
                if (t[i] != '/') {
                    Error(line, "unknown word '" + t + "'");
                }
                length = ParseLength(t.substr(i + 1), line);
            }
            step.length = length;
            groups.back().push_back(step);
        }
    }
    Error(line, "channel '" + channel.name + "' has no 'end'");
}

SongSource Parse(std::istream& in) {
    SongSource song;
    int line = 0;
    std::string text;
    Instrument* instrument = nullptr;
    while (std::getline(in, text)) {
        ++line;
        const std::string full = text;
        text = StripComment(text);
        const std::vector<std::string> t = Tokens(text);
        if (t.empty()) {
            continue;
        }
        auto rest = [&]() {
            const std::size_t at = full.find(t[0]) + t[0].size();
            std::string r = full.substr(at);
            const std::size_t a = r.find_first_not_of(" \t");
            return a == std::string::npos ? std::string() : r.substr(a);
        };
        if (instrument != nullptr) {
            if (t[0] == "end") {
                if (!instrument->haveModulator || !instrument->haveCarrier) {
                    Error(line, "an instrument needs a modulator and a carrier line");
                }
                instrument = nullptr;
            } else if (t[0] == "modulator") {
                instrument->modulator = ParseOperator(t, line);
                instrument->haveModulator = true;
            } else if (t[0] == "carrier") {
                instrument->carrier = ParseOperator(t, line);
                instrument->haveCarrier = true;
            } else if (t[0] == "feedback" && t.size() == 2) {
                instrument->feedback = Number(t[1], line, 0, 7, "feedback");
            } else if (t[0] == "connection" && t.size() == 2 &&
                       (t[1] == "fm" || t[1] == "additive")) {
                instrument->connection = t[1] == "additive" ? 1 : 0;
            } else {
                Error(line,
                      "expected modulator, carrier, feedback N, connection fm|additive or end");
            }
            continue;
        }
        if (t[0] == "piece") {
            song.piece = rest();
        } else if (t[0] == "composer") {
            song.composer = rest();
        } else if (t[0] == "tempo" && t.size() == 2) {
            song.tempo = Number(t[1], line, 20, 400, "tempo");
        } else if (t[0] == "instrument" && t.size() == 2) {
            if (song.instruments.count(t[1]) != 0) {
                Error(line, "instrument '" + t[1] + "' is defined twice");
            }
            instrument = &song.instruments[t[1]];
        } else if (t[0] == "channel" && (t.size() == 3 || (t.size() == 4 && t[3] == "off"))) {
            ChannelSource c;
            c.name = t[1];
            c.instrument = t[2];
            c.enabled = t.size() == 3;
            c.line = line;
            if (song.instruments.count(c.instrument) == 0) {
                Error(line, "instrument '" + c.instrument + "' is not defined above");
            }
            ParseBody(in, line, c);
            song.channels.push_back(std::move(c));
        } else {
            Error(line, "unknown line '" + t[0] + "'");
        }
    }
    if (instrument != nullptr) {
        Error(line, "an instrument has no 'end'");
    }
    if (song.piece.empty() || song.composer.empty()) {
        Error(line, "a song names its piece and its composer ('piece ...', 'composer ...')");
    }
    if (song.tempo == 0) {
        Error(line, "no tempo");
    }
    if (song.channels.empty() || song.channels.size() > 9) {
        Error(line, "a song has 1 to 9 channels");
    }
    return song;
}

// Lays one channel out as sequencer rows. The sequencer's rules that shape this:
// - a note is held for the channel's row time only if the row above it is below 250 and it
//   is not in the channel's first two rows, so every channel opens with commands and a row
//   time is set again after a parameter of 250 or more;
// - a rest (255) holds for its own time and does not key off what sounds until its end;
// - a held note is keyed off at its end, so each note is attacked anew;
// - an empty row costs no time, so silence is always written as a rest.
struct Layout {
    std::vector<int16_t> words;
    long ticks = 0;
};

// The tempo as the sequencer can keep it: a whole number of clock ticks a quarter note, the
// nearest to the tempo asked for (109 a minute is 10 ticks, really 109.2 a minute).
int TicksPerQuarter(double tempo) {
    return std::max(1, static_cast<int>(std::lround(60.0 / tempo / songc::kTickSeconds)));
}

// The ticks a length lasts: always the same whole number, or the score cannot be played
// steadily at this tempo (a sixteenth at 10 ticks a quarter would be 2.5).
int TicksFor(int length, int ticksPerQuarter, double tempo, int line) {
    if (length * ticksPerQuarter % kQuarter == 0) {
        return length * ticksPerQuarter / kQuarter;
    }
    const int multiple = kQuarter / std::gcd(length, kQuarter);
    const double exact = 60.0 / tempo / songc::kTickSeconds;
    const int steady =
        std::max(multiple, static_cast<int>(std::lround(exact / multiple)) * multiple);
    char text[200];
    std::snprintf(text, sizeof text,
                  "a note of %d/96 would last %.2f clock ticks at tempo %g (%d ticks a quarter); "
                  "it needs a quarter of a multiple of %d ticks, such as tempo %ld (%d ticks)",
                  length, static_cast<double>(length) * ticksPerQuarter / kQuarter, tempo,
                  ticksPerQuarter, multiple, std::lround(60.0 / (steady * songc::kTickSeconds)),
                  steady);
    Error(line, text);
}

Layout LayOut(const SongSource& song, const ChannelSource& c) {
    const Instrument& ins = song.instruments.at(c.instrument);
    const int connectionValue = ins.feedback << 1 | ins.connection;
    const int ticksPerQuarter = TicksPerQuarter(song.tempo);
    Layout out;
    int rowTicks = -1;
    int octave = 4;  // where the sequencer starts
    auto emit = [&](int w) { out.words.push_back(static_cast<int16_t>(w)); };
    auto lastWord = [&]() { return out.words.empty() ? 0 : out.words.back(); };

    // Every channel opens with the same three commands, one call each, so that all channels
    // reach their first note or rest on the same call: the feedback and connection, the octave
    // and the row time of the channel's first note.
    int firstBlock = 4;
    int firstTicks = 1;
    for (const Step& s : c.steps) {
        int16_t code = 0;
        if (s.semitone >= 0 && songc::NoteCode(s.semitone, s.octave, code, firstBlock)) {
            firstTicks = std::clamp(TicksFor(s.length, ticksPerQuarter, song.tempo, s.line), 1,
                                    kMaxHeldTicks);
            break;
        }
    }
    emit(Code::kFeedback);
    emit(300 + connectionValue);
    emit(Code::kOctave);
    emit(firstBlock);
    octave = firstBlock;
    emit(Code::kRowTime);
    emit(songc::HundredthsForTicks(firstTicks));
    rowTicks = firstTicks;

    long tickAt = 0;
    for (const Step& s : c.steps) {
        const int ticks = TicksFor(s.length, ticksPerQuarter, song.tempo, s.line);
        tickAt += ticks;
        if (s.semitone < 0) {
            emit(Code::kRest);
            emit(songc::HundredthsForTicks(ticks));
            continue;
        }
        int16_t code = 0;
        int block = 0;
        if (!songc::NoteCode(s.semitone, s.octave, code, block)) {
            Error(s.line, "a note outside the chip's range (C#0 .. C8)");
        }
        if (block != octave) {
            emit(Code::kOctave);
            emit(block);
            octave = block;
        }
        if (ticks <= kMaxHeldTicks) {
            if (ticks != rowTicks || lastWord() >= 250) {
                emit(Code::kRowTime);
                emit(songc::HundredthsForTicks(ticks));
                rowTicks = ticks;
            }
            emit(code);
        } else {
            // Too long for a row time: a parameter of 250 or more above the note keeps it
            // from being held, so it sounds on through the rest that follows, which times it.
            emit(Code::kFeedback);
            emit(300 + connectionValue);
            emit(code);
            emit(Code::kRest);
            emit(songc::HundredthsForTicks(ticks));
        }
    }
    emit(Code::kLoop);
    out.ticks = tickAt;
    return out;
}

songc::SongFile Compile(const SongSource& song) {
    songc::SongFile file;
    std::vector<Layout> layouts;
    const int n = static_cast<int>(song.channels.size());
    for (const ChannelSource& c : song.channels) {
        layouts.push_back(LayOut(song, c));
        const Instrument& ins = song.instruments.at(c.instrument);
        songc::Channel ch;
        ch.modulator = ins.modulator;
        ch.carrier = ins.carrier;
        ch.enabled = c.enabled ? 1 : 0;
        file.channels.push_back(ch);
    }
    // Channels meet only at the loop command: each must take the same time to reach it.
    for (std::size_t k = 1; k < layouts.size(); ++k) {
        if (layouts[k].ticks != layouts[0].ticks) {
            Error(song.channels[k].line, "channel '" + song.channels[k].name + "' lasts " +
                                             std::to_string(layouts[k].ticks) +
                                             " ticks, channel '" + song.channels[0].name + "' " +
                                             std::to_string(layouts[0].ticks));
        }
    }
    std::size_t rows = 0;
    for (const Layout& l : layouts) {
        rows = std::max(rows, l.words.size());
    }
    file.events.assign(rows * static_cast<std::size_t>(n), 0);
    long maxPos = 1;
    for (int k = 0; k < n; ++k) {
        const Layout& l = layouts[static_cast<std::size_t>(k)];
        for (std::size_t r = 0; r < l.words.size(); ++r) {
            file.events[r * static_cast<std::size_t>(n) + static_cast<std::size_t>(k)] = l.words[r];
        }
        // Row start of the loop command, the furthest this channel gets.
        maxPos = std::max(maxPos, static_cast<long>(l.words.size() - 1) * n + 1);
    }
    // The sequencer sends a channel back to row 1 once its row start reaches
    // (n + 1) x SongLength / n, so the song length must keep that beyond the loop command.
    long length = (static_cast<long>(n) * maxPos) / (n + 1) + 1;
    while (static_cast<double>((n + 1) * length) / n <= static_cast<double>(maxPos)) {
        ++length;
    }
    if ((n + 1) * length > 32767) {
        throw Fail{"the song is too long: " + std::to_string(rows) + " rows of " +
                   std::to_string(n) + " channels need an event array of " +
                   std::to_string((n + 1) * length) + " words (at most 32767)"};
    }
    file.songLength = static_cast<int16_t>(length);
    std::fprintf(stderr, "%s (%s): %d channels, %zu rows, %.1f s before the loop\n",
                 song.piece.c_str(), song.composer.c_str(), n, rows,
                 layouts[0].ticks * songc::kTickSeconds);
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: songc SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "songc: cannot read %s\n", argv[1]);
        return 1;
    }
    try {
        const SongSource song = Parse(in);
        const std::vector<uint8_t> bytes = Encode(Compile(song));
        if (platform::ReplaceFile(argv[2], std::string(bytes.begin(), bytes.end())) != 0) {
            std::fprintf(stderr, "songc: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const Fail& f) {
        std::fprintf(stderr, "%s: %s\n", argv[1], f.message.c_str());
        return 1;
    }
    return 0;
}
