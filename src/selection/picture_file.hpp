// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files: the seven image files, their palettes, the puzzle picture, tiled backgrounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace selection {

/// The most the game reads of a picture file: the largest data block (65535 bytes) and its
/// header; a larger file is not a picture file and is refused unread.
inline constexpr std::size_t kPictureFileBound = 131072;

enum class PictureProblem { None, TooShort, TooLarge };

/// Copies the data block of a picture file's bytes into the buffer; a block that the bytes cut
/// short or that is larger than the buffer leaves the buffer as it was.
[[nodiscard]] PictureProblem CopyImageBytes(std::span<const uint8_t> bytes,
                                            std::span<uint8_t> buffer);
/// Reads n palette entries at byte offset p of a picture file's bytes into `TargetPalette`
/// 0..n - 1, the music ticking between entries when asked; false when the bytes end first.
[[nodiscard]] bool PaletteFromBytes(std::span<const uint8_t> bytes, long p, int n, bool tickMusic);

/// Copies the file's data block into the buffer; a file that is missing, short, or larger than
/// the buffer ends the program with a message naming it.
void LoadFileImage(const std::string& fileName, std::span<uint8_t> buffer);
/// Reads n palette entries at byte offset p into `TargetPalette` 0..n - 1.
void ReadPalette(const std::string& fileName, long p, int n, bool tickMusic);
void ShowPicture();
void LoadPicture(const std::string& fileName);
void TileBackground();

}  // namespace selection
