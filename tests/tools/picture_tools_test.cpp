// SPDX-License-Identifier: GPL-3.0-or-later
// The picture converter's round trip, and the art and data files the build makes, against
// what the game needs of them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "picture_io.hpp"
#include "support/test_machine.hpp"
#include "test_images.hpp"

namespace {

using namespace pictures;
namespace fs = std::filesystem;

std::string DataFile(const std::string& name) { return std::string(TESSAL_DATA_DIR) + "/" + name; }

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives the raw status of std::system, good only for a comparison with 0. Error messages are
// dropped, as several tests provoke them.
int RunVlpic(const std::string& arguments) {
    return std::system(("'" + std::string(VLPIC) + "' " + arguments + " 2>/dev/null").c_str());
}

class PictureToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's folder.
        folder_ = fs::temp_directory_path() / ("tessal2-vlpic-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string In(const std::string& name) const { return (folder_ / name).string(); }
    fs::path folder_;
};

// Goes from the card to a PNG, to the game's format and back to a PNG. The way back must be exact;
// the way in is held only to an average, because it halves the picture and reduces its colours.
TEST_F(PictureToolsTest, APuzzlePictureComesBackFromItsPngPixelForPixel) {
    std::string error;
    ASSERT_TRUE(WriteRgbaPng(In("card.png"), TestCard(), error)) << error;
    ASSERT_EQ(RunVlpic("puzzle '" + In("card.png") + "' '" + In("card.v~l") + "'"), 0);

    const std::string bytes = ReadBytes(In("card.v~l"));
    ASSERT_EQ(bytes.size(), 46208u);
    // The low byte comes first: 204 + 175 * 256 = 45004, which is 300 * 150 + 4. The casts matter
    // where char is signed, as 204 would otherwise be read as -52.
    EXPECT_EQ(static_cast<uint8_t>(bytes[5]) | (static_cast<uint8_t>(bytes[6]) << 8), 45004);
    IndexedImage picture;
    ASSERT_TRUE(ReadPictureFile(In("card.v~l"), kPuzzlePalette, picture, error)) << error;
    ASSERT_EQ(picture.width, 300);
    ASSERT_EQ(picture.height, 150);
    EXPECT_EQ(picture.palette[0], (Colour{0, 0, 0}));
    EXPECT_EQ(picture.palette[15], (Colour{63, 63, 63}));
    // A DAC component has six bits, so 63 is full brightness.
    for (const Colour& c : picture.palette) {
        ASSERT_TRUE(c[0] <= 63 && c[1] <= 63 && c[2] <= 63);
    }
    // Registers 251 to 255 stay out of the picture; the title's menu colours are in that range.
    for (uint8_t p : picture.pixels) {
        ASSERT_LE(p, 250);
    }

    ASSERT_EQ(RunVlpic("topng '" + In("card.v~l") + "' '" + In("back.png") + "'"), 0);
    RgbaImage back;
    ASSERT_TRUE(ReadImage(In("back.png"), back, error)) << error;
    ASSERT_EQ(back.width, 300);
    ASSERT_EQ(back.height, 150);
    double difference = 0;
    for (int i = 0; i < 300 * 150; ++i) {
        const Colour& c = picture.palette[picture.pixels[i]];
        for (int k = 0; k < 3; ++k) {
            // Exact equality: each PNG component must be its palette entry brought to 8 bits, with
            // no rounding allowed for. The step of 4 passes over alpha.
            ASSERT_EQ(back.pixels[i * 4 + k], DacTo8(c[k])) << "pixel " << i;
        }
    }
    // The quantised picture stays close to the card it came from (its middle 600 x 300,
    // halved): on average within a few steps of 255 per component.
    const RgbaImage card = TestCard();
    // Each picture pixel is compared with the mean of a 2 x 2 block of the card. The card has 400
    // rows and its middle 300 start at row 50, so picture row 0 takes card rows 50 and 51, and row
    // 149 takes 348 and 349.
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 300; ++x) {
            for (int k = 0; k < 3; ++k) {
                double source = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        source += card.pixels[((50 + 2 * y + dy) * 600 + 2 * x + dx) * 4 + k];
                    }
                }
                difference += std::fabs(source / 4 - back.pixels[(y * 300 + x) * 4 + k]);
            }
        }
    }
    // The mean over 135000 components. Single pixels at a hard edge may be much further off.
    EXPECT_LT(difference / (300 * 150 * 3), 8.0);
}

