// SPDX-License-Identifier: GPL-3.0-or-later
// The saved-game file "piecedat.vl!" and the load and save dialogs.
#include "puzzle/saved_game.hpp"

#include <cerrno>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/numeric.hpp"
#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "input/hot_spot.hpp"
#include "input/mouse.hpp"
#include "input/waits.hpp"
#include "music/music_state.hpp"
#include "platform/files.hpp"
#include "platform/platform.hpp"
#include "puzzle/board.hpp"
#include "puzzle/kept_puzzle.hpp"
#include "puzzle/play.hpp"
#include "selection/picture_file.hpp"
#include "selection/selection_state.hpp"

namespace puzzle {
namespace {

// The file as one stream of numbers, each ended by a comma or a line end; blanks in front of a
// number are skipped. A field that is empty, holds anything but a number, or does not fit 16
// bits makes the stream fail.
class NumberStream {
public:
    explicit NumberStream(std::span<const uint8_t> bytes) : r_(bytes) {}

    bool Next(int16_t& value) {
        // After a line end the next line's blanks and line ends go too; after a comma only blanks.
        while (IsBlank(r_.Peek()) || (!afterComma_ && IsLineEnd(r_.Peek()))) {
            r_.Skip(1);
        }
        bool negative = false;
        if (r_.Peek() == '-' || r_.Peek() == '+') {
            negative = r_.U8() == '-';
        }
        long number = 0;
        std::size_t digits = 0;
        while (r_.Peek() >= '0' && r_.Peek() <= '9') {
            number = number * 10 + (r_.U8() - '0');
            if (++digits > 6) {
                return false;
            }
        }
        if (digits == 0) {
            return false;
        }
        number = negative ? -number : number;
        if (number < -32768 || number > 32767) {
            return false;
        }
        while (IsBlank(r_.Peek())) {
            r_.Skip(1);
        }
        afterComma_ = r_.Peek() == ',';
        if (afterComma_) {
            r_.Skip(1);
        } else if (r_.Peek() != -1 && !IsLineEnd(r_.Peek())) {
            return false;
        }
        value = static_cast<int16_t>(number);
        return true;
    }

private:
    static bool IsBlank(int c) { return c == ' ' || c == '\t'; }
    static bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

