// SPDX-License-Identifier: GPL-3.0-or-later
// The byte reader: little-endian words, and a failure at the end that sticks.
#include "common/byte_reader.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

using common::ByteReader;

// Checks the byte reader on small fixed inputs: values come out in order, the end itself is a
// valid position, and going past it fails for good. Reads after a failure give zero or nothing,
// and seeking back does not revive the reader.
TEST(ByteReader, ReadsLittleEndianWordsInOrderUpToTheLastByte) {
    const std::array<uint8_t, 11> bytes = {0x34, 0x12, 0xFE, 0xFF, 0xCD, 0xCC,
                                           0x8C, 0x3F, 0x07, 0xA0, 0x0B};
    ByteReader r(bytes);
    EXPECT_EQ(r.U16(), 0x1234);
    // FE FF is 0xFFFE, or 65534 - 65536 = -2 when signed.
    EXPECT_EQ(r.S16(), -2);
    EXPECT_FLOAT_EQ(r.F32(), 1.1f);  // the song files' version
    EXPECT_EQ(r.U8(), 0x07);
    // 2 + 2 + 4 + 1 = 9 of the 11 bytes are used.
    EXPECT_EQ(r.Remaining(), 2u);
    const auto last = r.Bytes(2);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[1], 0x0B);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReader, ARunPastTheEndGivesZeroAndStaysFailed) {
    const std::array<uint8_t, 5> bytes = {1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        void (*run)(ByteReader&);
    } cases[] = {
        {"a word over the last byte",
         [](ByteReader& r) {
             // One byte is left, and a word gives 0 rather than that byte alone.
             r.Skip(4);
             EXPECT_EQ(r.U16(), 0);
         }},
        {"a long word over the end",
         [](ByteReader& r) {
             r.Skip(2);
             EXPECT_EQ(r.U32(), 0u);
         }},
        {"bytes over the end", [](ByteReader& r) { EXPECT_TRUE(r.Bytes(6).empty()); }},
        {"a skip over the end", [](ByteReader& r) { r.Skip(6); }},
        {"a seek past the end", [](ByteReader& r) { r.Seek(6); }},
        {"a byte at the end",
         [](ByteReader& r) {
             // The end is a valid place to seek to, so the failure comes from the read.
             r.Seek(5);
             EXPECT_EQ(r.U8(), 0);
         }},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh reader, because a failure sticks.
        ByteReader r(bytes);
        c.run(r);
        EXPECT_FALSE(r.Ok()) << c.what;
        // Nothing reads again, not even from the start.
        r.Seek(0);
        EXPECT_EQ(r.U8(), 0) << c.what;
        EXPECT_TRUE(r.Bytes(1).empty()) << c.what;
        EXPECT_FALSE(r.Ok()) << c.what;
    }
}

TEST(ByteReader, PeekLooksWithoutMovingOnOrFailing) {
    ByteReader r(std::string_view("\xFF", 1));
    // 0xFF must come back as 255, not sign-extended to -1, which marks the end.
    EXPECT_EQ(r.Peek(), 0xFF);
    EXPECT_EQ(r.Position(), 0u);
    r.Skip(1);
    EXPECT_EQ(r.Peek(), -1);  // the end
    EXPECT_TRUE(r.Ok());
    // Already at the end, this skip fails the reader.
    r.Skip(1);
    r.Seek(0);
    EXPECT_EQ(r.Peek(), -1);  // a failed reader has nothing more
}

TEST(ByteReader, SeeksAnywhereInsideAndReadsOverAString) {
    ByteReader r(std::string_view("\x01\x02\x03\x04", 4));
    r.Seek(2);
    // Bytes 3 and 4, low byte first.
    EXPECT_EQ(r.U16(), 0x0403);
    r.Seek(4);  // the end itself is a place to be
    EXPECT_TRUE(r.Ok());
    r.Seek(1);
    EXPECT_EQ(r.U8(), 2);
    EXPECT_TRUE(r.Ok());
}

}  // namespace
