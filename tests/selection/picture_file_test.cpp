// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files: the loader and its refusals, the palettes, the puzzle picture, the tiling.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "music/music_state.hpp"
#include "platform/headless/headless.hpp"
#include "puzzle/game_state.hpp"
#include "selection/picture_file.hpp"
#include "selection/selection_state.hpp"
#include "shell/title.hpp"
#include "support/test_machine.hpp"

namespace {

using testing_support::Dac;
using testing_support::GameFolder;
using testing_support::Pixel;
using testing_support::RunUnderScript;

// A picture file: 7-byte header (bytes 0..4 as given), data block of `length` bytes taken
// from `data` (padded with zeros), then `extra` bytes.
std::string PictureFile(const std::string& data, int length, std::array<char, 5> head = {},
                        std::size_t extra = 0) {
    // The length is stored low byte first at offsets 5 and 6. For example, 45004 is 0xAFCC and is
    // written as CC AF.
    std::string file(head.begin(), head.end());
    file += static_cast<char>(length & 0xFF);
    file += static_cast<char>((length >> 8) & 0xFF);
    std::string block = data;
    // Resizing cuts as well as pads: "ABCDEFGH" with length 6 becomes "ABCDEF". The extra bytes
    // follow the block and are not counted in the length field.
    block.resize(static_cast<std::size_t>(length), '\0');
    return file + block + std::string(extra, '\0');
}

// An image block of w x h pixels, pixel (u, v) of colour f(u, v).
template <typename F> std::string Block(int w, int h, F f) {
    // The block opens with the width times 8 and then the height, both 16-bit with the low byte
    // first, followed by the pixels row by row. A width of 300 is stored as 2400, or 60 09, so w *
    // 8 must fit in 16 bits.
    std::string b;
    b += static_cast<char>((w * 8) & 0xFF);
    b += static_cast<char>(((w * 8) >> 8) & 0xFF);
    b += static_cast<char>(h & 0xFF);
    b += static_cast<char>((h >> 8) & 0xFF);
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            b += static_cast<char>(f(u, v));
        }
    }
    return b;
}

// A puzzle picture of 300 x 150 with its 251-entry palette at 45455.
std::string PuzzleFile(int firstColour, uint8_t paletteByte) {
    // The length 45004 is the 4 size bytes plus 300 * 150 pixels. The remainder by 251 keeps every
    // colour in 0..250, the registers the file's own palette sets.
    std::string file = PictureFile(
        Block(300, 150, [&](int u, int v) { return (firstColour + u + v) % 251; }), 45004);
    // Header and block end at 7 + 45004 = 45011, so zeros fill the gap up to the palette offset.
    file.resize(45455, '\0');
    for (int i = 0; i < 251; ++i) {
        // The value 0xFF asks for a varied palette, and any other value fills all three components
        // of every entry. In the varied one entry 70 is 6, 17, 57, so swapped components or
        // shifted entries show up, and all values stay within the DAC range 0..63.
        file += static_cast<char>(paletteByte == 0xFF ? i % 64 : paletteByte);
        file += static_cast<char>(paletteByte == 0xFF ? (i / 4) % 64 : paletteByte);
        file += static_cast<char>(paletteByte == 0xFF ? 63 - i % 64 : paletteByte);
    }
    return file;
}

// No game data is copied here: each test that needs a picture file writes its own into the folder.
class PictureFileTest : public testing_support::MachineTest {
protected:
    GameFolder folder_;
};

TEST_F(PictureFileTest, CopiesTheDataBlockToTheStartOfTheBufferWhateverTheFirstBytesHold) {
    for (const std::array<char, 5> head :
         {std::array<char, 5>{0, 0, 0, 0, 0}, std::array<char, 5>{'\xFD', 1, 2, 3, 4}}) {
        // The buffer is larger than the block and prefilled with dots. The last four dots survive
        // only if the copy stops at the length in the header and ignores the 3 extra bytes behind
        // the block.
        std::vector<uint8_t> buffer(10, '.');
        EXPECT_EQ(
            selection::CopyImageBytes(common::AsBytes(PictureFile("ABCDEFGH", 6, head, 3)), buffer),
            selection::PictureProblem::None);
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "ABCDEF....");
    }
}

TEST_F(PictureFileTest, ABlockAsLargeAsTheBufferIsTaken) {
    // This is the upper bound of what fits, 8 bytes into 8, taken through the file on disk. The
    // status -1 shows that LoadFileImage returned and did not end the program.
    folder_.Write("pic.v~l", PictureFile("ABCDEFGH", 8));
    std::vector<uint8_t> buffer(8, '.');
    EXPECT_EQ(RunUnderScript("wait 1", [&] { selection::LoadFileImage("pic.v~l", buffer); }), -1);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "ABCDEFGH");
}

