// SPDX-License-Identifier: GPL-3.0-or-later
// The player's files as one file: what is packed comes back byte for byte, and a bundle that is
// cut short, damaged anywhere, foreign, of another version or naming files the game does not
// use is refused whole.
#include "platform/file_bundle.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::BundledFile;

const std::vector<BundledFile> kFiles = {
    {"ptimes.vl!", std::string("\x00\x01\xFF times", 10)},
    {"piecedat.vl!", "0,50,1,12\r\n"},
    {"empty", ""},
};

// The bundle's CRC made right again after a change, as a foreign maker would.
std::string Resigned(std::string bundle) {
    const std::string body = bundle.substr(0, bundle.size() - 4);
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : body) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    crc ^= 0xFFFFFFFFu;
    std::string out = body;
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    return out;
}

TEST(FileBundle, WhatIsPackedComesBackByteForByte) {
    std::vector<BundledFile> back;
    std::string why;
    ASSERT_TRUE(platform::UnpackFiles(platform::PackFiles(kFiles), back, why)) << why;
    EXPECT_EQ(back, kFiles);
    ASSERT_TRUE(platform::UnpackFiles(platform::PackFiles({}), back, why)) << why;
    EXPECT_TRUE(back.empty());
}

TEST(FileBundle, ABundleCutShortOrDamagedAnywhereIsRefusedWhole) {
    const std::string bundle = platform::PackFiles(kFiles);
    std::vector<BundledFile> back;
    std::string why;
    for (std::size_t length = 0; length < bundle.size(); ++length) {
        EXPECT_FALSE(platform::UnpackFiles(bundle.substr(0, length), back, why)) << length;
        EXPECT_TRUE(back.empty());
    }
    for (std::size_t at = 0; at < bundle.size(); ++at) {
        std::string damaged = bundle;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        EXPECT_FALSE(platform::UnpackFiles(damaged, back, why)) << "byte " << at;
        EXPECT_TRUE(back.empty());
    }
    EXPECT_FALSE(platform::UnpackFiles(bundle + "x", back, why));
}

// Bundles whose checksum is right but whose content is not the game's.
TEST(FileBundle, AForeignOrStrangeBundleIsRefusedWithWhy) {
    const std::string bundle = platform::PackFiles(kFiles);
    std::string newer = bundle;
    newer[8] = 2;
    const struct {
        std::string bundle;
        const char* why;
    } cases[] = {
        {"\x89PNG\r\n\x1A\n and so on", "not a file of Tessal II's files"},
        {Resigned(newer), "made by another version of the game"},
        {Resigned(bundle.substr(0, bundle.size() - 4) + "more" + "crc!"),
         "damaged (more than its files)"},
        {platform::PackFiles({{"../ptimes.vl!", "x"}}),
         "damaged (a file name the game does not use)"},
        {platform::PackFiles({{"ptimes.vl!.tmp", "x"}}),
         "damaged (a file name the game does not use)"},
        {platform::PackFiles({{"", "x"}}), "damaged (a file name the game does not use)"},
        {platform::PackFiles({{"a", "1"}, {"a", "2"}}), "damaged (a file twice)"},
    };
    for (const auto& c : cases) {
        std::vector<BundledFile> back;
        std::string why;
        EXPECT_FALSE(platform::UnpackFiles(c.bundle, back, why)) << c.why;
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(back.empty());
    }
}

}  // namespace
