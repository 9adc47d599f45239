// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse gateway and its five operations, the pointer in screen pixels, the key read.
#pragma once

#include <cstdint>
#include <string>

#include "input/input_state.hpp"

namespace input {

/// One reading of the mouse: buttons -1 pressed / 0 released, position in driver units.
struct MouseReading {
    int16_t left = 0;
    int16_t right = 0;
    int16_t x = 0;
    int16_t y = 0;
};

void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);
/// -1 when a driver and a mouse are present, otherwise 0.
int16_t MouseDetect();
/// 1 shows the pointer, 2 hides it.
void MouseCommand(int fn);
/// Pointer visibility nests: every piece of drawing hides the pointer first and shows it
/// afterwards, so that the pointer is never drawn into the picture.
inline void ShowPointer() { MouseCommand(1); }
inline void HidePointer() { MouseCommand(2); }
/// The pointer hidden for a scope that draws and cannot end the program.
class HiddenPointer {
public:
    HiddenPointer() { HidePointer(); }
    ~HiddenPointer() { ShowPointer(); }
    HiddenPointer(const HiddenPointer&) = delete;
    HiddenPointer& operator=(const HiddenPointer&) = delete;
};
MouseReading MouseRead();
void SetMousePos(int x, int y);
void SetMouseRange(int xMin, int yMin, int xMax, int yMax);

/// `PointerX` <- driver x / 2 rounded half to even, `PointerY` <- driver y.
void UpdatePointer(const MouseReading& reading);

/// One key without waiting: "", one character, or "\0" and the scan code.
std::string ReadKey();
/// Reads and drops every key waiting in the keyboard queue.
void DropKeys();

inline constexpr char kEsc = 27;
inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanUp = 72;
inline constexpr int kScanDown = 80;

inline bool IsEsc(const std::string& key) { return key.size() == 1 && key[0] == kEsc; }

}  // namespace input