TEST_F(PictureToolsTest, ATitlePictureKeepsItsSizeAndLeavesTheMenuColoursToTheMenu) {
    RgbaImage art = TestCard();
    art.width = 200;
    art.height = 60;
    // This cuts the pixel list and does not crop: the card's rows of 600 are now read as rows of
    // 200, so art rows 0 to 2 are the card's first row, and the 60 rows use up its first 20.
    art.pixels.resize(200 * 60 * 4);
    std::string error;
    ASSERT_TRUE(WriteRgbaPng(In("art.png"), art, error)) << error;
    ASSERT_EQ(RunVlpic("title '" + In("art.png") + "' '" + In("art.v~l") + "'"), 0);
    EXPECT_EQ(fs::file_size(In("art.v~l")), 17639u);
    IndexedImage title;
    ASSERT_TRUE(ReadPictureFile(In("art.v~l"), kTitlePalette, title, error)) << error;
    EXPECT_EQ(title.width, 200);
    EXPECT_EQ(title.height, 60);
    EXPECT_EQ(title.palette[0], (Colour{0, 0, 0}));
    EXPECT_LE(*std::max_element(title.pixels.begin(), title.pixels.end()), 250);
    // A set drops equal colours, so a size of 5 means that no two of the menu's registers look the
    // same.
    EXPECT_EQ(std::set<Colour>(title.palette.begin() + 251, title.palette.end()).size(), 5u);

    // Wider than the screen right of x 69 leaves no room: refused.
    art = TestCard();
    ASSERT_TRUE(WriteRgbaPng(In("wide.png"), art, error)) << error;
    // The card is 600 pixels wide, far over the 251 that the shipped title is held to below.
    EXPECT_NE(RunVlpic("title '" + In("wide.png") + "' '" + In("wide.v~l") + "'"), 0);
}

TEST_F(PictureToolsTest, APhotographAsJpegIsReadLikeAPng) {
    ASSERT_TRUE(WriteJpeg(In("card.jpg"), TestCard()));
    RgbaImage read;
    std::string error;
    ASSERT_TRUE(ReadImage(In("card.jpg"), read, error)) << error;
    ASSERT_EQ(read.width, 600);
    ASSERT_EQ(read.height, 400);
    // Close to the card everywhere but at the stripes' edges: compare the middle of one stripe.
    const RgbaImage card = TestCard();
    for (int k = 0; k < 3; ++k) {
        // Row 100, column 8, with four bytes a pixel: the red is at 60008 * 4 = 240032. JPEG is
        // lossy, hence a tolerance of 8 where the PNG needs none.
        const std::size_t at = (100 * 600 + 8) * 4 + k;
        EXPECT_NEAR(read.pixels[at], card.pixels[at], 8) << k;
    }
    ASSERT_EQ(RunVlpic("puzzle '" + In("card.jpg") + "' '" + In("card.v~l") + "'"), 0);
    EXPECT_EQ(fs::file_size(In("card.v~l")), 46208u);
}

TEST_F(PictureToolsTest, TheConverterRefusesWhatItCannotRead) {
    // The unnamed stream is closed at the end of this statement, so the converter finds the text
    // written.
    std::ofstream(In("junk.png")) << "not a picture";
    EXPECT_NE(RunVlpic("puzzle '" + In("junk.png") + "' '" + In("out.v~l") + "'"), 0);
    EXPECT_NE(RunVlpic("topng '" + In("junk.png") + "' '" + In("out.png") + "'"), 0);
    EXPECT_NE(RunVlpic("frobnicate"), 0);
}