TEST_F(PictureFileTest, MissingShortAndOversizedFilesAreRefusedBeforeAByteIsCopied) {
    struct Case {
        const char* what;
        std::string file;  // empty: no file at all
    };
    const std::vector<Case> cases = {
        {"missing", ""},
        {"header cut short", std::string("\0\0\0", 3)},
        {"data shorter than its length", PictureFile("ABCDEFGH", 9).substr(0, 7 + 5)},
        {"length above the buffer", PictureFile("ABCDEFGH", 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ResetEverything();
        if (c.file.empty()) {
            // The folder lives for the whole test, so a file written by another case would still
            // be there. Removing it keeps the missing case valid wherever it stands in the list.
            std::remove("Puzzle3.v~l");
        } else {
            folder_.Write("Puzzle3.v~l", c.file);
        }
        std::vector<uint8_t> buffer(8, '.');
        const int status =
            RunUnderScript("wait 1", [&] { selection::LoadFileImage("Puzzle3.v~l", buffer); });
        // Status 1 means that the program was ended from inside the loader. The untouched dots
        // rule out a partial copy, and the file name must be printed as a text of its own.
        EXPECT_EQ(status, 1);
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "........");
        const auto& texts = platform::headless::PrintedTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Puzzle3.v~l"), texts.end());
    }
}

TEST_F(PictureFileTest, TheBuffersOfTheGameAreTheLimits) {
    // Each of the game's buffers takes a block of its own size and refuses one byte more.
    struct Case {
        std::size_t capacity;
        // The span refers to the game's own buffer, so the test writes into the real storage and
        // not into a copy.
        std::span<uint8_t> buffer;
    };
    const std::vector<Case> cases = {
        {65220, puzzle::buffers.PieceImages},
        {16872, selection::titleArt.TitlePicture},
        {1686, selection::titleArt.TitleTile},
        {2748, selection::titleArt.DialogTile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        // The sizes must agree before the loop, because both lengths tried below are derived from
        // the capacity. Even the largest, 65221, still fits the 16-bit length field.
        ASSERT_EQ(c.buffer.size(), c.capacity);
        for (const std::size_t length : {c.capacity, c.capacity + 1}) {
            const std::string file =
                PictureFile(std::string(length, 'x'), static_cast<int>(length));
            // Clearing first lets the last byte tell the outcomes apart: 'x' after a full copy, 0
            // after a refusal. Without it the 'x' from the accepted length would still be there
            // when the refused one is checked.
            std::fill(c.buffer.begin(), c.buffer.end(), 0);
            EXPECT_EQ(selection::CopyImageBytes(common::AsBytes(file), c.buffer),
                      length == c.capacity ? selection::PictureProblem::None
                                           : selection::PictureProblem::TooLarge);
            EXPECT_EQ(c.buffer.back(), length == c.capacity ? 'x' : 0);
        }
    }
}

TEST_F(PictureFileTest, LoadPictureDrawsFramesAndFadesInThePictureWithItsOwnPalette) {
    folder_.Write("Puzzle2.v~l", PuzzleFile(3, 0xFF));
    // The five registers above the file's palette get the marks 51..55 in their first component,
    // so that an overwrite by LoadPicture would be noticed.
    for (int i = 251; i <= 255; ++i) {
        graphics::palette.TargetPalette[i][1] = static_cast<int16_t>(i - 200);
    }
    selection::LoadPicture("Puzzle2.v~l");
    // Entry i of the file is register i; 251..255 keep what they had.
    for (int i = 0; i <= 250; ++i) {
        const auto& t = graphics::palette.TargetPalette[i];
        ASSERT_EQ((std::vector<int>{t[1], t[2], t[3]}),
                  (std::vector<int>{i % 64, (i / 4) % 64, 63 - i % 64}))
            << i;
        ASSERT_EQ(Dac(i), (std::vector<int>{i % 64, (i / 4) % 64, 63 - i % 64})) << i;
    }
    for (int i = 251; i <= 255; ++i) {
        EXPECT_EQ(graphics::palette.TargetPalette[i][1], i - 200);
    }
    // The picture at (9, 42), its outermost ring in colour 15, nothing outside.
    EXPECT_EQ(Pixel(10, 43), (3 + 1 + 1) % 251);
    EXPECT_EQ(Pixel(307, 190), (3 + 298 + 148) % 251);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {9, 42}, {308, 42}, {9, 191}, {308, 191}, {150, 42}, {9, 100}}) {
        EXPECT_EQ(Pixel(x, y), 15) << x << "," << y;
    }
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{8, 42}, {309, 100}, {150, 41}, {150, 192}}) {
        EXPECT_EQ(Pixel(x, y), 0) << x << "," << y;
    }
}

