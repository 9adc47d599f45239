// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own picture files and the images they hold: reading and writing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

/// One palette entry in DAC intensities 0..63.
using Colour = std::array<uint8_t, 3>;

/// An indexed image with its palette (the palette may be empty).
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // row by row
    std::vector<Colour> palette;
};

/// A true-colour image, 4 bytes a pixel (red, green, blue, alpha).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// The largest photograph a picture file is made from: 100 million pixels, 400 MB as true
/// colour.
inline constexpr long kMaxImagePixels = 100'000'000;

/// Where a picture file keeps its palette.
struct PaletteLayout {
    long offset = -1;  // -1: no palette
    int entries = 0;
};
inline constexpr PaletteLayout kPuzzlePalette{45455, 251};
inline constexpr PaletteLayout kTitlePalette{16871, 256};
inline constexpr PaletteLayout kNoPalette{};

/// A picture file's bytes: the 7-byte header, the image block, and the palette at its offset.
/// Fails (false, with a reason) when the block would run into the palette.
bool EncodePictureFile(const IndexedImage& image, PaletteLayout layout, std::string& bytes,
                       std::string& error);

/// Writes a picture file, made as EncodePictureFile makes it.
bool WritePictureFile(const std::string& path, const IndexedImage& image, PaletteLayout layout,
                      std::string& error);

/// Reads a picture file back; the palette is read when the layout has one.
bool ReadPictureFile(const std::string& path, PaletteLayout layout, IndexedImage& image,
                     std::string& error);

/// A DAC intensity 0..63 as an 8-bit one, and back to the nearest DAC intensity.
inline uint8_t DacTo8(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }
inline uint8_t EightToDac(uint8_t v) { return static_cast<uint8_t>((v * 63 + 127) / 255); }

}  // namespace pictures