// ---- The files that ship ----------------------------------------------------------------------

TEST(ShippedFiles, PuzzlePicturesKeepBlackAtZeroAndWhiteAtFifteenAndFillTheirArea) {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        IndexedImage picture;
        std::string error;
        const std::string name = DataFile("Puzzle" + std::to_string(n) + ".v~l");
        ASSERT_EQ(fs::file_size(name), 46208u);
        ASSERT_TRUE(ReadPictureFile(name, kPuzzlePalette, picture, error)) << error;
        EXPECT_EQ(picture.width, 300);
        EXPECT_EQ(picture.height, 150);
        EXPECT_EQ(picture.palette[0], (Colour{0, 0, 0}));
        EXPECT_EQ(picture.palette[15], (Colour{63, 63, 63}));
        // Little flat black, which would look like the empty screen.
        const auto dark =
            std::count_if(picture.pixels.begin(), picture.pixels.end(), [&](uint8_t p) {
                const Colour& c = picture.palette[p];
                // The three components add up to 189 at most, so 6 takes in black and what is
                // barely brighter.
                return c[0] + c[1] + c[2] <= 6;
            });
        // One twentieth of the area: fewer than 2250 of the 45000 pixels.
        EXPECT_LT(dark, 300 * 150 / 20);
        // Colour everywhere: many registers in use.
        EXPECT_GT(std::set<uint8_t>(picture.pixels.begin(), picture.pixels.end()).size(), 200u);
    }
}

TEST(ShippedFiles, TitleArtStaysInsideItsBuffersAndItsRegisters) {
    IndexedImage title, tile, dialog;
    std::string error;
    ASSERT_TRUE(ReadPictureFile(DataFile("bin_01.v~l"), kTitlePalette, title, error)) << error;
    ASSERT_TRUE(ReadPictureFile(DataFile("bin_02.v~l"), kNoPalette, tile, error)) << error;
    ASSERT_TRUE(ReadPictureFile(DataFile("bin_03.v~l"), kNoPalette, dialog, error)) << error;
    // The picture starts at x 69, and 320 - 69 leaves 251 columns.
    EXPECT_LE(title.width, 251);
    // Width and height are bounded together: at the full 251 columns 67 rows fit (16828 bytes),
    // and 68 do not (17068).
    EXPECT_LE(7 + 4 + title.width * title.height, 16871);
    EXPECT_EQ(tile.width, 40);
    EXPECT_EQ(tile.height, 40);
    EXPECT_EQ(dialog.width, 75);
    EXPECT_EQ(dialog.height, 23);
    for (const IndexedImage* art : {&title, &tile}) {
        EXPECT_LE(*std::max_element(art->pixels.begin(), art->pixels.end()), 250);
    }
    // The reverse of the rule for the title and the tile: the dialog's art is drawn in menu
    // registers only, so its colours come from the title's palette.
    for (uint8_t p : dialog.pixels) {
        ASSERT_TRUE(p >= 251 && p <= 254);
    }
    EXPECT_EQ(title.palette[0], (Colour{0, 0, 0}));
    // Five menu colours, distinct from each other and from the highlight.
    std::set<Colour> menu(title.palette.begin() + 251, title.palette.end());
    // The highlight joins the five menu colours; a size of 6 shows that it equals none of them and
    // that they all differ.
    menu.insert({61, 61, 61});
    EXPECT_EQ(menu.size(), 6u);
}