    common::ByteReader r_;
    bool afterComma_ = false;
};

std::string Line(std::initializer_list<int> numbers) {
    std::string line;
    for (const int n : numbers) {
        if (!line.empty()) {
            line += ',';
        }
        line += std::to_string(n);
    }
    return line + "\r\n";
}

// A number inside a text: one blank in front, or the minus sign in its place.
std::string Str(int n) {
    // Appended rather than " " + ...: GCC 12 warns falsely of an overlapping copy.
    std::string text = n < 0 ? "" : " ";
    text += std::to_string(n);
    return text;
}

struct PanelPlace {
    int puzzleX, puzzleY, piecesX, piecesY, timeLabelX, timeLabelY, timeX, timeY, doneX, doneY;
};
constexpr PanelPlace kPanels[3] = {
    {},
    {33, 68, 26, 77, 33, 85, 72, 85, 25, 94},
    {28, 128, 21, 137, 28, 145, 68, 145, 20, 154},
};

void DrawSummary(int s, const SlotHeader& header) {
    const PanelPlace& at = kPanels[s];
    const int colour = game.PromptColour;
    graphics::DrawText("Puzzle" + Str(header.picture + 1), at.puzzleX, at.puzzleY, 1, 1, 1, colour);
    graphics::DrawText(Str(header.pieceCount) + " Piece Puzzle", at.piecesX, at.piecesY, 1, 1, 1,
                       colour);
    graphics::DrawText("Time:", at.timeLabelX, at.timeLabelY, 1, 1, 1, colour);
    graphics::DrawTime(at.timeX, at.timeY, header.seconds, 1, colour);
    const float done = static_cast<float>(header.placed) / static_cast<float>(header.pieceCount);
    const int percent = static_cast<int>(done * 100.0f);  // truncated toward zero
    graphics::DrawText(Str(percent) + "% completed", at.doneX, at.doneY, 1, 1, 1, colour);
}

const char* ProblemText(SavedFileProblem problem) {
    switch (problem) {
    case SavedFileProblem::Missing: return "No saved games file.";
    case SavedFileProblem::Unreadable: return "Saved games file cannot be read.";
    default: return "Saved games file is damaged.";
    }
}

// A notice on the band between the two slot panels until the next click or key; the dialog
// then goes on as before.
void ShowNotice(const std::string& text) {
    std::vector<uint8_t> under(4 + 284 * 12);
    input::HidePointer();
    graphics::GetBlock(21, 101, 304, 112, under);
    graphics::FillBox(21, 101, 304, 112, game.FrameColour);
    graphics::DrawText(text, 28, 110, 1, 1, 1, game.TextColour);
    input::ShowPointer();
    input::WaitForFreshClickOrKey(true);  // the press that brought the notice up does not end it
    input::HidePointer();
    graphics::PutBlock(21, 101, under, graphics::kPset);
    input::ShowPointer();
    input::state.ButtonLatch = 1;
}

void OpenDialog(int mode) {
    input::flags.DoneFlag = 0;
    input::HidePointer();
    graphics::FillBox(0, 0, 319, 199, 0);
    graphics::SetDacColor(252, 28, 20, 3);
    graphics::SetDacColor(253, 24, 18, 4);
    graphics::SetDacColor(254, 24, 16, 5);
    graphics::SetDacColor(255, 12, 10, 7);
    selection::TileBackground();
    graphics::FillBox(21, 57, 304, 98, game.PanelColour);
    graphics::FillBox(21, 115, 304, 157, game.PanelColour);
    graphics::DrawBox(21, 57, 304, 98, game.FrameColour);
    // Kept as the game has it: the second outline lies one row below its fill.
    graphics::DrawBox(21, 116, 304, 158, game.FrameColour);
    for (const input::Button& b : kDialogButtons) {
        graphics::FillBox(b.spot.left, b.spot.top, b.spot.right, b.spot.bottom, game.FrameColour);
        graphics::DrawBox(b.spot.left, b.spot.top, b.spot.right, b.spot.bottom, game.TextColour);
    }
    const char* title = mode == 1 ? "Load Puzzle" : "Save Puzzle";
    graphics::DrawText(title, 76, 25, 2, 3, 1, game.FrameColour);
    graphics::DrawText(title, 74, 23, 2, 3, 1, game.TextColour);
}

void DrawSummaries(const SavedGames& games, SavedFileProblem problem) {
    for (int s = 1; s <= 2; ++s) {
        const PanelPlace& at = kPanels[s];
        const char* text = nullptr;
        if (problem == SavedFileProblem::Missing || problem == SavedFileProblem::Unreadable) {
            // Safer than the original: a file that is missing or cannot be read is said so in
            // the panels instead of being trusted.
            text = ProblemText(problem);
        } else if (!games.whole[s]) {
            text = "This slot is damaged.";
        } else if (!IsLoadableSlot(games.slot[s])) {
            text = "This slot holds no valid game.";
        }
        if (text != nullptr) {
            graphics::DrawText(text, at.puzzleX, at.puzzleY, 1, 1, 1, game.PromptColour);
        } else {
            DrawSummary(s, games.slot[s].header);
        }
    }
}

// Why slot s cannot be loaded from what was read, or "" when it can.
std::string LoadRefusal(const SavedGames& games, SavedFileProblem problem, int s) {
    switch (problem) {
    case SavedFileProblem::Missing: return "Not loaded: no file.";
    case SavedFileProblem::Unreadable: return "Not loaded: unreadable file.";
    default: break;
    }
    if (!games.whole[s]) {
        return "Not loaded: the slot is damaged.";
    }
    // Safer than the original: a slot with a size that is not one of the four, a picture that
    // does not exist or pieces that are not a board is never loaded over the running game.
    return IsLoadableSlot(games.slot[s]) ? "" : "This slot cannot be loaded.";
}

// Why a save into slot s must not rewrite the file, or "" when it may. A save keeps the other
// slot, so that slot must have been read back whole.
std::string SaveRefusal(SavedGames& games, SavedFileProblem problem, int s) {
    if (problem == SavedFileProblem::Missing) {
        // Safer than the original: with no file no game could ever be saved; the save makes
        // the file, with the new game beside an empty slot.
        games.slot[3 - s] = EmptySlot();
        return "";
    }
    if (problem == SavedFileProblem::Unreadable) {
        return "Not saved: unreadable file.";
    }
    return games.whole[3 - s] ? "" : "Not saved: other slot is damaged.";
}

}  // namespace

void LoadSlot(const SavedSlot& slot) {
    const int n = slot.header.pieceCount;
    for (int i = 1; i <= n; ++i) {
        board.PosX[static_cast<std::size_t>(i)] = slot.PosX[static_cast<std::size_t>(i)];
        board.PosY[static_cast<std::size_t>(i)] = slot.PosY[static_cast<std::size_t>(i)];
        board.Level[static_cast<std::size_t>(i)] = slot.Level[static_cast<std::size_t>(i)];
    }
    // The clock goes on from the stored time.
    board.StartTime =
        common::RoundToInt(platform::TimeOfDay() - static_cast<float>(slot.header.seconds));
    board.NextClockUpdate = 0;
    selection::state.CurrentPicture = slot.header.picture;
    // Safer than the original: the piece shown in the Pieces frame belonged to the game that
    // was left, and a click on the frame took that piece out of the loaded game's box.
    board.ShownPiece = 0;
    const int sizeIndex = SizeIndexForCount(n);
    SetPuzzleSize(sizeIndex);
    selection::state.SizeIndex = static_cast<int16_t>(sizeIndex);
    selection::ShowPicture();
    RebuildStackOrder();
    CutPieces();
    input::ShowPointer();
}

SavedSlot RunningGame(int16_t placed) {
    SavedSlot slot;
    slot.header.picture = selection::state.CurrentPicture;
    slot.header.pieceCount = board.PieceCount;
    slot.header.placed = placed;
    // Safer than the original: the save stores the clock as the player last saw it, which
    // stands still while a menu or this dialog is open, so the time spent choosing a slot is
    // not charged; the play loop holds it to 32767.
    slot.header.seconds = board.ElapsedSeconds;
    for (int i = 1; i <= board.PieceCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        slot.PosX[k] = board.PosX[k];
        slot.PosY[k] = board.PosY[k];
        slot.Level[k] = board.Level[k];
    }
    return slot;
}

SavedFileProblem ReadSavedGames(SavedGames& games) {
    games.whole[1] = games.whole[2] = false;
    std::string text;
    const int error = platform::ReadWholeFile(kSavedGameFile, text, kSavedGamesFileBound);
    if (error == ENOENT) {
        return SavedFileProblem::Missing;
    }
    if (error != 0) {
        return SavedFileProblem::Unreadable;
    }
    return ParseSavedGames(common::AsBytes(text), games);
}

bool SavedGamesWhole(const std::string& bytes) {
    SavedGames games;
    return ParseSavedGames(common::AsBytes(bytes), games) == SavedFileProblem::None;
}

SavedFileProblem ParseSavedGames(std::span<const uint8_t> bytes, SavedGames& games) {
    games.whole[1] = games.whole[2] = false;
    NumberStream numbers(bytes);
    for (int s = 1; s <= 2; ++s) {
        SlotHeader& h = games.slot[s].header;
        if (!numbers.Next(h.picture) || !numbers.Next(h.pieceCount) || !numbers.Next(h.placed) ||
            !numbers.Next(h.seconds)) {
            return SavedFileProblem::Damaged;
        }
    }
    // Safer than the original: each slot is judged on its own, so a slot 2 cut short or
    // spoilt leaves slot 1, which lies before it in the stream, whole and usable.
    for (int s = 1; s <= 2; ++s) {
        SavedSlot& slot = games.slot[s];
        const int n = slot.header.pieceCount;
        if (n < 0 || n > kMaxPieces) {
            return SavedFileProblem::Damaged;
        }
        for (int i = 1; i <= n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (!numbers.Next(slot.PosX[k]) || !numbers.Next(slot.PosY[k]) ||
                !numbers.Next(slot.Level[k])) {
                return SavedFileProblem::Damaged;
            }
        }
        games.whole[s] = true;
    }
    return SavedFileProblem::None;
}

SavedSlot EmptySlot() {
    const PuzzleSize& size = kPuzzleSizes[0];
    SavedSlot slot;
    slot.header = {1, size.PieceCount, 0, 0};
    for (int n = 1; n <= size.PieceCount; ++n) {
        const auto k = static_cast<std::size_t>(n);
        slot.PosX[k] = static_cast<int16_t>(kAreaLeft + ((n - 1) / size.rows) * size.PieceWidth);
        slot.PosY[k] = static_cast<int16_t>(kAreaTop + ((n - 1) % size.rows) * size.PieceHeight);
        slot.Level[k] = 0;
    }
    return slot;
}

std::string FormatSavedGames(const SavedGames& games) {
    std::string text;
    for (int s = 1; s <= 2; ++s) {
        const SlotHeader& h = games.slot[s].header;
        text += Line({h.picture, h.pieceCount, h.placed, h.seconds});
    }
    for (int s = 1; s <= 2; ++s) {
        const SavedSlot& slot = games.slot[s];
        for (int i = 1; i <= slot.header.pieceCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            text += Line({slot.PosX[k], slot.PosY[k], slot.Level[k]});
        }
    }
    return text;
}

bool IsLoadableSlot(const SavedSlot& slot) {
    const int n = slot.header.pieceCount;
    const int sizeIndex = SizeIndexForCount(n);
    if (sizeIndex < 0 || slot.header.picture < 0 || slot.header.picture > 3) {
        return false;
    }
    const int w = kPuzzleSizes[sizeIndex].PieceWidth, h = kPuzzleSizes[sizeIndex].PieceHeight;
    std::array<bool, kMaxPieces + 1> levelSeen{};
    int out = 0;
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const int level = slot.Level[k];
        if (level < 0 || level > n) {
            return false;
        }
        if (level == 0) {
            continue;  // in the box: the position is stale and not used
        }
        if (levelSeen[static_cast<std::size_t>(level)]) {
            return false;
        }
        levelSeen[static_cast<std::size_t>(level)] = true;
        ++out;
        const int x = slot.PosX[k], y = slot.PosY[k];
        if (x < kAreaLeft || x > kAreaRight + 1 - w || y < kAreaTop || y > kAreaBottom + 1 - h) {
            return false;
        }
    }
    // Distinct levels, and none above the number of pieces out: exactly 1..out.
    for (int level = out + 1; level <= n; ++level) {
        if (levelSeen[static_cast<std::size_t>(level)]) {
            return false;
        }
    }
    return true;
}

