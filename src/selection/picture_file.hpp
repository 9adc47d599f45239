// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files: the seven image files, their palettes, the puzzle picture, tiled backgrounds.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace selection {

/// Copies the file's data block into the buffer; a file that is missing, short, or larger than
/// the buffer ends the program with a message naming it.
void LoadFileImage(const std::string& fileName, std::span<uint8_t> buffer);
/// Reads n palette entries at byte offset p into `TargetPalette` 0..n - 1.
void ReadPalette(const std::string& fileName, long p, int n, bool tickMusic);
void ShowPicture();
void LoadPicture(const std::string& fileName);
void TileBackground();

}  // namespace selection
