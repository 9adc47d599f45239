// SPDX-License-Identifier: GPL-3.0-or-later
// The font file and the text renderer: loading, the ten styles pixel by pixel, the time.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "music/music_state.hpp"
#include "platform/headless/headless.hpp"
#include "platform/platform.hpp"
#include "support/test_machine.hpp"

namespace {

using testing_support::GameFolder;
using testing_support::Pixel;

struct InkCell {
    int code, column, row;
};

// A font file of W x H glyphs with the given cells inked, cut to `bytes` if that is smaller.
std::string FontFile(std::initializer_list<InkCell> cells, int w = 8, int h = 8,
                     std::size_t bytes = std::string::npos) {
    std::string file(30 + 16 * w * h, '\0');
    file[6] = static_cast<char>(w);
    file[8] = static_cast<char>(h);
    for (const InkCell& c : cells) {
        const int p = (c.code - 1) * w * h + c.column * h + c.row;  // bit number from 0
        file[30 + p / 8] = static_cast<char>(file[30 + p / 8] | (1 << (p % 8)));
    }
    return file.substr(0, bytes);
}

// Every pixel of the frame that is not `paper`, as (x, y, colour).
struct Ink {
    int x, y, colour;
    bool operator==(const Ink&) const = default;
};
std::vector<Ink> InkOn(int paper = 0) {
    std::vector<Ink> ink;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (Pixel(x, y) != paper) {
                ink.push_back({x, y, Pixel(x, y)});
            }
        }
    }
    return ink;
}

void PrintTo(const Ink& i, std::ostream* os) {
    *os << "(" << i.x << "," << i.y << ":" << i.colour << ")";
}

class TextTest : public testing_support::MachineTest {
protected:
    // Loads a font made of these cells.
    void UseFont(std::initializer_list<InkCell> cells, int w = 8, int h = 8) {
        graphics::LoadFontBytes(common::AsBytes(FontFile(cells, w, h)));
    }
    GameFolder folder_;
};

// ---- Loading ----------------------------------------------------------------------------------

TEST_F(TextTest, BitsRunColumnByColumnFromBitZeroOfEachWord) {
    // Word 0 of the stream: bit 0 is cell 1, bit 15 (the sign bit) is cell 16.
    std::string file = FontFile({});
    file[30] = 0x01;
    file[31] = static_cast<char>(0x80);
    graphics::LoadFontBytes(common::AsBytes(file));
    EXPECT_EQ(graphics::font.GlyphWidth, 8);
    EXPECT_EQ(graphics::font.GlyphHeight, 8);
    for (int p = 1; p <= 16384; ++p) {
        ASSERT_EQ(graphics::font.FontBits[p], (p == 1 || p == 16) ? 1 : 0) << "cell " << p;
    }
}

TEST_F(TextTest, AFileShorterThanItsHeaderSaysLeavesTheMissingBitsZero) {
    std::string file = FontFile({}, 8, 8, 33);  // the header and three bytes of bits
    file[30] = file[31] = file[32] = static_cast<char>(0xFF);
    graphics::LoadFontBytes(common::AsBytes(file));
    for (int p = 1; p <= 16384; ++p) {
        ASSERT_EQ(graphics::font.FontBits[p], p <= 24 ? 1 : 0) << "cell " << p;
    }
    // A file that ends inside the sizes keeps what it has of them: the width's low byte.
    struct Case {
        std::size_t bytes;
        int width, height;
    } cases[] = {{6, 0, 0}, {7, 8, 0}, {9, 8, 8}, {10, 8, 8}};
    for (const Case& c : cases) {
        graphics::LoadFontBytes(common::AsBytes(FontFile({{65, 0, 0}}, 8, 8, c.bytes)));
        EXPECT_EQ(graphics::font.GlyphWidth, c.width) << c.bytes << " bytes";
        EXPECT_EQ(graphics::font.GlyphHeight, c.height) << c.bytes << " bytes";
        EXPECT_EQ(
            std::count(std::begin(graphics::font.FontBits), std::end(graphics::font.FontBits), 1),
            0)
            << c.bytes << " bytes";
    }
}

