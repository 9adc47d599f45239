// SPDX-License-Identifier: GPL-3.0-or-later
// The play screen's File and Options menus and the OK/Cancel question.
#include "puzzle/menus.hpp"

#include <span>

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "input/input_state.hpp"
#include "input/mouse.hpp"
#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "music/song.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/play.hpp"
#include "puzzle/saved_game.hpp"
#include "selection/selection_state.hpp"

namespace puzzle {
namespace {

using graphics::kPset;
using input::CheckHotSpot;
using input::flags;

struct MenuItemText {
    const char* text;
    int row;
    int x, y;
};

constexpr MenuItemText kFileItems[4] = {
    {"Load", 3, 13, 23}, {"Save", 4, 13, 31}, {"Restart", 5, 12, 39}, {"Quit", 6, 12, 47}};

// Inverting a strip twice gives it back: that is how a highlight comes off again.
void InvertItem(int menu, int k) {
    const Strip s = ItemStripOf(menu, k);
    const input::HiddenPointer hidden;
    graphics::GetBlock(s.left, s.top, s.right, s.bottom, buffers.ItemStrip);
    graphics::PutBlock(s.left, s.top, buffers.ItemStrip, graphics::kPreset);
}

// A menu opens over the bar: what lies under its panel is kept in `under`, the panel is
// framed, and each item is printed on the character grid at `column` and drawn over it.
void OpenMenu(int menu, const Strip& panel, std::span<uint8_t> under, int column,
              std::span<const MenuItemText> items) {
    const input::HiddenPointer hidden;
    graphics::GetBlock(panel.left, panel.top, panel.right, panel.bottom, under);
    graphics::FillBox(panel.left, panel.top, panel.right, panel.bottom, 0);
    graphics::DrawBox(panel.left, panel.top, panel.right, panel.bottom, game.FrameColour);
    graphics::SetTextColor(game.PanelColour);
    for (const MenuItemText& item : items) {
        graphics::DrawLabel(item.text, item.row, column, item.x, item.y, game.ItemColour);
    }
    flags.MenuState = static_cast<int16_t>(menu);
}

}  // namespace

void OpenFileMenu() { OpenMenu(1, {3, 9, 73, 51}, buffers.UnderPiece, 2, kFileItems); }

void OpenOptionsMenu() {
    const MenuItemText items[2] = {
        {"See Puzzle", 3, 86, 23},
        {music::state.SoundOff == 0 ? "Sound Off" : "Sound On", 4, 85, 31},
    };
    OpenMenu(2, {76, 9, 180, 34}, buffers.UnderOptions, 11, items);
}

void SeePuzzle() {
    const int w = board.PieceWidth, h = board.PieceHeight;
    int n = 0;
    for (int x = kAreaLeft; x <= kAreaRight; x += w) {
        for (int y = kAreaTop; y <= kAreaBottom; y += h) {
            ++n;
            graphics::PutBlock(x, y, PieceImage(n), kPset);
        }
    }
    graphics::FillBox(24, 109, 300, 124, game.ItemColour);
    graphics::DrawBox(24, 109, 300, 124, game.FrameColour);
    graphics::DrawText("Click mouse button to continue...", 30, 120, 1, 1, 1, game.PromptColour);
    game.SeePuzzleShown = 2;
}

void SwitchSound() {
    if (music::state.SoundOff == 1) {
        music::state.SoundOff = 0;
        music::StartRandomSong();
    } else {
        music::state.SoundOff = 1;
        music::KeyOffChannels();
        music::ResetFmChip();
    }
}

void HighlightMenuItem(int menu, int k) {
    InvertItem(menu, k);
    game.MenuItem = static_cast<int16_t>(k);
}

namespace {

// Step A: the button is still held from the press that opened the menu.
void TrackHeldButton() {
    const int menu = flags.MenuState;
    const int items = menu == 1 ? 4 : 2;
    const int firstId = menu == 1 ? input::kFileItemHeld : input::kOptionsItemHeld;
    flags.OverHotSpot = 0;
    int old = game.MenuItem;
    for (int k = 0; k < items; ++k) {
        if (game.MenuItem != k) {
            const Strip s = ItemStripOf(menu, k);
            input::CheckHotSpot(s.left, s.top, s.right, s.bottom, firstId + k);
        }
    }
    if (game.MenuItem >= 0 && game.MenuItem < items) {
        const Strip s = ItemStripOf(menu, game.MenuItem);
        input::CheckHotSpot(s.left, s.top, s.right, s.bottom, input::kOverMenuItem);
    }
    if (flags.OverHotSpot == 0 && game.MenuItem >= 0) {
        game.MenuItem = -1;
        InvertItem(menu, old);
        old = -1;
    }
    if (old != game.MenuItem && old != -1) {
        InvertItem(menu, old);
    }
}

// Step B: the button is up, the menu closes; the Options actions run before its screen
// comes back.
void CloseMenu() {
    input::HidePointer();
    if (flags.MenuState == 1) {
        graphics::PutBlock(3, 9, buffers.UnderPiece, kPset);
    } else {
        const Strip see = ItemStripOf(2, 0), sound = ItemStripOf(2, 1);
        if (game.MenuItem == 0) {
            input::CheckHotSpot(see.left, see.top, see.right, see.bottom, input::kSeePuzzle);
        }
        if (game.MenuItem == 1) {
            input::CheckHotSpot(sound.left, sound.top, sound.right, sound.bottom,
                                input::kSoundSwitch);
        }
        graphics::PutBlock(76, 9, buffers.UnderOptions, kPset);
    }
    input::ShowPointer();
}

// Step C: an item was highlighted at the release; it runs only if the pointer is still on it.
void RunReleasedItem() {
    if (flags.MenuState == 1) {
        game.MenuItem = -1;
        for (int k = 0; k < 4; ++k) {
            const Strip s = ItemStripOf(1, k);
            input::CheckHotSpot(s.left, s.top, s.right, s.bottom, input::kFileItemReleased + k);
        }
        switch (game.MenuItem) {
        case 0: SaveLoadDialog(1); break;
        case 1: SaveLoadDialog(2); break;
        case 2: ConfirmDialog(" Do you really want to restart?", 2); break;
        case 3: ConfirmDialog("   Do you really want to quit?", 1); break;
        default: break;
        }
    } else {
        game.MenuItem = -1;
        for (int k = 0; k < 2; ++k) {
            const Strip s = ItemStripOf(2, k);
            input::CheckHotSpot(s.left, s.top, s.right, s.bottom, input::kOptionsItemReleased + k);
        }
    }
}

}  // namespace

Strip ItemStripOf(int menu, int k) {
    if (menu == 1) {
        return {7, 8 * k + 15, 62, 8 * k + 22};
    }
    return {78, 8 * k + 15, 174, 8 * k + 22};
}

void TrackMenus(bool leftDown) {
    if (leftDown && board.DragState == 0 && flags.MenuState > 0) {
        TrackHeldButton();
    }
    if (!leftDown && flags.MenuState > 0) {
        CloseMenu();
    }
    if (!leftDown && game.MenuItem != -1) {
        RunReleasedItem();
    }
}

void ConfirmDialog(const std::string& message, int kind) {
    flags.DoneFlag = 0;
    input::HidePointer();
    graphics::FillBox(9, 42, 308, 191, 0);
    for (int x = 10; x <= 235; x += 75) {
        for (int y = 50; y <= 100; y += 25) {
            graphics::PutBlock(x, y, selection::titleArt.DialogTile, kPset);
        }
    }
    graphics::FillBox(34, 69, 290, 84, game.PanelColour);
    graphics::DrawBox(34, 69, 290, 84, game.FrameColour);
    graphics::FillBox(113, 93, 145, 109, game.FrameColour);
    graphics::FillBox(155, 93, 211, 109, game.FrameColour);
    graphics::DrawBox(113, 93, 145, 109, game.ItemColour);
    graphics::DrawBox(155, 93, 211, 109, game.ItemColour);
    graphics::DrawText(message, 37, 81, 1, 1, 1, game.TextColour);
    graphics::DrawText("OK", 125, 105, 1, 1, 5, game.ItemColour);
    graphics::DrawText("Cancel", 165, 105, 1, 1, 5, game.ItemColour);
    input::ShowPointer();
    input::InputState& in = input::state;
    for (;;) {
        music::TickIfPlaying();
        const input::MouseReading mouse = input::MouseRead();
        input::UpdatePointer(mouse);
        if (mouse.left == 0) {
            in.ButtonLatch = 0;
        }
        if (mouse.left != 0 && in.ButtonLatch == 0) {
            input::HotSpot ok = kConfirmOk;
            ok.id = kind == 1 ? input::kQuitOk : input::kRestartOk;
            input::CheckHotSpot(ok);
            input::CheckHotSpot(kConfirmCancel);
            // Safer than the original: the question reads no keys, and an Esc typed while it
            // was up quit the game without asking once the play screen (or the title) read
            // it; keys typed here are dropped as it closes.
            if (flags.BackToMenu == 1) {
                input::DropKeys();
                return;
            }
            if (flags.DoneFlag == 1) {
                input::DropKeys();
                break;
            }
        }
        if (mouse.left != 0) {
            in.ButtonLatch = 1;
        }
    }
    RedrawPlayScreen();
}

}  // namespace puzzle