TEST(ShippedFiles, TheTitlePictureSitsSeamlesslyOnTheTiledBackground) {
    // Away from the lettering the picture shows the tile as the screen's tiling places it, so
    // all round its edge it continues the tile pattern from x 69.
    IndexedImage title, tile;
    std::string error;
    ASSERT_TRUE(ReadPictureFile(DataFile("bin_01.v~l"), kTitlePalette, title, error)) << error;
    ASSERT_TRUE(ReadPictureFile(DataFile("bin_02.v~l"), kNoPalette, tile, error)) << error;
    // Picture column 0 lies at screen x 69, which is tile column 29. Rows have no offset, so the
    // picture's top must lie on a tile boundary. Register numbers are compared, not colours: a
    // like-looking colour in another register fails.
    auto matches = [&](int x, int y) {
        return title.pixels[y * title.width + x] == tile.pixels[(y % 40) * 40 + (69 + x) % 40];
    };
    for (int y = 0; y < title.height; ++y) {
        EXPECT_TRUE(matches(0, y) && matches(title.width - 1, y)) << "row " << y;
    }
    for (int x = 0; x < title.width; ++x) {
        EXPECT_TRUE(matches(x, 0) && matches(x, title.height - 1)) << "column " << x;
    }
}

TEST(ShippedFiles, TheHallOfFameHoldsEightyAscendingEntriesWithCapitalInitials) {
    const std::string bytes = ReadBytes(DataFile("ptimes.vl!"));
    // 80 entries of 5 bytes, a two-byte time and then three initials.
    ASSERT_EQ(bytes.size(), 400u);
    for (int group = 0; group < 16; ++group) {
        // Starts at 0, so that the first time must be at least 1; the strict comparison also
        // refuses two equal times within a group.
        int previous = 0;
        for (int place = 0; place < 5; ++place) {
            const int k = group * 5 + place;
            // Read as a signed 16-bit number, low byte first: a time over 32767 turns negative and
            // fails the comparison. Group 2, place 3 is k = 13, at bytes 65 to 69.
            const int t = static_cast<int16_t>(static_cast<uint8_t>(bytes[k * 5]) |
                                               (static_cast<uint8_t>(bytes[k * 5 + 1]) << 8));
            EXPECT_GT(t, previous) << "entry " << k + 1;
            previous = t;
            for (int i = 2; i < 5; ++i) {
                EXPECT_TRUE(bytes[k * 5 + i] >= 'A' && bytes[k * 5 + i] <= 'Z')
                    << "entry " << k + 1;
            }
        }
        // Minutes for 50 pieces, an hour or more for 450.
        const int size = group % 4;
        // The group's first entry, its best time: a group takes 5 * 5 = 25 bytes, so group 5, of
        // size 1, starts at byte 125. Only sizes 0 and 3 have a range to meet.
        const int best = static_cast<uint8_t>(bytes[group * 25]) |
                         (static_cast<uint8_t>(bytes[group * 25 + 1]) << 8);
        if (size == 0) {
            EXPECT_TRUE(best >= 120 && best <= 600) << best;
        }
        if (size == 3) {
            EXPECT_GE(best, 3600);
        }
    }
}

TEST(ShippedFiles, TheFontHasEveryPrintableCharacterAndTheUpArrow) {
    const std::string bytes = ReadBytes(DataFile("standard.vlf"));
    // A header of 30 bytes, then 128 characters of 8 bytes.
    ASSERT_EQ(bytes.size(), 30u + 1024u);
    EXPECT_EQ(bytes[6], 8);
    EXPECT_EQ(bytes[8], 8);
    // The first character stored has code 1, hence code - 1: code 24 is at bytes 214 to 221. One
    // set bit in the eight bytes is enough.
    auto inked = [&](int code) {
        for (int u = 0; u < 8; ++u) {
            if (bytes[30 + (code - 1) * 8 + u] != 0) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(24));
    // The space must be there and blank, so the loop below starts at 33.
    EXPECT_FALSE(inked(32));
    for (int code = 33; code <= 126; ++code) {
        EXPECT_TRUE(inked(code)) << code;
    }
}

}  // namespace