TEST_F(PictureFileTest, APaletteOfAll63EndsTheFadeWithEveryPicturePixelWhite) {
    folder_.Write("Puzzle1.v~l", PuzzleFile(0, 63));
    selection::LoadPicture("Puzzle1.v~l");
    // The picture uses only colours 0..250 and its frame uses 15, so these registers decide every
    // pixel of it.
    for (int i = 0; i <= 250; ++i) {
        ASSERT_EQ(Dac(i), (std::vector<int>{63, 63, 63})) << i;
    }
}

TEST_F(PictureFileTest, APaletteCutShortIsRefused) {
    // The image is complete, but only 100 of the 753 palette bytes remain. The refusal therefore
    // comes from the palette and ends the program with status 1.
    folder_.Write("Puzzle1.v~l", PuzzleFile(0, 7).substr(0, 45455 + 100));
    EXPECT_EQ(RunUnderScript("wait 1", [] { selection::LoadPicture("Puzzle1.v~l"); }), 1);
}

TEST_F(PictureFileTest, ThePuzzlePaletteMakesAMusicStepBeforeEachEntryWhileTheSongPlays) {
    folder_.Write("Puzzle1.v~l", PuzzleFile(0, 7));
    // One silent channel: each music step reads the clock once, at a cost of a second.
    music::state.ChannelCount = 1;
    // Channels are counted from 1, so one channel needs two records and record 0 goes unused.
    music::state.ChannelState.assign(2, music::ChannelRecord{});
    platform::headless::SetCallCost(1.0);
    // With each clock reading costing a second, the simulated time that passes equals the number
    // of music steps. Rounding removes the floating-point error of the difference.
    auto steps = [](bool tickMusic) {
        const double before = platform::headless::Now();
        selection::ReadPalette("Puzzle1.v~l", 45455, 251, tickMusic);
        return static_cast<int>(std::lround(platform::headless::Now() - before));
    };
    // One step for each of the 251 entries gives 251. With tickMusic false the result is 0, so
    // reading the palette costs no clock time itself.
    EXPECT_EQ(steps(true), 251);
    EXPECT_EQ(steps(false), 0);
    music::state.SoundOff = 1;
    EXPECT_EQ(steps(true), 0);
    music::state.SoundOff = 0;
    // SoundOff is back at 0 here, so a LoopFlag of -1 is by itself enough to stop the steps.
    music::state.ChannelState[1].LoopFlag = -1;
    EXPECT_EQ(steps(true), 0);
}

TEST_F(PictureFileTest, ShowPictureLoadsThePictureOfCurrentPictureOrNothing) {
    for (int n = 1; n <= 4; ++n) {
        // Each file gets its own colour offset, so one pixel tells which was loaded.
        folder_.Write("Puzzle" + std::to_string(n) + ".v~l", PuzzleFile(10 * n, 20));
    }
    for (int picture = -1; picture <= 4; ++picture) {
        SCOPED_TRACE(picture);
        testing_support::ResetEverything();
        selection::state.CurrentPicture = static_cast<int16_t>(picture);
        selection::ShowPicture();
        if (picture >= 0 && picture <= 3) {
            // CurrentPicture counts from 0 and the file names from 1. Picture 2 loads Puzzle3.v~l,
            // whose pixel (1, 1) has colour 30 + 1 + 1 = 32.
            EXPECT_EQ(Pixel(10, 43), 10 * (picture + 1) + 2);
        } else {
            EXPECT_EQ(Pixel(10, 43), 0);
            EXPECT_EQ(Pixel(9, 42), 0);
            // For -1 and 4 the palette must stay untouched too; any of the four files would have
            // put 20 here.
            EXPECT_EQ(graphics::palette.TargetPalette[0][1], 0);
        }
    }
}

TEST_F(PictureFileTest, TheDialogTileCoversTheBackgroundWithoutGapsOrOverlaps) {
    // Each copy numbered by its place would need 32 colours; a tile of one colour whose
    // top-left pixel differs shows both the cover and the pitch.
    const std::string tile = Block(75, 23, [](int u, int v) { return (u == 0 && v == 0) ? 9 : 7; });
    // The tile goes straight into the buffer, size bytes included, without passing through the
    // loader. It takes 4 + 75 * 23 = 1729 of the 2748 bytes.
    std::copy(tile.begin(), tile.end(), selection::titleArt.DialogTile.begin());
    selection::TileBackground();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Four columns of 75 cover x 9..308 and eight rows of 23 cover y 0..183, which makes
            // the 32 copies. Everything outside must still be 0.
            const bool covered = x >= 9 && x <= 308 && y <= 183;
            const bool corner = covered && (x - 9) % 75 == 0 && y % 23 == 0;
            ASSERT_EQ(Pixel(x, y), corner ? 9 : covered ? 7 : 0) << x << "," << y;
        }
    }
    // This is the corner of the last copy, at 9 + 3 * 75 = 234 and 7 * 23 = 161.
    EXPECT_EQ(Pixel(234, 161), 9);
}

}  // namespace
