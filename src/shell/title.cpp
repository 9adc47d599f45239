// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen: tiled background, title picture, the five menu items in their colours.
#include "shell/title.hpp"

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "input/input_state.hpp"
#include "input/mouse.hpp"
#include "selection/picture_file.hpp"
#include "selection/selection_state.hpp"

namespace shell {

namespace {

using selection::titleArt;

struct MenuItemText {
    const char* text;
    int shadowX, shadowY, x, y, colour;
};

// Each item has a palette entry of its own, 250 plus its number, so it can be lit by changing one
// colour without redrawing text. The order must match kMenuSpots.
constexpr MenuItemText kMenu[5] = {
    {"Begin game", 117, 118, 119, 117, 251},
    {"How to play", 114, 137, 115, 136, 252},
    {"Hall of fame", 110, 156, 112, 155, 253},
    {"What's new with V \\ L ?", 70, 176, 72, 175, 254},
    {"Get outta here", 103, 194, 104, 193, 255},
};

}  // namespace

void DrawTitleScreen() {
    selection::LoadFileImage("bin_03.v~l", titleArt.DialogTile);
    titleArt.TitlePicture.fill(0);
    titleArt.TitleTile.fill(0);
    selection::LoadFileImage("bin_01.v~l", titleArt.TitlePicture);
    selection::LoadFileImage("bin_02.v~l", titleArt.TitleTile);
    selection::ReadPalette("bin_01.v~l", 16871, 256, false);
    // With the palette black, the drawing below stays unseen until FadeIn.
    graphics::BlackOutPalette(255);
    // The screen is black here, so XOR copies the tile.
    for (int x = 0; x <= 280; x += 40) {
        for (int y = 0; y <= 160; y += 40) {
            graphics::PutBlock(x, y, titleArt.TitleTile, graphics::kXor);
        }
    }
    graphics::PutBlock(69, 0, titleArt.TitlePicture, graphics::kPset);
    graphics::PutBlock(200, 80, titleArt.TitleTile, graphics::kPset);
    graphics::FadeIn(255);
    input::SetMousePos(300, 50);
    input::flags.MenuState = 0;
    // All the shadows, in colour 0, go down before any coloured text, so no shadow can cover a
    // neighbouring item's letters.
    for (const MenuItemText& item : kMenu) {
        graphics::DrawText(item.text, item.shadowX, item.shadowY, 1, 1, 5, 0);
    }
    for (const MenuItemText& item : kMenu) {
        graphics::DrawText(item.text, item.x, item.y, 1, 1, 5, item.colour);
    }
    input::ShowPointer();
}

void HighlightTitleItem(int item) {
    // Set even when the item is already lit; otherwise MainMenuLoop would take a resting pointer
    // for one that had left the menu.
    input::flags.OverHotSpot = 1;
    if (item == input::flags.MenuState) {
        return;
    }
    // All five entries go back to their own colours first, which also puts out the item lit
    // before. After DacIndex, the three writes give red, green and blue in turn.
    for (int i = 251; i <= 255; ++i) {
        graphics::DacIndex(i);
        for (int k = 1; k <= 3; ++k) {
            graphics::DacData(graphics::palette.TargetPalette[i][k]);
        }
    }
    if (item > 0) {
        // Item 3, for example, turns entry 253 to 61, 61, 61, just under the VGA maximum of 63.
        graphics::SetDacColor(static_cast<float>(250 + item), 61, 61, 61);
    }
    input::flags.MenuState = static_cast<int16_t>(item);
}

void DiscardTitleArt() {
    titleArt.TitlePicture.fill(0);
    titleArt.TitleTile.fill(0);
}

}  // namespace shell
