// SPDX-License-Identifier: GPL-3.0-or-later
// Hot-spots: the one place where clicks become actions; the play screen's menus and question.
#include "puzzle/hotspots.hpp"

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "halloffame/hall_of_fame.hpp"
#include "input/mouse.hpp"
#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "music/song.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/play.hpp"
#include "puzzle/saved_game.hpp"
#include "selection/choosers.hpp"
#include "selection/picture_file.hpp"
#include "shell/startup.hpp"
#include "shell/title.hpp"

namespace puzzle {
namespace {

using graphics::kPset;

// Title screen, ids 0..5: the item under the pointer turns almost white.
void HighlightTitleItem(int id) {
    game.OverHotSpot = 1;
    if (id == game.MenuState) {
        return;
    }
    for (int i = 251; i <= 255; ++i) {
        graphics::DacIndex(i);
        for (int k = 1; k <= 3; ++k) {
            graphics::DacData(graphics::palette.TargetPalette[i][k]);
        }
    }
    if (id > 0) {
        graphics::SetDacColor(static_cast<float>(250 + id), 61, 61, 61);
    }
    game.MenuState = static_cast<int16_t>(id);
}

// Picture chooser, Back and Next: the new picture comes up with its best times.
void StepPicture(int delta) {
    game.CurrentPicture = static_cast<int16_t>(game.CurrentPicture + delta);
    graphics::FadeOut(251);
    selection::DrawBestTimesPanel();
    selection::ShowPicture();
}

// Size chooser: the chosen option's frame in colour 55, the others in 0.
void SelectSize(int sizeIndex) {
    game.SizeIndex = static_cast<int16_t>(sizeIndex);
    for (int j = 0; j < 4; ++j) {
        graphics::DrawBox(65, 52 + 30 * j, 250, 78 + 30 * j, 0);
    }
    graphics::DrawBox(65, 52 + 30 * game.SizeIndex, 250, 78 + 30 * game.SizeIndex, 55);
}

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
    input::MouseCommand(2);
    graphics::GetBlock(s.left, s.top, s.right, s.bottom, buffers.ItemStrip);
    graphics::PutBlock(s.left, s.top, buffers.ItemStrip, graphics::kPreset);
    input::MouseCommand(1);
}

// A menu opens over the bar: what lies under its panel is kept in `under`, the panel is
// framed, and each item is printed on the character grid at `column` and drawn over it.
void OpenMenu(int menu, const Strip& panel, std::span<uint8_t> under, int column,
              std::span<const MenuItemText> items) {
    input::MouseCommand(2);
    graphics::GetBlock(panel.left, panel.top, panel.right, panel.bottom, under);
    graphics::FillBox(panel.left, panel.top, panel.right, panel.bottom, 0);
    graphics::DrawBox(panel.left, panel.top, panel.right, panel.bottom, game.FrameColour);
    graphics::SetTextColor(game.PanelColour);
    for (const MenuItemText& item : items) {
        graphics::DrawLabel(item.text, item.row, column, item.x, item.y, game.ItemColour);
    }
    game.MenuState = static_cast<int16_t>(menu);
    input::MouseCommand(1);
}

void OpenFileMenu() { OpenMenu(1, {3, 9, 73, 51}, buffers.UnderPiece, 2, kFileItems); }

void OpenOptionsMenu() {
    const MenuItemText items[2] = {
        {"See Puzzle", 3, 86, 23},
        {music::state.SoundOff == 0 ? "Sound Off" : "Sound On", 4, 85, 31},
    };
    OpenMenu(2, {76, 9, 180, 34}, buffers.UnderOptions, 11, items);
}

// See Puzzle: the finished picture over the whole puzzle area, and the note under it.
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

// How-to-play demonstration: a copy of the demonstration piece goes to the Pieces frame.
void TutorialTakePiece() {
    ++game.TutorialStep;
    graphics::GetBlock(50, 10, 80, 40, buffers.UnderPiece);
    graphics::PutBlock(263, 109, buffers.UnderPiece, kPset);
}

// The hall of fame's tab k framed, the others' frames taken off.
void SelectHallTab(int k) {
    const auto tabs = std::span(halloffame::kViewSpots).first(4);
    input::MouseCommand(2);
    for (const HotSpot& t : tabs) {
        graphics::DrawBox(t.left, t.top, t.right, t.bottom, 0);
    }
    const HotSpot& t = tabs[static_cast<std::size_t>(k)];
    graphics::DrawBox(t.left, t.top, t.right, t.bottom, 63);
    game.HallTab = static_cast<int16_t>(k);
    game.HallRedraw = 1;
    input::MouseCommand(1);
}

// Step A: the button is still held from the press that opened the menu.
void TrackHeldButton() {
    const int menu = game.MenuState;
    const int items = menu == 1 ? 4 : 2;
    const int firstId = menu == 1 ? kFileItemHeld : kOptionsItemHeld;
    game.OverHotSpot = 0;
    int old = game.MenuItem;
    for (int k = 0; k < items; ++k) {
        if (game.MenuItem != k) {
            const Strip s = ItemStripOf(menu, k);
            CheckHotSpot(s.left, s.top, s.right, s.bottom, firstId + k);
        }
    }
    if (game.MenuItem >= 0 && game.MenuItem < items) {
        const Strip s = ItemStripOf(menu, game.MenuItem);
        CheckHotSpot(s.left, s.top, s.right, s.bottom, kOverMenuItem);
    }
    if (game.OverHotSpot == 0 && game.MenuItem >= 0) {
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
    input::MouseCommand(2);
    if (game.MenuState == 1) {
        graphics::PutBlock(3, 9, buffers.UnderPiece, kPset);
    } else {
        const Strip see = ItemStripOf(2, 0), sound = ItemStripOf(2, 1);
        if (game.MenuItem == 0) {
            CheckHotSpot(see.left, see.top, see.right, see.bottom, kSeePuzzle);
        }
        if (game.MenuItem == 1) {
            CheckHotSpot(sound.left, sound.top, sound.right, sound.bottom, kSoundSwitch);
        }
        graphics::PutBlock(76, 9, buffers.UnderOptions, kPset);
    }
    input::MouseCommand(1);
}

// Step C: an item was highlighted at the release; it runs only if the pointer is still on it.
void RunReleasedItem() {
    if (game.MenuState == 1) {
        game.MenuItem = -1;
        for (int k = 0; k < 4; ++k) {
            const Strip s = ItemStripOf(1, k);
            CheckHotSpot(s.left, s.top, s.right, s.bottom, kFileItemReleased + k);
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
            CheckHotSpot(s.left, s.top, s.right, s.bottom, kOptionsItemReleased + k);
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

void CheckButtons(std::span<const Button> buttons) {
    for (const Button& b : buttons) {
        CheckHotSpot(b.spot);
    }
}

void CheckHotSpot(int left, int top, int right, int bottom, int id) {
    const int x = input::state.PointerX, y = input::state.PointerY;
    if (x < left || right < x || y < top || bottom < y) {
        return;
    }
    switch (id) {
    case kTitleItem:
    case kTitleItem + 1:
    case kTitleItem + 2:
    case kTitleItem + 3:
    case kTitleItem + 4:
    case kTitleItem + 5: HighlightTitleItem(id - kTitleItem); break;
    case kPictureOk:
        game.ChosenPicture = game.CurrentPicture;
        game.CurrentPicture = -1;
        break;
    case kPictureNext:
        if (game.CurrentPicture <= 2) {
            StepPicture(+1);
        }
        break;
    case kPictureBack:
        if (game.CurrentPicture > 0) {
            StepPicture(-1);
        }
        break;
    case kFileMenu: OpenFileMenu(); break;
    case kOptionsMenu: OpenOptionsMenu(); break;
    case kFileItemHeld:
    case kFileItemHeld + 1:
    case kFileItemHeld + 2:
    case kFileItemHeld + 3:
        InvertItem(1, id - kFileItemHeld);
        game.MenuItem = static_cast<int16_t>(id - kFileItemHeld);
        break;
    case kOptionsItemHeld:
    case kOptionsItemHeld + 1:
        InvertItem(2, id - kOptionsItemHeld);
        game.MenuItem = static_cast<int16_t>(id - kOptionsItemHeld);
        break;
    case kPuzzleBox: DrawFromBox(); break;
    case kSizeChoice:
    case kSizeChoice + 1:
    case kSizeChoice + 2:
    case kSizeChoice + 3: SelectSize(id - kSizeChoice); break;
    case kDone: game.DoneFlag = 1; break;
    case kSlot + 1:
    case kSlot + 2: game.SlotChoice = static_cast<int16_t>(id - kSlot); break;
    case kQuitOk:
        input::DropKeys();  // the quit question closes: see ConfirmDialog
        shell::QuitProgram();
    case kRestartOk: game.BackToMenu = 1; break;
    case kFileItemReleased:
    case kFileItemReleased + 1:
    case kFileItemReleased + 2:
    case kFileItemReleased + 3: game.MenuItem = static_cast<int16_t>(id - kFileItemReleased); break;
    case kOptionsItemReleased:
    case kOptionsItemReleased + 1:
        game.MenuItem = static_cast<int16_t>(id - kOptionsItemReleased);
        break;
    case kPiecesFrame: TakeShownPiece(); break;
    case kSeePuzzle: SeePuzzle(); break;
    case kSoundSwitch: SwitchSound(); break;
    case kDemoTakePiece: TutorialTakePiece(); break;
    case kDemoNext: ++game.TutorialStep; break;
    case kHallTab:
    case kHallTab + 1:
    case kHallTab + 2:
    case kHallTab + 3: SelectHallTab(id - kHallTab); break;
    case kHallPreviousPuzzle:
        if (game.HallPicture != 0) {
            --game.HallPicture;
            game.HallRedraw = 1;
        }
        break;
    case kHallNextPuzzle:
        if (game.HallPicture != 3) {
            ++game.HallPicture;
            game.HallRedraw = 1;
        }
        break;
    case kHallExit: game.HallExit = 1; break;
    case kOverMenuItem: game.OverHotSpot = 1; break;
    default:  // ids 24, 25 and any other have no action
        break;
    }
}

void TrackMenus(bool leftDown) {
    if (leftDown && board.DragState == 0 && game.MenuState > 0) {
        TrackHeldButton();
    }
    if (!leftDown && game.MenuState > 0) {
        CloseMenu();
    }
    if (!leftDown && game.MenuItem != -1) {
        RunReleasedItem();
    }
}

void ConfirmDialog(const std::string& message, int kind) {
    game.DoneFlag = 0;
    input::MouseCommand(2);
    graphics::FillBox(9, 42, 308, 191, 0);
    for (int x = 10; x <= 235; x += 75) {
        for (int y = 50; y <= 100; y += 25) {
            graphics::PutBlock(x, y, shell::titleArt.DialogTile, kPset);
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
    input::MouseCommand(1);
    input::InputState& in = input::state;
    for (;;) {
        music::TickIfPlaying();
        const input::MouseReading mouse = input::MouseRead();
        input::UpdatePointer(mouse);
        if (mouse.left == 0) {
            in.ButtonLatch = 0;
        }
        if (mouse.left != 0 && in.ButtonLatch == 0) {
            HotSpot ok = kConfirmOk;
            ok.id = kind == 1 ? kQuitOk : kRestartOk;
            CheckHotSpot(ok);
            CheckHotSpot(kConfirmCancel);
            // Safer than the original: the question reads no keys, and an Esc typed while it
            // was up quit the game without asking once the play screen (or the title) read
            // it; keys typed here are dropped as it closes.
            if (game.BackToMenu == 1) {
                input::DropKeys();
                return;
            }
            if (game.DoneFlag == 1) {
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
