// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own puzzle pictures: a photograph in place of a shipped picture with the
// shipped picture's best times kept aside, the shipped picture back with them, and the images
// that are refused.
#include <zlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "picture_io.hpp"
#include "platform/files.hpp"
#include "player_picture.hpp"
#include "support/test_machine.hpp"
#include "test_images.hpp"

namespace {

using namespace pictures;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The shipped hall of fame, with three bytes beyond its 400 that the game keeps.
std::string ShippedTimes() {
    testing_support::GameFolder shipped({"ptimes.vl!"});
    return shipped.Read("ptimes.vl!") + "xyz";
}

// Picture 2's twenty records: bytes 100..199.
std::string Picture2Records(const std::string& times) { return times.substr(100, 100); }

std::string MadeFrom(const RgbaImage& image, const std::string& path) {
    std::string error, bytes;
    EXPECT_TRUE(WriteRgbaPng(path, image, error)) << error;
    EXPECT_TRUE(MakePuzzlePictureFile(path, bytes, error)) << error;
    return bytes;
}

RgbaImage Plain(int width, int height, uint8_t grey, uint8_t alpha = 255) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {grey, grey, grey, alpha});
    }
    return image;
}

TEST(PlayerPicture, APhotographTakesThePlaceOfAPictureAndBackAgain) {
    testing_support::GameFolder folder;
    const std::string shipped = ShippedTimes();
    folder.Write("ptimes.vl!", shipped);
    const std::string card = MadeFrom(TestCard(), folder.Path() + "/card.png");

    std::string error;
    ASSERT_TRUE(PutPlayerPicture(2, card, error)) << error;
    EXPECT_EQ(folder.Read("Puzzle2.v~l"), card);
    IndexedImage picture;
    ASSERT_TRUE(ReadPictureFile("Puzzle2.v~l", kPuzzlePalette, picture, error)) << error;
    EXPECT_EQ(picture.width, 300);
    EXPECT_EQ(picture.height, 150);
    EXPECT_EQ(picture.palette[0], (Colour{0, 0, 0}));
    EXPECT_EQ(picture.palette[15], (Colour{63, 63, 63}));

    // The shipped picture's times aside; its table open at every place; the others and the
    // bytes beyond the table as they were.
    EXPECT_EQ(folder.Read("ptimes2.vl!"), Picture2Records(shipped));
    std::string open;
    for (int i = 0; i < 20; ++i) {
        open += std::string("\xFF\x7F   ", 5);
    }
    const std::string times = folder.Read("ptimes.vl!");
    EXPECT_EQ(Picture2Records(times), open);
    EXPECT_EQ(times.substr(0, 100), shipped.substr(0, 100));
    EXPECT_EQ(times.substr(200), shipped.substr(200));

    // A second picture of the player's own: the times kept are still the shipped picture's.
    const std::string grey = MadeFrom(Plain(400, 300, 128), folder.Path() + "/grey.png");
    ASSERT_TRUE(PutPlayerPicture(2, grey, error)) << error;
    EXPECT_EQ(folder.Read("Puzzle2.v~l"), grey);
    EXPECT_EQ(folder.Read("ptimes2.vl!"), Picture2Records(shipped));

    bool changed = false;
    ASSERT_TRUE(RestoreShippedPicture(2, changed, error)) << error;
    EXPECT_TRUE(changed);
    EXPECT_FALSE(folder.Exists("Puzzle2.v~l"));
    EXPECT_FALSE(folder.Exists("ptimes2.vl!"));
    EXPECT_EQ(folder.Read("ptimes.vl!"), shipped);

    // Nothing more to bring back.
    ASSERT_TRUE(RestoreShippedPicture(2, changed, error)) << error;
    EXPECT_FALSE(changed);
    EXPECT_EQ(folder.Read("ptimes.vl!"), shipped);
}

TEST(PlayerPicture, ATransparentPartShowsAsBlack) {
    testing_support::GameFolder folder;
    const std::string bytes = MadeFrom(Plain(300, 150, 255, 0), folder.Path() + "/clear.png");
    folder.Write("clear.v~l", bytes);
    IndexedImage picture;
    std::string error;
    ASSERT_TRUE(ReadPictureFile("clear.v~l", kPuzzlePalette, picture, error)) << error;
    for (const uint8_t pixel : picture.pixels) {
        ASSERT_EQ(picture.palette[pixel], (Colour{0, 0, 0}));
    }
}

