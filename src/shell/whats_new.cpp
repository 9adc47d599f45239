// SPDX-License-Identifier: GPL-3.0-or-later
// The what's-new pages: the games coming soon, V \ L on the Internet, the earlier games.
#include "shell/whats_new.hpp"

#include <span>

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "input/mouse.hpp"
#include "input/waits.hpp"
#include "selection/picture_file.hpp"

namespace shell {
namespace {

using graphics::DrawLines;
using graphics::kClickToContinue;
using graphics::TextLine;

// The titles and their dates are drawn twice, as strokes and then as an outlined gradient;
// the dotted lines run along the gaps between title and date.
constexpr TextLine kComingGames[] = {
    {"What's New With", 40, 6, 2, 2, 1, 30},
    {"What's New With", 40, 7, 2, 2, 1, 40},
    {"V \\ L Productions?", 22, 26, 2, 2, 1, 30},
    {"V \\ L Productions?", 22, 27, 2, 2, 1, 40},
    {"Keep an eye out for these great games", 32, 45, 1, 1, 8, 196},
    {"coming out sometime in the near future!", 26, 58, 1, 1, 8, 196},
    {"Zelk          Now!", 75, 83, 1, 2, 2, 116},
    {"Zelk          Now!", 75, 83, 1, 2, 3, 136},
    {"Darnvale      Summer '97", 75, 107, 1, 2, 2, 116},
    {"Darnvale      Summer '97", 75, 107, 1, 2, 3, 136},
    {"Hoplarix!!    Winter '97", 75, 130, 1, 2, 2, 116},
    {"Hoplarix!!    Winter '97", 75, 130, 1, 2, 3, 136},
    {"Korvan III    Summer '97", 75, 155, 1, 2, 2, 116},
    {"Korvan III    Summer '97", 75, 155, 1, 2, 3, 136},
    {"....", 155, 163, 1, 1, 6, 198},
    {"....", 155, 138, 1, 1, 6, 198},
    {"......", 139, 115, 1, 1, 6, 198},
    {"..........", 107, 91, 1, 1, 6, 198},
    {kClickToContinue, 28, 189, 1, 1, 6, 192},
};

constexpr TextLine kOnTheInternet[] = {
    {"V \\ L", 35, 10, 6, 6, 4, 0},
    {"On the Internet !", 35, 65, 2, 3, 4, 0},
    {"World Wide Web", 53, 99, 2, 3, 3, 195},
    {kMakerWebAddress, 10, 128, 1, 1, 8, 68},
    {"FTP", 130, 145, 2, 3, 3, 200},
    {kMakerFtpAddress, 60, 174, 1, 1, 8, 68},
    {kClickToContinue, 28, 189, 1, 1, 6, 192},
};

constexpr TextLine kEarlierGames[] = {
    {"If you enjoy playing this game, check out", 17, 15, 1, 1, 8, 0},
    {kOlderGamesLine, 25, 30, 1, 1, 8, 0},
    {"Korvan at Belden Moor", 75, 49, 1, 2, 3, 67},
    {"Korvan at Belden Moor II", 62, 77, 1, 2, 3, 67},
    {"Tessal Origin", 102, 105, 1, 2, 3, 67},
    {"Dunmoor!!", 115, 135, 1, 2, 3, 67},
    {"Zibble Dash", 107, 163, 1, 2, 3, 67},
    {kClickToContinue, 28, 189, 1, 1, 6, 192},
};

// No fade: the page shows while it is being drawn. A button still held from the click that
// ended the page before must come up before a click ends this one.
void ShowPage(std::span<const TextLine> lines) {
    selection::TileBackground();
    graphics::DrawLines(lines);
    input::WaitForClick();
}

}  // namespace

void WhatsNewScreen() {
    input::HidePointer();
    graphics::ClearScreen();
    graphics::LoadTiledScreenPalette({{10, 5, 0}, {9, 4, 0}, {8, 3, 0}, {7, 2, 0}});
    ShowPage(kComingGames);
    graphics::ClearScreen();
    ShowPage(kOnTheInternet);
    graphics::ClearScreen();
    ShowPage(kEarlierGames);
    graphics::ClearScreen();
    graphics::ResetPalette();
    // The pointer stays hidden; the title screen shows it again.
}

}  // namespace shell