TEST_F(TextTest, AMissingOrNearlyEmptyFontEndsTheProgramWithItsMessage) {
    for (const char* content : {"", "x"}) {
        SCOPED_TRACE(std::strlen(content));
        testing_support::ResetEverything();
        if (std::strlen(content) > 0) {
            folder_.Write("standard.vlf", content);
        }
        const int status = testing_support::RunUnderScript("wait 1", [] { graphics::LoadFont(); });
        EXPECT_EQ(status, 1);
        ASSERT_FALSE(platform::headless::PrintedTexts().empty());
        EXPECT_EQ(platform::headless::PrintedTexts().back(), "Font File Not Found!");
        // No empty file is made, and a one-byte font is left where it is.
        EXPECT_EQ(folder_.Exists("standard.vlf"), std::strlen(content) > 0);
        // At the top left of the character grid.
        bool inkInFirstCell = false;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                inkInFirstCell = inkInFirstCell || Pixel(x, y) != 0;
            }
        }
        EXPECT_TRUE(inkInFirstCell);
    }
}

// A font file that is there but cannot be read (a link to itself) says so, with the reason to
// the machine, and is left where it is.
TEST_F(TextTest, AFontThatCannotBeReadSaysSoAndStays) {
    std::filesystem::create_symlink("standard.vlf",
                                    std::filesystem::path(folder_.Path()) / "standard.vlf");
    EXPECT_EQ(testing_support::RunUnderScript("wait 1", [] { graphics::LoadFont(); }), 1);
    ASSERT_FALSE(platform::headless::PrintedTexts().empty());
    EXPECT_EQ(platform::headless::PrintedTexts().back(), "Font file unreadable!");
    ASSERT_EQ(platform::headless::FileFailures().size(), 1u);
    EXPECT_NE(platform::headless::FileFailures()[0].find("links"), std::string::npos)
        << platform::headless::FileFailures()[0];
    EXPECT_TRUE(std::filesystem::is_symlink("standard.vlf"));
}

// Two bytes count as a font, but a font with no ink in any glyph (this one, or a font zeroed
// at its full length) is damaged: it would draw every text and the clock invisible.
TEST_F(TextTest, AFontThatDrawsNothingIsDamaged) {
    std::string zeroed = FontFile({{'A', 2, 0}});
    std::fill(zeroed.begin() + 30, zeroed.end(), '\0');
    for (const std::string& content : {std::string("ab"), zeroed}) {
        testing_support::ResetEverything();
        folder_.Write("standard.vlf", content);
        EXPECT_EQ(testing_support::RunUnderScript("wait 1", [] { graphics::LoadFont(); }), 1);
        EXPECT_EQ(platform::headless::PrintedTexts().back(), "Font file damaged!");
        EXPECT_EQ(folder_.Read("standard.vlf"), content);
    }
    folder_.Write("standard.vlf", FontFile({{'A', 2, 0}}));
    EXPECT_EQ(testing_support::RunUnderScript("wait 1", [] { graphics::LoadFont(); }), -1);
}

TEST_F(TextTest, NegativeGlyphSizesReadNoGlyphs) {
    // Both negative: their product is positive, but there are no columns and no rows.
    std::string file = FontFile({}, 8, 8);
    file[6] = file[7] = file[8] = file[9] = '\xEC';  // -4884 x -4884
    file.append(70000, '\xFF');
    EXPECT_EQ(testing_support::RunUnderScript(
                  "wait 1", [&file] { graphics::LoadFontBytes(common::AsBytes(file)); }),
              -1);
    for (int p = 1; p <= 16384; ++p) {
        ASSERT_EQ(graphics::font.FontBits[p], 0) << "cell " << p;
    }
    graphics::DrawText("AB", 100, 50, 1, 1, 10, 9);
    EXPECT_TRUE(InkOn().empty());
}

