// SPDX-License-Identifier: GPL-3.0-or-later
// The image files picture files are made from, PNG and JPEG: reading and writing.
#pragma once

#include <string>

#include "game_picture.hpp"

namespace pictures {

/// Reads a PNG or a JPEG (chosen by its first bytes) as true colour, the way up its EXIF
/// orientation says it is seen; a JPEG of printing inks (CMYK or YCCK) as the colours they
/// print. Fails, with a reason that starts with the path, when the file cannot be read, is
/// neither, is damaged or is larger than kMaxImagePixels; nothing of the library's own is
/// printed.
bool ReadImage(const std::string& path, RgbaImage& image, std::string& error);

/// Writes an indexed PNG, the palette's 6-bit intensities spread to 8 bits.
bool WriteIndexedPng(const std::string& path, const IndexedImage& image, std::string& error);

/// Writes a true-colour PNG.
bool WriteRgbaPng(const std::string& path, const RgbaImage& image, std::string& error);

/// The bytes of a puzzle picture file made from the PNG or JPEG at photoPath, turned the way
/// up its EXIF orientation says. False, with a line that names the file and says why, when it
/// cannot be read, is neither, is damaged or is smaller than the puzzle's 300 x 150 pixels.
bool MakePuzzlePictureFile(const std::string& photoPath, std::string& fileBytes,
                           std::string& error);

}  // namespace pictures
