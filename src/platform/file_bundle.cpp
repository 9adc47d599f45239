// SPDX-License-Identifier: GPL-3.0-or-later
// The player's files as one file. Little-endian throughout:
//   "TESSAL2F"  version (u32, 1)  count (u32)
//   count times: name length (u16), name, length (u32), bytes
//   CRC-32 (u32, as PNG and zip have it) of all the bytes before it
#include "platform/file_bundle.hpp"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Turns a list of named files into one string and back. Packing appends the fields in order and
// closes with a checksum of all that precedes it; unpacking checks the magic, then the checksum,
// then the version, and only then walks the entries. Both sides share the little-endian number
// format, and a cursor that never passes the start of the checksum bounds the reading. Any failure
// empties the result and gives a reason.
constexpr char kMagic[] = "TESSAL2F";
constexpr std::size_t kMagicLength = sizeof kMagic - 1;
constexpr uint32_t kVersion = 1;
constexpr std::size_t kLongestName = 64;

// Table-driven, one byte per step; the table is built on the first call. Taking a length lets the
// reader hash a bundle without its last four bytes.
uint32_t Crc32(const std::string& bytes, std::size_t length) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc = table[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Low byte first, so 0x1234 in 2 bytes is appended as 34 12. Bits above the given width are
// dropped.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Reads a number of `bytes` bytes at `at`, moving on; false past the end.
bool Take(const std::string& in, std::size_t end, std::size_t& at, int bytes, uint32_t& value) {
    // Subtracting cannot wrap because at never exceeds end, whereas a sum could overflow. On
    // failure neither at nor value changes.
    if (end - at < static_cast<std::size_t>(bytes)) {
        return false;
    }
    value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(in[at++])) << (8 * i);
    }
    return true;
}

bool Refuse(std::vector<BundledFile>& files, std::string& why, const char* reason) {
    files.clear();
    why = reason;
    return false;
}

}  // namespace

bool BundleName(const std::string& name) {
    if (name.empty() || name.size() > kLongestName || name == "." || name == ".." ||
        (name.size() >= 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)) {
        return false;
    }
    for (const char c : name) {
        // Where char is signed, bytes from 128 up are negative and fail the first test; where it
        // is unsigned, the second catches them.
        if (c < 32 || c > 126 || c == '/' || c == '\\') {
            return false;
        }
    }
    return true;
}

std::string PackFiles(const std::vector<BundledFile>& files) {
    std::string out(kMagic, kMagicLength);
    Put(out, kVersion, 4);
    Put(out, static_cast<uint32_t>(files.size()), 4);
    for (const BundledFile& file : files) {
        Put(out, static_cast<uint32_t>(file.name.size()), 2);
        out += file.name;
        Put(out, static_cast<uint32_t>(file.bytes.size()), 4);
        out += file.bytes;
    }
    Put(out, Crc32(out, out.size()), 4);
    return out;
}

bool UnpackFiles(const std::string& bundle, std::vector<BundledFile>& files, std::string& why) {
    files.clear();
    // The 12 bytes are version, count and checksum, so an empty bundle has 20. This also keeps the
    // subtraction below from wrapping and lets the checksum and version reads go unchecked.
    if (bundle.size() < kMagicLength + 12 || bundle.compare(0, kMagicLength, kMagic) != 0) {
        return Refuse(files, why, "not a file of Tessal II's files");
    }
    const std::size_t end = bundle.size() - 4;
    std::size_t at = kMagicLength, crcAt = end;
    uint32_t version = 0, count = 0, crc = 0;
    Take(bundle, bundle.size(), crcAt, 4, crc);
    // Checked before the version, so that a corrupted version field is reported as damage.
    if (crc != Crc32(bundle, end)) {
        return Refuse(files, why, "damaged (its checksum is wrong)");
    }
    Take(bundle, end, at, 4, version);
    if (version != kVersion) {
        return Refuse(files, why, "made by another version of the game");
    }
    if (!Take(bundle, end, at, 4, count) || count > kMostBundledFiles) {
        return Refuse(files, why, "damaged (too many files)");
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0, length = 0;
        if (!Take(bundle, end, at, 2, nameLength) || end - at < nameLength) {
            return Refuse(files, why, "damaged (cut short)");
        }
        BundledFile file{bundle.substr(at, nameLength), {}};
        at += nameLength;
        if (!BundleName(file.name)) {
            return Refuse(files, why, "damaged (a file name the game does not use)");
        }
        for (const BundledFile& other : files) {
            if (other.name == file.name) {
                return Refuse(files, why, "damaged (a file twice)");
            }
        }
        // Without the length test, substr would quietly shorten the content or take in checksum
        // bytes.
        if (!Take(bundle, end, at, 4, length) || end - at < length) {
            return Refuse(files, why, "damaged (cut short)");
        }
        file.bytes = bundle.substr(at, length);
        at += length;
        files.push_back(std::move(file));
    }
    // Catches bytes left over when the count is lower than the entries present.
    if (at != end) {
        return Refuse(files, why, "damaged (more than its files)");
    }
    return true;
}

}  // namespace platform