TEST_F(TextTest, GlyphsTooLargeForTheCellTableAreRefused) {
    // 16 x 16 glyphs would need 32768 cells; the table has 16384.
    const std::string file = std::string(FontFile({}, 16, 16)).replace(30, 4096, 4096, '\xFF');
    const int status = testing_support::RunUnderScript(
        "wait 1", [&file] { graphics::LoadFontBytes(common::AsBytes(file)); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(graphics::font.GlyphWidth, 0);
    EXPECT_EQ(platform::headless::PrintedTexts().back(), "Font file damaged!");
}

// ---- Placing glyphs ---------------------------------------------------------------------------

TEST_F(TextTest, RowsStartOneStepBelowTheGivenTopAndColumnsStepAcross) {
    // Glyph of "A": column 2, row 0 and column 0, row 7.
    UseFont({{'A', 2, 0}, {'A', 0, 7}});
    graphics::DrawText("A", 100, 50, 1, 1, 10, 9);
    EXPECT_EQ(InkOn(), (std::vector<Ink>{{102, 51, 9}, {100, 58, 9}}));
}

TEST_F(TextTest, LargerStepsDrawBlocksIncludingBothEnds) {
    UseFont({{'A', 1, 0}});
    graphics::DrawText("A", 100, 50, 2, 3, 7, 9);
    // Column 1 sits at x 102, row 0 at y 53; the block is 3 x 4 pixels.
    std::vector<Ink> expected;
    for (int y = 53; y <= 56; ++y) {
        for (int x = 102; x <= 104; ++x) {
            expected.push_back({x, y, 9});
        }
    }
    EXPECT_EQ(InkOn(), expected);
}

TEST_F(TextTest, StylesSevenToNineOverlapByOnePixelAndStyleTenDoesNot) {
    UseFont({{'A', 0, 0}});
    struct Case {
        int style, advance;
    };
    for (const Case c : {Case{10, 8}, Case{7, 7}, Case{8, 7}, Case{9, 7}}) {
        SCOPED_TRACE(c.style);
        graphics::ClearScreen();
        graphics::DrawText("AA", 100, 50, 1, 1, c.style, 9);
        EXPECT_NE(Pixel(100, 51), 0);
        EXPECT_NE(Pixel(100 + c.advance, 51), 0);
        EXPECT_EQ(Pixel(100 + c.advance - 1, 51), 0);
        EXPECT_EQ(Pixel(100 + c.advance + 1, 51), 0);
    }
}

TEST_F(TextTest, FortyThreeCharactersInStyleEightFromXEightEndAt309) {
    // A glyph inked across its whole top row.
    UseFont({{'_', 0, 0},
             {'_', 1, 0},
             {'_', 2, 0},
             {'_', 3, 0},
             {'_', 4, 0},
             {'_', 5, 0},
             {'_', 6, 0},
             {'_', 7, 0}});
    graphics::DrawText(std::string(43, '_'), 8, 20, 1, 1, 8, 100);
    EXPECT_EQ(Pixel(7, 21), 0);
    for (int x = 8; x <= 309; ++x) {
        ASSERT_EQ(Pixel(x, 21), 145) << x;
    }
    EXPECT_EQ(Pixel(310, 21), 0);
}

TEST_F(TextTest, CodesWithoutAGlyphAdvanceWithoutDrawing) {
    // Glyph 127 (code 128) is the last one there is.
    UseFont({{128, 0, 0}, {'A', 0, 0}});
    const std::string text{'\0', static_cast<char>(129), static_cast<char>(255),
                           static_cast<char>(128), 'A'};
    graphics::DrawText(text, 10, 50, 1, 1, 10, 9);
    EXPECT_EQ(InkOn(), (std::vector<Ink>{{34, 51, 9}, {42, 51, 9}}));
}

TEST_F(TextTest, AnEmptyTextDrawsNothing) {
    UseFont({{'A', 0, 0}});
    for (int style = 1; style <= 10; ++style) {
        graphics::DrawText("", 100, 50, 1, 1, style, 9);
    }
    EXPECT_TRUE(InkOn().empty());
}

// ---- The styles -------------------------------------------------------------------------------

TEST_F(TextTest, StyleOneSlantsAfterMovingTheStart) {
    UseFont({{'A', 0, 0}, {'A', 3, 7}});
    // Start: y0 = 50 - 8 = 42, x = 100 - 8 - 42 / 3 = 78.
    graphics::DrawText("A", 100, 50, 1, 1, 1, 9);
    // (78 + 0.4 * 43, 43) = (95.2, 43) and (81 + 0.4 * 50, 50) = (101, 50).
    EXPECT_EQ(InkOn(), (std::vector<Ink>{{95, 43, 9}, {101, 50, 9}}));
}

TEST_F(TextTest, StyleOneWithLargerStepsSlantsEveryBlockPoint) {
    UseFont({{'A', 0, 0}});
    // Start: y0 = 52, x = round(93 - 52 / 3) = round(75.67) = 76; the cell is at (76, 54).
    graphics::DrawText("A", 101, 60, 1, 2, 1, 9);
    // Block points (76..77, 54..56), each moved right by 0.4 n: 21.6, 22.0, 22.4.
    EXPECT_EQ(InkOn(),
              (std::vector<Ink>{
                  {98, 54, 9}, {99, 54, 9}, {98, 55, 9}, {99, 55, 9}, {98, 56, 9}, {99, 56, 9}}));
}

TEST_F(TextTest, StyleTwoDrawsAnEllipseStrokeWhoseColourStepsDown) {
    UseFont({{'A', 0, 0}, {'A', 0, 5}});
    graphics::DrawText("A", 100, 50, 1, 1, 2, 20);
    const std::vector<Ink> drawn = InkOn();
    // G = 9, so the colour is 20 + 9 + 6 d: rows d = 1 and d = 6.
    graphics::ClearScreen();
    graphics::DrawEllipse(100, 51, 1.0f, 35, 4.0f);
    graphics::DrawEllipse(100, 56, 1.0f, 65, 4.0f);
    EXPECT_EQ(drawn, InkOn());
    EXPECT_FALSE(drawn.empty());
}

TEST_F(TextTest, StyleThreeDrawsGradientBlocksOutlinedOnlyAgainstColourZero) {
    UseFont({{'A', 0, 0}});
    // 2 x 2 block at (100..101, 51..52): colours (n - 50) * 6 + 20 - 1; outline colour 82 on
    // the left column and the top row.
    graphics::DrawText("A", 100, 50, 1, 1, 3, 20);
    EXPECT_EQ(InkOn(), (std::vector<Ink>{{100, 50, 82},
                                         {101, 50, 82},
                                         {99, 51, 82},
                                         {100, 51, 25},
                                         {101, 51, 25},
                                         {99, 52, 82},
                                         {100, 52, 31},
                                         {101, 52, 31}}));

    // On a background of any other colour there is no outline.
    graphics::FillBox(0, 0, 319, 199, 7);
    graphics::DrawText("A", 100, 50, 1, 1, 3, 20);
    EXPECT_EQ(InkOn(7),
              (std::vector<Ink>{{100, 51, 25}, {101, 51, 25}, {100, 52, 31}, {101, 52, 31}}));
}

TEST_F(TextTest, StyleThreeAtTheScreenEdgeDrawsNoOutlineThere) {
    UseFont({{'A', 0, 0}});
    // Row 0 at y 0: above it and left of it is off the screen (ReadPixel gives -1).
    graphics::DrawText("A", 0, -1, 1, 1, 3, 20);
    EXPECT_EQ(InkOn(), (std::vector<Ink>{{0, 0, 25}, {1, 0, 25}, {0, 1, 31}, {1, 1, 31}}));
}

TEST_F(TextTest, TheGradientStepFollowsTheGlyphHeight) {
    struct Case {
        int h, stepY, step;
    };
    // G = (H + 1) * stepY; 8-row glyphs round 63 / G - 0.5, others 63 / G + 0.5, halves to even.
    for (const Case c :
         {Case{8, 1, 6}, Case{8, 2, 3}, Case{8, 3, 2}, Case{4, 1, 13}, Case{4, 2, 7}}) {
        SCOPED_TRACE(testing::Message() << "H " << c.h << " stepY " << c.stepY);
        testing_support::ResetEverything();
        UseFont({{'A', 0, 0}}, 8, c.h);
        graphics::DrawText("A", 100, 50, 1, c.stepY, 3, 20);
        // The block's second row lies stepY + 1 below y0.
        EXPECT_EQ(Pixel(100, 50 + c.stepY + 1), (c.stepY + 1) * c.step + 19);
    }
}

TEST_F(TextTest, AVerticalStepOfZeroDrawsWithoutAGradient) {
    UseFont({{'A', 0, 0}});
    // G = 0: no step; style 3's block is one pixel column of height 1 at y0 = 50.
    graphics::DrawText("A", 100, 50, 1, 0, 3, 20);
    EXPECT_EQ(Pixel(100, 50), 19);
    graphics::DrawText("A", 100, 80, 1, 0, 2, 20);
    EXPECT_NE(Pixel(100, 80), 0);
}

TEST_F(TextTest, StyleFourSlantsTheGradientWithALeftOutline) {
    UseFont({{'A', 0, 0}});
    // Start: y0 = 42, x = 78; block (78..79, 43..44) moved right by 17.2 and 17.6.
    graphics::DrawText("A", 100, 50, 1, 1, 4, 20);
    EXPECT_EQ(
        InkOn(),
        (std::vector<Ink>{
            {94, 43, 82}, {95, 43, 25}, {96, 43, 25}, {95, 44, 82}, {96, 44, 31}, {97, 44, 31}}));
}

TEST_F(TextTest, StyleFiveStampsThreePixelsAtEvenColumnsOnly) {
    UseFont({{'A', 0, 0}, {'A', 1, 0}, {'A', 5, 2}});
    // Start (96, 42): column 0 at x 96 (even) draws 95..97; column 1 at 97 (odd) nothing;
    // column 5 at 101 (odd) nothing.
    graphics::DrawText("A", 100, 50, 1, 1, 5, 9);
    EXPECT_EQ(InkOn(), (std::vector<Ink>{{95, 43, 9}, {96, 43, 9}, {97, 43, 9}}));
}

TEST_F(TextTest, BeginGameInStyleFiveCoversRows111To118FromX113) {
    GameFolder game({"standard.vlf"});
    graphics::LoadFont();
    graphics::FillBox(0, 0, 319, 199, 7);
    graphics::DrawText("Begin game", 117, 118, 1, 1, 5, 0);
    int left = 320, top = 200, bottom = -1;
    for (const Ink& i : InkOn(7)) {
        left = std::min(left, i.x);
        top = std::min(top, i.y);
        bottom = std::max(bottom, i.y);
        EXPECT_EQ(i.colour, 0);
    }
    EXPECT_EQ(left, 113);
    EXPECT_EQ(top, 111);
    EXPECT_EQ(bottom, 118);
}

TEST_F(TextTest, StyleSixRunsItsGradientDownAndDripsAboveTheTopRow) {
    UseFont({{'A', 0, 0}, {'A', 0, 7}, {'A', 2, 3}});
    platform::Randomize(5.0f);
    const float first = platform::Rnd();
    platform::Randomize(5.0f);
    graphics::DrawText("A", 100, 50, 1, 1, 6, 192);
    // Letter: 192 + 64 - 6 d, so 250 in the top row and 208 in the bottom one (low 8 bits).
    EXPECT_EQ(Pixel(100, 51), 250);
    EXPECT_EQ(Pixel(100, 58), 208);
    EXPECT_EQ(Pixel(102, 54), 232);
    // One drip, for the one top-row cell, drawn from the generator's next number.
    const int n = static_cast<int>(first * 6.0f) + 1;
    const int s = 55 / n;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(Pixel(100, 51 - n + i), (2 * 192 + 64 + i * s) & 0xFF) << i;
    }
    EXPECT_EQ(Pixel(100, 50 - n), 0);
    EXPECT_EQ(InkOn().size(), static_cast<std::size_t>(3 + n));
}

TEST_F(TextTest, StyleSixDripsAreOneToSixPixelsLong) {
    UseFont({{'A', 0, 0}});
    std::vector<bool> seen(7, false);
    for (int k = 0; k < 200; ++k) {
        graphics::ClearScreen();
        graphics::DrawText("A", 100, 50, 1, 1, 6, 192);
        int n = 0;
        while (Pixel(100, 50 - n) != 0) {
            ++n;
        }
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 6);
        seen[n] = true;
    }
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(seen[n]) << n;
    }
}

