// SPDX-License-Identifier: GPL-3.0-or-later
// The headless machine: a virtual clock, a scripted hand, real pixels kept for shots.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::headless {

/// One line of a runner script.
struct Command {
    enum class Kind { Wait, Move, Down, Up, Key, Shot, Call };
    Kind kind = Kind::Wait;
    double seconds = 0;          // Wait
    int x = 0, y = 0;            // Move, in screen pixels
    int button = 0;              // Down, Up: 1 left, 2 right
    std::string text;            // Key: the key as the queue holds it; Shot: the file
    std::function<void()> call;  // Call: a test's own step, run at that instant
    int line = 0;                // where the script had it
};

/// Parses a script; on a malformed line returns false with "line N: ..." in error.
bool ParseScript(const std::string& source, std::vector<Command>& commands, std::string& error);

/// Where the virtual clock starts unless a run says otherwise: noon, in seconds after midnight.
inline constexpr double kNoon = 43200;

struct Options {
    double startTime = kNoon;  // virtual seconds after midnight
    bool noMouse = false;
    std::string oplLog;   // one line per register write
    std::string textLog;  // one line per printed text
    std::string wav;      // the sound as the card plays it: the chip through the output stage
    std::string chipWav;  // the FM chip's own samples
    bool sleeps = false;  // the loop sleeps in virtual time wherever the window's would
};

/// Powers the machine on: resets it, sets the virtual clock, opens the logs.
void Start(const Options& options);
/// Runs the script from now on; when it ends, the next platform call stops the game (100).
void RunScript(std::vector<Command> commands);
/// Flushes the logs and writes the WAV file.
void Finish();

/// Virtual seconds after midnight.
double Now();
/// Virtual time each mouse, key or clock call costs (100 microseconds unless a test says).
void SetCallCost(double seconds);
/// Virtual seconds the loop has slept since the start (with `Options::sleeps`).
double SleptSeconds();
/// Moves the virtual clock (tests that step the clock by hand).
void SetNow(double seconds);

/// One register write as the chip saw it, when recording.
struct OplRecord {
    double time;
    int reg;
    int value;
};
void RecordOplWrites(bool on);
const std::vector<OplRecord>& OplWrites();
void ClearOplWrites();

/// Every text printed so far, when recording (tests).
const std::vector<std::string>& PrintedTexts();
/// Every file the game could not go on without, as "file: message" (tests).
const std::vector<std::string>& FileFailures();
/// Every notice of the port's own shown so far (tests).
const std::vector<std::string>& PortNotices();

/// The frame with the DAC's palette as a 320 x 200 indexed PNG (no pointer).
bool WriteShot(const std::string& fileName);

}  // namespace platform::headless
