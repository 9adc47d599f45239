// The texts of the information screens that the game writes itself: their lengths fit the
// places the screens give them, and the addresses lead nowhere real.
#include <gtest/gtest.h>

#include <string>

#include "shell/farewell.hpp"
#include "shell/whats_new.hpp"

namespace {

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(InfoTexts, AddressesAreFictionalAndFitTheirLines) {
    const std::string web = shell::kMakerWebAddress, ftp = shell::kMakerFtpAddress;
    EXPECT_EQ(web.size(), 43u);
    EXPECT_EQ(ftp.size(), 29u);
    EXPECT_EQ(web.rfind("http://", 0), 0u);
    EXPECT_EQ(ftp.rfind("ftp://", 0), 0u);
    // Hosts under the reserved example domain.
    for (const std::string& url : {web, ftp}) {
        const std::size_t hostStart = url.find("://") + 3;
        const std::string host = url.substr(hostStart, url.find('/', hostStart) - hostStart);
        EXPECT_TRUE(EndsWith(host, ".example.com")) << host;
    }
}

TEST(InfoTexts, LinesNamingTheLanguageFitTheirPlaces) {
    const std::string older = shell::kOlderGamesLine;
    EXPECT_EQ(older.size(), 38u);
    EXPECT_NE(older.find("C++"), std::string::npos);
    EXPECT_NE(older.find("V \\ L"), std::string::npos);
    EXPECT_EQ(older.back(), ':');

    const std::string source = shell::kFarewellLines[1], chums = shell::kFarewellLines[4];
    EXPECT_EQ(source.size(), 34u);
    EXPECT_EQ(chums.size(), 34u);
    EXPECT_EQ(source.rfind("C++", 0), 0u);
    EXPECT_TRUE(EndsWith(source, " source code - this includes"));
    EXPECT_EQ(chums.rfind("all of your C++", 0), 0u);
    EXPECT_TRUE(EndsWith(chums, " chums! Refer to"));
    // The same name of the language in both lines.
    EXPECT_EQ(source.substr(0, source.size() - 28), chums.substr(12, chums.size() - 28));
}

}  // namespace
