// SPDX-License-Identifier: GPL-3.0-or-later
// The machine the game runs on: frame buffer and DAC, mouse driver, keyboard, clock, FM chip.
#pragma once

#include <cstdint>
#include <string>

// Everything the game knows of the machine goes through these calls. Three back ends implement
// them and are chosen at link time: sdl/ (a real window, mouse, keyboard and sound), headless/
// (virtual clock, scripted hand, real pixels kept for shots) and web/ (a canvas in a browser
// page, its sound in an audio worklet). Game code never includes anything of a back end.
namespace platform {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;

/// Seconds of one tick of the PC timer: 65536 / 1193180 s, about 18.2 ticks a second.
inline constexpr double kTickSeconds = 65536.0 / 1193180.0;

/// Thrown by a platform call or by the game's own way out; caught only at the entry, so the
/// program unwinds there and ends with this status.
struct ProgramEnd {
    int status;
};

/// Ends the program with this status by unwinding to the entry.
[[noreturn]] void EndProgram(int status);

// ---- Display -------------------------------------------------------------------------------

/// The 320 x 200 frame buffer of palette indices, row by row.
uint8_t* FrameBuffer();

/// Tells the back end that the frame buffer was written.
void FrameTouched();

/// VGA DAC ports: select register i (port 0x3C8); store the next component (port 0x3C9):
/// red, green, blue, then the index moves on. Only the low 6 bits of v count.
void DacIndex(int i);
void DacData(int v);

/// Reads back register i as (red, green, blue), each 0..63.
void DacRead(int i, uint8_t rgb[3]);

/// Every text the game prints on the character grid or the text screen, as it was printed.
/// The window back end echoes the text screen to the console.
void TextPrinted(const std::string& text, bool onTextScreen);

/// A file the game cannot go on without is missing or damaged: the game shows `message` (as it
/// has it) and ends. The window back end also writes it to standard error, with the file and
/// the folder the game looked in.
void FileFails(const std::string& file, const std::string& message);

// ---- Mouse driver (INT 33h functions 0, 1, 2, 3, 4, 7, 8) -------------------------------------

/// One call of the mouse driver; the four registers go in and come back.
void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);

// ---- Keyboard ------------------------------------------------------------------------------

/// One key from the keyboard queue without waiting: "" when none, one character, or two
/// characters (0, then the scan code) for an extended key.
std::string KeyRead();

// ---- Clock ---------------------------------------------------------------------------------

/// The time of day in seconds, advancing in timer ticks. It does not wrap at midnight.
float TimeOfDay();

// ---- FM synthesizer ------------------------------------------------------------------------

/// One register write of the YM3812 (address port 0x388, data port 0x389), low bytes only.
void OplWrite(int reg, int value);

// ---- Random numbers ------------------------------------------------------------------------

/// Seeds the game's random generator (at start-up, from the time of day).
void Randomize(float seed);

/// The next number of the game's random generator, uniform in [0, 1).
float Rnd();

}  // namespace platform
