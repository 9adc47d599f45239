// SPDX-License-Identifier: GPL-3.0-or-later
// Which way up a photograph is meant to be seen: the orientation a camera records in the
// photograph's EXIF data, and the image turned upright by it.
#include "orientation.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "common/byte_reader.hpp"

namespace pictures {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

// TIFF numbers in either byte order: "II" little-endian, "MM" big-endian.
struct TiffReader {
    common::ByteReader bytes;
    bool bigEndian = false;

    uint16_t U16() {
        const uint16_t v = bytes.U16();
        return bigEndian ? static_cast<uint16_t>((v >> 8) | (v << 8)) : v;
    }
    uint32_t U32() {
        const uint32_t v = bytes.U32();
        return bigEndian ? (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24) : v;
    }
};

}  // namespace

int ExifOrientation(std::span<const uint8_t> tiff) {
    TiffReader in{common::ByteReader(tiff)};
    const uint8_t first = in.bytes.U8(), second = in.bytes.U8();
    if (first != second || (first != 'I' && first != 'M')) {
        return 1;
    }
    in.bigEndian = first == 'M';
    if (in.U16() != 42) {
        return 1;
    }
    // The first directory: a count, and entries of 12 bytes (tag, type, count, value).
    in.bytes.Seek(in.U32());
    const uint16_t entries = in.U16();
    for (uint16_t i = 0; i < entries && in.bytes.Ok(); ++i) {
        const uint16_t tag = in.U16(), type = in.U16();
        const uint32_t count = in.U32();
        const uint16_t value = in.U16();
        in.bytes.Skip(2);
        if (in.bytes.Ok() && tag == kOrientationTag) {
            return type == kShortType && count == 1 && value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

void TurnUpright(RgbaImage& image, int orientation) {
    if (orientation < 2 || orientation > 8) {
        return;
    }
    // Where the stored pixel of the upright one's top left is, and how far on in the stored
    // pixels one step right and one step down in the upright image go.
    const std::ptrdiff_t w = image.width, h = image.height;
    const std::ptrdiff_t last = (h - 1) * w;
    struct Walk {
        std::ptrdiff_t start, right, down;
    };
    const Walk walks[9] = {
        {},        {0, 1, w},     {w - 1, -1, w},         {last + w - 1, -1, -w}, {last, 1, -w},
        {0, w, 1}, {last, -w, 1}, {last + w - 1, -w, -1}, {w - 1, w, -1}};
    const Walk walk = walks[orientation];
    const bool quarter = orientation >= 5;
    const int width = quarter ? image.height : image.width;
    const int height = quarter ? image.width : image.height;
    std::vector<uint8_t> upright(image.pixels.size());
    // In tiles, so that a quarter turn reads a few stored rows at a time, not all of them for
    // every upright row.
    constexpr int kTile = 64;
    for (int top = 0; top < height; top += kTile) {
        for (int left = 0; left < width; left += kTile) {
            for (int y = top; y < std::min(top + kTile, height); ++y) {
                std::ptrdiff_t from = walk.start + y * walk.down + left * walk.right;
                uint8_t* to = &upright[(static_cast<std::size_t>(y) * width + left) * 4];
                for (int x = left; x < std::min(left + kTile, width);
                     ++x, from += walk.right, to += 4) {
                    std::memcpy(to, &image.pixels[static_cast<std::size_t>(from) * 4], 4);
                }
            }
        }
    }
    image.width = width;
    image.height = height;
    image.pixels.swap(upright);
}

}  // namespace pictures