TEST_F(TextTest, StylesEightAndNineExtrudeFourPixelsWithStepsOfFifteen) {
    UseFont({{'A', 0, 0}});
    graphics::DrawText("A", 100, 50, 1, 1, 8, 250);
    // 295, 280, 265 keep their low 8 bits: 39, 24, 9.
    EXPECT_EQ(InkOn(),
              (std::vector<Ink>{{100, 51, 39}, {100, 52, 24}, {100, 53, 9}, {100, 54, 250}}));
    graphics::ClearScreen();
    graphics::DrawText("A", 100, 50, 1, 1, 9, 10);
    EXPECT_EQ(InkOn(),
              (std::vector<Ink>{{100, 51, 55}, {101, 52, 40}, {102, 53, 25}, {103, 54, 10}}));
}

TEST_F(TextTest, UnknownStylesDrawNothing) {
    UseFont({{'A', 0, 0}});
    for (int style : {0, 11, -1}) {
        graphics::DrawText("A", 100, 50, 1, 1, style, 9);
    }
    EXPECT_TRUE(InkOn().empty());
}

// ---- Times ------------------------------------------------------------------------------------

TEST_F(TextTest, TimesShowTwoDigitHoursMinutesAndSeconds) {
    GameFolder game({"standard.vlf"});
    graphics::LoadFont();
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case c :
         {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{60, "00:01:00"}, Case{3725, "01:02:05"},
          Case{32767, "09:06:07"}, Case{360000, "100:00:00"}}) {
        SCOPED_TRACE(c.seconds);
        graphics::ClearScreen();
        graphics::DrawText(c.text, 62, 39, 1, 1, 1, 15);
        const std::vector<Ink> expected = InkOn();
        graphics::ClearScreen();
        graphics::DrawTime(62, 39, c.seconds, 1, 15);
        EXPECT_EQ(InkOn(), expected);
        EXPECT_FALSE(expected.empty());
    }
}

}  // namespace