void SaveLoadDialog(int mode) {
    OpenDialog(mode);
    const int16_t placed = CountPlaced();
    {
        SavedGames games;
        DrawSummaries(games, ReadSavedGames(games));
    }
    for (const input::Button& b : kDialogButtons) {
        graphics::DrawText(b.label, b.labelX, b.labelY, 1, 1, 5, game.ItemColour);
    }
    input::ShowPointer();
    game.SlotChoice = 0;

    input::InputState& in = input::state;
    for (;;) {
        music::TickIfPlaying();
        const input::MouseReading mouse = input::MouseRead();
        input::UpdatePointer(mouse);
        if (input::IsEsc(input::ReadKey())) {
            RedrawPlayScreen();
            return;
        }
        if (mouse.left == 0) {
            in.ButtonLatch = 0;
        }
        if (mouse.left != 0 && in.ButtonLatch == 0) {
            input::CheckButtons(kDialogButtons);
            if (input::flags.DoneFlag == 1) {
                RedrawPlayScreen();
                return;
            }
            const int s = game.SlotChoice;
            if (s == 1 || s == 2) {
                game.SlotChoice = 0;
                // The file is read whole before anything changes; a slot that cannot be taken
                // up, or a file whose other slot cannot be kept, is refused on this screen.
                // Safer than the original: the file was trusted, so a missing, unreadable or
                // damaged one could stop the game, corrupt the board or lose the other slot.
                SavedGames games;
                const SavedFileProblem problem = ReadSavedGames(games);
                const std::string refusal =
                    mode == 1 ? LoadRefusal(games, problem, s) : SaveRefusal(games, problem, s);
                if (!refusal.empty()) {
                    ShowNotice(refusal);
                    continue;
                }
                if (mode == 1) {
                    input::HidePointer();
                    graphics::ClearScreen();
                    DrawPlayScreen();
                    graphics::FadeOut(251);
                    LoadSlot(games.slot[s]);
                    NoteBoardChanged();
                } else {
                    games.slot[s] = RunningGame(placed);
                    // Safer than the original: the file is replaced whole or not at all, and a
                    // write that fails is reported here; the game goes on either way.
                    if (platform::ReplaceFile(kSavedGameFile, FormatSavedGames(games)) != 0) {
                        ShowNotice("The game could not be saved!");
                        continue;
                    }
                }
                RedrawPlayScreen();
                return;
            }
        }
        if (mouse.left != 0) {
            in.ButtonLatch = 1;
        }
    }
}

}  // namespace puzzle
