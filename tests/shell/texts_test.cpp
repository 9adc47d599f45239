// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the information screens that the game writes itself: drawn where the screens
// draw them they stay whole on the screen, and the addresses lead nowhere real.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "shell/farewell.hpp"
#include "shell/whats_new.hpp"
#include "support/test_machine.hpp"

namespace {

// The inked pixels of the text drawn alone at (x, y), as (x, y) pairs.
std::vector<std::pair<int, int>> InkOf(const std::string& text, int x, int y, int style) {
    graphics::FillBox(0, 0, 319, 199, 0);
    graphics::DrawText(text, x, y, 1, 1, style, 15);
    std::vector<std::pair<int, int>> ink;
    for (int v = 0; v < 200; ++v) {
        for (int u = 0; u < 320; ++u) {
            if (testing_support::Pixel(u, v) != 0) {
                ink.emplace_back(u, v);
            }
        }
    }
    return ink;
}

// Every line the game writes itself, in every style it is drawn in, at its place: nothing of
// it falls off the screen's right edge (the same pixels as the line drawn at x 0, moved).
TEST(InfoTexts, OwnLinesStayWholeOnTheScreen) {
    testing_support::ResetEverything();
    testing_support::GameFolder folder({"standard.vlf"});
    graphics::LoadFont();
    struct Place {
        const char* what;
        std::string text;
        int x, y, style;
    };
    const Place places[] = {
        {"web address", shell::kMakerWebAddress, 10, 128, 8},
        {"ftp address", shell::kMakerFtpAddress, 60, 174, 8},
        {"older games", shell::kOlderGamesLine, 25, 30, 8},
        {"farewell, source code", shell::kFarewellLines[1], 29, 125, 10},
        {"farewell, source code slanted", shell::kFarewellLines[1], 28, 133, 1},
        {"farewell, chums", shell::kFarewellLines[4], 27, 170, 10},
        {"farewell, chums slanted", shell::kFarewellLines[4], 23, 178, 1},
    };
    for (const Place& p : places) {
        std::vector<std::pair<int, int>> atLeft = InkOf(p.text, 0, p.y, p.style);
        ASSERT_FALSE(atLeft.empty()) << p.what;
        for (auto& [u, v] : atLeft) {
            u += p.x;
        }
        std::erase_if(atLeft, [](const auto& pixel) { return pixel.first > 319; });
        const std::vector<std::pair<int, int>> there = InkOf(p.text, p.x, p.y, p.style);
        EXPECT_EQ(there.size(), InkOf(p.text, 0, p.y, p.style).size())
            << p.what << " runs off the screen";
        EXPECT_EQ(there, atLeft) << p.what;
    }
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(InfoTexts, AddressesAreFictional) {
    const std::string web = shell::kMakerWebAddress, ftp = shell::kMakerFtpAddress;
    EXPECT_EQ(web.rfind("http://", 0), 0u);
    EXPECT_EQ(ftp.rfind("ftp://", 0), 0u);
    // Hosts under the reserved example domain.
    for (const std::string& url : {web, ftp}) {
        const std::size_t hostStart = url.find("://") + 3;
        const std::string host = url.substr(hostStart, url.find('/', hostStart) - hostStart);
        EXPECT_TRUE(EndsWith(host, ".example.com")) << host;
    }
}

TEST(InfoTexts, LinesNameTheLanguageAlike) {
    const std::string older = shell::kOlderGamesLine;
    EXPECT_NE(older.find("C++"), std::string::npos);
    EXPECT_NE(older.find("V \\ L"), std::string::npos);
    EXPECT_EQ(older.back(), ':');

    const std::string source = shell::kFarewellLines[1], chums = shell::kFarewellLines[4];
    EXPECT_EQ(source.rfind("C++", 0), 0u);
    EXPECT_TRUE(EndsWith(source, " source code - this includes"));
    EXPECT_EQ(chums.rfind("all of your C++", 0), 0u);
    EXPECT_TRUE(EndsWith(chums, " chums! Refer to"));
    // The same name of the language in both lines.
    EXPECT_EQ(source.substr(0, source.size() - 28), chums.substr(12, chums.size() - 28));
}

}  // namespace