// ---- The song keeps playing -------------------------------------------------------------------

namespace {

// A song of one silent channel: each music step reads the clock once and does nothing else,
// so the clock tells how many steps were made.
class TextMusicTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        music::state.ChannelCount = 1;
        music::state.ChannelState.assign(2, music::ChannelRecord{});
        platform::headless::SetCallCost(1.0);
    }
    int MusicSteps(const std::function<void()>& work) {
        const double before = platform::headless::Now();
        work();
        return static_cast<int>(std::lround(platform::headless::Now() - before));
    }
};

TEST_F(TextMusicTest, EachCharacterMakesOneMusicStepWhileTheSongPlays) {
    UseFont({{'A', 0, 0}});
    // A code without a glyph counts like any other character.
    EXPECT_EQ(MusicSteps([] { graphics::DrawText(std::string("A\0A", 3), 10, 10, 1, 1, 10, 9); }),
              3);
    EXPECT_EQ(MusicSteps([] { graphics::DrawText("", 10, 10, 1, 1, 10, 9); }), 0);
    EXPECT_EQ(MusicSteps([] { graphics::DrawTime(10, 10, 0, 1, 9); }), 8);
    // Not with the music off, nor once the song has reached its loop.
    music::state.SoundOff = 1;
    EXPECT_EQ(MusicSteps([] { graphics::DrawText("ABC", 10, 10, 1, 1, 10, 9); }), 0);
    music::state.SoundOff = 0;
    music::state.ChannelState[1].LoopFlag = -1;
    EXPECT_EQ(MusicSteps([] { graphics::DrawText("ABC", 10, 10, 1, 1, 10, 9); }), 0);
}

}  // namespace