// A failed write leaves the folder so that --restore makes it whole again.
TEST(PlayerPicture, AFailedWriteChangesNeitherThePictureNorItsTimes) {
    testing_support::GameFolder folder;
    const std::string shipped = ShippedTimes();
    folder.Write("ptimes.vl!", shipped);
    const std::string card = MadeFrom(Plain(300, 150, 90), folder.Path() + "/card.png");

    // The second rename of the set-up, the picture's, fails.
    static int renames;
    renames = 0;
    std::string error;
    {
        const testing_support::ScopedFileCalls failing;
        platform::fileCalls.rename = [](const char* from, const char* to) {
            return ++renames == 2 ? (errno = ENOSPC, -1) : ::rename(from, to);
        };
        EXPECT_FALSE(PutPlayerPicture(3, card, error));
    }
    EXPECT_NE(error.find("Puzzle3.v~l"), std::string::npos) << error;
    EXPECT_NE(error.find("as they were"), std::string::npos) << error;
    EXPECT_FALSE(folder.Exists("Puzzle3.v~l"));
    EXPECT_EQ(folder.Read("ptimes.vl!"), shipped);

    bool changed = false;
    ASSERT_TRUE(RestoreShippedPicture(3, changed, error)) << error;
    EXPECT_FALSE(folder.Exists("ptimes3.vl!"));
    EXPECT_EQ(folder.Read("ptimes.vl!"), shipped);
}

// A PNG whose header claims width x height, with its checksum right, up to where its pixels
// would start.
std::string PngClaiming(uint32_t width, uint32_t height) {
    std::string chunk = "IHDR";
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            chunk += static_cast<char>((v >> shift) & 0xFF);
        }
    }
    chunk += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\x00\x00\x00\x0d", 4) + chunk;
    for (int shift = 24; shift >= 0; shift -= 8) {
        png += static_cast<char>((crc >> shift) & 0xFF);
    }
    return png + std::string("\x00\x00\x10\x00IDAT", 8);
}

struct BadImage {
    const char* name;
    const char* file;
    std::function<void(const std::string& path)> make;
    const char* reason;
};

void PrintTo(const BadImage& image, std::ostream* out) { *out << image.name; }

class RefusedImage : public ::testing::TestWithParam<BadImage> {};

TEST_P(RefusedImage, IsRefusedWithItsReason) {
    testing_support::GameFolder folder;
    const std::string path = folder.Path() + "/" + GetParam().file;
    GetParam().make(path);
    std::string bytes, error;
    EXPECT_FALSE(MakePuzzlePictureFile(path, bytes, error));
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

void WritePng(const std::string& path, const RgbaImage& image) {
    std::string error;
    ASSERT_TRUE(WriteRgbaPng(path, image, error)) << error;
}

void CutShort(const std::string& path, std::size_t keep) {
    const std::string whole = ReadAll(path);
    WriteAll(path, whole.substr(0, keep));
}

INSTANTIATE_TEST_SUITE_P(
    PlayerPicture, RefusedImage,
    ::testing::Values(
        BadImage{"Missing", "gone.png", [](const std::string&) {}, "No such file or directory"},
        BadImage{"AFolder", "folder.png", [](const std::string& p) { fs::create_directory(p); },
                 "Is a directory"},
        BadImage{"Text", "notes.png",
                 [](const std::string& p) { WriteAll(p, "a shopping list\n"); },
                 "neither a PNG nor a JPEG image"},
        BadImage{"PngCutShort", "cut.png",
                 [](const std::string& p) {
                     WritePng(p, TestCard());
                     CutShort(p, 2000);
                 },
                 "not a readable PNG"},
        BadImage{"JpegCutShort", "cut.jpg",
                 [](const std::string& p) {
                     WriteJpeg(p, TestCard());
                     CutShort(p, 5000);
                 },
                 "not a readable JPEG"},
        BadImage{"TooNarrow", "narrow.png",
                 [](const std::string& p) { WritePng(p, Plain(299, 400, 90)); },
                 "299 x 400 pixels is too small"},
        BadImage{"TooLow", "low.jpg",
                 [](const std::string& p) { WriteJpeg(p, Plain(800, 149, 90)); },
                 "800 x 149 pixels is too small"},
        BadImage{"Enormous", "huge.png",
                 [](const std::string& p) { WriteAll(p, PngClaiming(20000, 20000)); },
                 "20000 x 20000 pixels, more than"}),
    [](const ::testing::TestParamInfo<BadImage>& test) { return test.param.name; });

TEST(PlayerPicture, TheSmallestImageTakenIsThePuzzlesOwnSize) {
    testing_support::GameFolder folder;
    const std::string path = folder.Path() + "/exact.png";
    WritePng(path, Plain(300, 150, 90));
    std::string bytes, error;
    EXPECT_TRUE(MakePuzzlePictureFile(path, bytes, error)) << error;
    EXPECT_EQ(bytes.size(), 46208u);
}

}  // namespace
