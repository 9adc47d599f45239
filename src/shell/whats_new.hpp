// SPDX-License-Identifier: GPL-3.0-or-later
// The three what's-new pages.
#pragma once

namespace shell {

/// Where to find V \ L on the Internet (page 2) and the line that leads to the older games.
inline constexpr const char* kMakerWebAddress = "http://www.vl-productions.example.com/games";
inline constexpr const char* kMakerFtpAddress = "ftp://ftp.vl.example.com/pub/";
inline constexpr const char* kOlderGamesLine = "these fine classic C++ games by V \\ L:";

void WhatsNewScreen();

}  // namespace shell
