// SPDX-License-Identifier: GPL-3.0-or-later
// Screen services: the 320 x 200 frame, drawing operations, image blocks, the character grid.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "graphics/graphics_state.hpp"

namespace graphics {

/// `PutBlock` actions.
inline constexpr int kOr = 0;
inline constexpr int kAnd = 1;
inline constexpr int kPreset = 2;
inline constexpr int kPset = 3;
inline constexpr int kXor = 4;

void SetGraphicsMode();
void SetTextMode();
void ClearScreen();
void ResetPalette();

void PlotPixel(int x, int y, int colour);
/// Real coordinates are rounded to the nearest pixel, halves to even.
void PlotPixel(float x, float y, int colour);
int ReadPixel(int x, int y);
int ReadPixel(float x, float y);
void DrawLine(int x1, int y1, int x2, int y2, int colour);
void DrawBox(int x1, int y1, int x2, int y2, int colour);
void FillBox(int x1, int y1, int x2, int y2, int colour);
void FloodFill(int x, int y, int paintColour, int borderColour);
void DrawEllipse(int x, int y, float radius, int colour, float aspect);

/// An `ImageBlock` in its buffer: a 16-bit width in bits (pixels x 8), a 16-bit height, then
/// one byte a pixel, row by row. Buffers are the caller's; a block needs 4 + width x height
/// bytes. Picture files carry their blocks in the same layout.
using ImageBlock = std::span<uint8_t>;
using ConstImageBlock = std::span<const uint8_t>;

void GetBlock(int x1, int y1, int x2, int y2, ImageBlock block);
void PutBlock(int x, int y, ConstImageBlock block, int action);
/// The block's width in pixels and its height; 0 for a buffer too short for the header.
int BlockWidth(ConstImageBlock block);
int BlockHeight(ConstImageBlock block);

void SetTextCursor(int row, int column);
void SetTextColor(int colour);
/// Prints on the character grid (or the text screen) at the cursor.
void PrintText(const std::string& text, bool newLine);

/// The palette ports.
void DacIndex(int i);
void DacData(int v);

}  // namespace graphics
