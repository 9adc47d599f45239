// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: start-up, the title cycle with its main menu, and the way out.
#include "shell/startup.hpp"

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "halloffame/best_times.hpp"
#include "halloffame/hall_of_fame.hpp"
#include "input/hot_spot.hpp"
#include "input/input_state.hpp"
#include "input/mouse.hpp"
#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "music/song.hpp"
#include "platform/platform.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/kept_puzzle.hpp"
#include "puzzle/play.hpp"
#include "selection/choosers.hpp"
#include "selection/selection_state.hpp"
#include "shell/farewell.hpp"
#include "shell/how_to_play.hpp"
#include "shell/storage.hpp"
#include "shell/title.hpp"
#include "shell/whats_new.hpp"

namespace shell {
namespace {

// Runs once, before the first title cycle. The mouse is looked for while the program is still in
// text mode, so the complaint can be printed. CreateStorage must come before ReadBestTimes and
// ReadKeptPuzzle, because its resets would wipe what those two have read.
void StartUp() {
    graphics::ClearScreen();
    graphics::ResetPalette();
    platform::Randomize(platform::TimeOfDay());
    music::ResetFmChip();
    CreateStorage();
    // -1 is the answer that lets the game go on; any other value ends the program with status 1.
    if (input::MouseDetect() != -1) {
        graphics::SetTextMode();
        graphics::ClearScreen();
        graphics::PrintText("Have you just awakened from a 10 year coma or are", true);
        graphics::PrintText("you just too cheap to spring for a mouse?", true);
        platform::EndProgram(1);
    }
    graphics::SetGraphicsMode();
    graphics::LoadFont();
    halloffame::ReadBestTimes();
    puzzle::ReadKeptPuzzle();
}

// Song 1 at every title cycle; a bad song file ends the program with its message.
void LoadTitleSong() {
    music::state.SongName = "tsl2_1.vlj";
    const int16_t result = music::LoadSong(music::state.SongName);
    if (result == 1) {
        return;
    }
    // By this point the result is not 1, so -1 and -2 get their own messages and whatever is left
    // gets the last one.
    const char* message = result == -1   ? "File not found!"
                          : result == -2 ? "Invalid .VLJ file."
                                         : "Advanced VLJ file encountered.";
    graphics::PrintText(message, true);
    platform::FileFails(music::state.SongName, message);
    platform::EndProgram(1);
}

// After a game: the board is cleared before the next one.
void ClearGameStorage() {
    puzzle::board.PosX.fill(0);
    puzzle::board.PosY.fill(0);
    puzzle::board.Level.fill(0);
    puzzle::buffers.PieceImages.fill(0);
}

// Carries out the highlighted item; returns true when a new title cycle must start.
bool CarryOut(int item) {
    // Items 1 to 4 fade the title out first; item 5 goes to the farewell without a fade here.
    if (item < kGetOuttaHere) {
        graphics::FadeOut(255);
    }
    // Nothing is lost by clearing the art, since DrawTitleScreen loads both buffers again each
    // time it runs.
    DiscardTitleArt();
    switch (item) {
    case kBeginGame:
        input::HidePointer();
        if (puzzle::keeping.found) {
            puzzle::GoOnWithKeptPuzzle();  // the port's own: the choosers are skipped
        } else {
            selection::ChoosePicture();
            // The player backed out of the choosers, so no game was played and the board needs no
            // clearing. TitleCycle sets the flag back to 0.
            if (input::flags.BackToMenu == 1) {
                return true;
            }
            puzzle::PlayPuzzle();
        }
        ClearGameStorage();
        graphics::FadeOut(255);
        return true;
    case kHowToPlay: HowToPlayScreens(); break;
    case kHallOfFameItem: halloffame::ShowHallOfFame(1); break;
    case kWhatsNew: WhatsNewScreen(); break;
    default: FarewellScreen();  // kGetOuttaHere
    }
    // Items 2 to 4 arrive here: the title is redrawn within the same cycle, so the song is not
    // loaded again and the menu loop goes on.
    DrawTitleScreen();
    return false;
}

// Polls mouse and keyboard until a choice calls for a new title cycle. ButtonLatch makes a press
// count once: the pass that sees the button go down may act and then sets the latch, later passes
// with it held do nothing, and release clears it. A press begun off the items therefore chooses
// nothing when dragged onto one.
void MainMenuLoop() {
    input::InputState& in = input::state;
    for (;;) {
        const input::MouseReading mouse = input::MouseRead();
        input::UpdatePointer(mouse);
        if (input::IsEsc(input::ReadKey())) {
            graphics::FadeOut(255);
            QuitProgram();
        }
        if (mouse.left == 0) {
            in.ButtonLatch = 0;
        }
        for (const input::HotSpot& s : kMenuSpots) {
            input::CheckHotSpot(s);
        }
        music::TickIfOn();
        if (mouse.left != 0 && in.ButtonLatch == 0 && input::flags.MenuState > 0) {
            if (CarryOut(input::flags.MenuState)) {
                return;
            }
        }
        // No menu spot claimed the pointer in this pass, yet an item is still lit. A spot just one
        // point in size, at the pointer itself, with the bare kTitleItem id stands for item 0,
        // which restores the colours.
        if (input::flags.OverHotSpot == 0 && input::flags.MenuState > 0) {
            input::CheckHotSpot(in.PointerX, in.PointerY, in.PointerX, in.PointerY,
                                input::kTitleItem);
            input::flags.MenuState = 0;
        }
        // Cleared only after the test above, so the next pass starts with no spot claimed.
        input::flags.OverHotSpot = 0;
        if (mouse.left != 0) {
            in.ButtonLatch = 1;
        }
    }
}

void TitleCycle() {
    input::HidePointer();
    graphics::ClearScreen();
    selection::state.CurrentPicture = 0;
    selection::state.SizeIndex = 0;
    input::flags.BackToMenu = 0;
    LoadTitleSong();
    graphics::SetGraphicsMode();
    DrawTitleScreen();
    input::SetMouseRange(0, 0, 636, 198);
    input::ShowPointer();
    MainMenuLoop();
}

}  // namespace

// The loop has no exit of its own; the ProgramEnd exception, thrown from however deep in the game,
// unwinds to here and carries the exit status.
int RunGame() {
    try {
        StartUp();
        for (;;) {
            TitleCycle();
        }
    } catch (const platform::ProgramEnd& end) {
        return end.status;
    }
}

[[noreturn]] void QuitProgram() {
    puzzle::KeepPuzzleNow();  // Esc or Quit with a puzzle on the board
    music::KeyOffChannels();
    music::ResetFmChip();
    input::HidePointer();
    graphics::ClearScreen();
    FarewellScreen();
}

}  // namespace shell
