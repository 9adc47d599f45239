// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own picture files and the images they hold: reading and writing.
#include "game_picture.hpp"

#include <fstream>
#include <iterator>

#include "platform/files.hpp"

namespace pictures {

namespace {

// Stores the low 16 bits of v with the low byte first, the order Get16 reads back: 20004 (0x4E24)
// becomes 0x24, 0x4E. The caller must have sized out to hold at + 1.
void Put16(std::vector<uint8_t>& out, std::size_t at, int v) {
    out[at] = static_cast<uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

int Get16(const std::vector<uint8_t>& in, std::size_t at) { return in[at] | (in[at + 1] << 8); }

}  // namespace

// All checks come before bytes is assigned, so a false return leaves bytes as it was. The pixels
// must number width * height, because the buffer is sized from those two and not from the vector.
bool EncodePictureFile(const IndexedImage& image, PaletteLayout layout, std::string& bytes,
                       std::string& error) {
    // The length counts the 4 bytes of width and height as well as the pixels, so 65531 pixels is
    // the most that fits. A 200 x 100 image gives 20004, and 20011 with the 7 bytes before it.
    const std::size_t length = 4 + static_cast<std::size_t>(image.width) * image.height;
    if (length > 0xFFFF) {
        error = "the image block does not fit a 16-bit length";
        return false;
    }
    std::size_t size = 7 + length;
    if (layout.offset >= 0) {
        // A block that ends exactly at the offset passes; any gap before the palette stays zero
        // from the buffer's fill.
        if (static_cast<long>(size) > layout.offset) {
            error = "the image block runs into the palette";
            return false;
        }
        if (static_cast<int>(image.palette.size()) < layout.entries) {
            error = "the palette has too few entries";
            return false;
        }
        // The file ends with the last palette entry: offset 45455 with 251 entries gives 46208
        // bytes.
        size =
            static_cast<std::size_t>(layout.offset) + 3 * static_cast<std::size_t>(layout.entries);
    }
    std::vector<uint8_t> out(size, 0);
    out[0] = 0xFD;  // the type marker of a memory image; the game does not look at it
    Put16(out, 5, static_cast<int>(length));
    // The width is stored times 8, and ReadPictureFile divides it again.
    Put16(out, 7, image.width * 8);
    Put16(out, 9, image.height);
    std::copy(image.pixels.begin(), image.pixels.end(), out.begin() + 11);
    if (layout.offset >= 0) {
        for (int i = 0; i < layout.entries; ++i) {
            for (int k = 0; k < 3; ++k) {
                out[layout.offset + 3 * i + k] = static_cast<uint8_t>(image.palette[i][k] & 63);
            }
        }
    }
    bytes.assign(out.begin(), out.end());
    return true;
}

// Encoding comes first, so an image that cannot be encoded never touches the file at path.
bool WritePictureFile(const std::string& path, const IndexedImage& image, PaletteLayout layout,
                      std::string& error) {
    std::string bytes;
    if (!EncodePictureFile(image, layout, bytes, error)) {
        return false;
    }
    if (platform::ReplaceFile(path, bytes) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadPictureFile(const std::string& path, PaletteLayout layout, IndexedImage& image,
                     std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    const std::vector<uint8_t> in((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    // 11 bytes cover the header, width and height, which the Get16 calls below read unchecked.
    if (in.size() < 11) {
        error = path + " is too short for a picture file";
        return false;
    }
    const std::size_t length = static_cast<std::size_t>(Get16(in, 5));
    image.width = Get16(in, 7) / 8;
    image.height = Get16(in, 9);
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    // Together these two tests keep 11 + count within the file, which the pixel copy relies on. A
    // block longer than its pixels is accepted and the surplus ignored. On failure image already
    // has the new width and height but its old pixels.
    if (length < 4 + count || in.size() < 7 + length) {
        error = path + " is shorter than its header says";
        return false;
    }
    image.pixels.assign(in.begin() + 11, in.begin() + 11 + static_cast<long>(count));
    image.palette.clear();
    if (layout.offset >= 0) {
        if (in.size() < static_cast<std::size_t>(layout.offset) + 3 * layout.entries) {
            error = path + " is too short for its palette";
            return false;
        }
        for (int i = 0; i < layout.entries; ++i) {
            const std::size_t at = static_cast<std::size_t>(layout.offset) + 3 * i;
            image.palette.push_back({in[at], in[at + 1], in[at + 2]});
        }
    }
    return true;
}

}  // namespace pictures
