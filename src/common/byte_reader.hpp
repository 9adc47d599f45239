// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the game's files: bytes and little-endian words from a span, every read checked
// against its end. A read that runs past the end gives 0 and marks the reader failed, and it
// stays failed: a loader reads on and looks once, and can never read outside its bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace common {

/// The bytes of a string, as the file calls hand them over.
inline std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    explicit ByteReader(std::string_view text) : bytes_(AsBytes(text)) {}

    /// False once any read, skip or seek went past the end.
    bool Ok() const { return ok_; }
    std::size_t Position() const { return at_; }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - at_; }

    /// The next byte without moving on: -1 at the end, or once the reader failed. Looking
    /// never fails the reader.
    int Peek() const { return ok_ && at_ < bytes_.size() ? bytes_[at_] : -1; }

    uint8_t U8() { return Take(1) ? bytes_[at_ - 1] : 0; }
    uint16_t U16() {
        if (!Take(2)) {
            return 0;
        }
        return static_cast<uint16_t>(bytes_[at_ - 2] | (bytes_[at_ - 1] << 8));
    }
    int16_t S16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        if (!Take(4)) {
            return 0;
        }
        uint32_t v = 0;
        for (std::size_t i = 4; i > 0; --i) {
            v = (v << 8) | bytes_[at_ - 5 + i];
        }
        return v;
    }
    /// A single-precision real, as the PC stores it.
    float F32() { return std::bit_cast<float>(U32()); }

    /// The next n bytes; none (and the reader failed) when fewer are left.
    std::span<const uint8_t> Bytes(std::size_t n) {
        if (!Take(n)) {
            return {};
        }
        return bytes_.subspan(at_ - n, n);
    }
    void Skip(std::size_t n) { Take(n); }
    /// Goes to byte `at` from the start; past the end fails.
    void Seek(std::size_t at) {
        if (at > bytes_.size()) {
            Fail();
            return;
        }
        at_ = at;
    }

private:
    // Moves on over n bytes when all of them are there (and nothing failed before).
    bool Take(std::size_t n) {
        if (!ok_ || n > Remaining()) {
            Fail();
            return false;
        }
        at_ += n;
        return true;
    }
    void Fail() {
        ok_ = false;
        at_ = bytes_.size();
    }

    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace common
