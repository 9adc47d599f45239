// SPDX-License-Identifier: GPL-3.0-or-later
// The kept puzzle "resume.vl!".
#include "puzzle/kept_puzzle.hpp"

#include <cerrno>
#include <charconv>
#include <initializer_list>
#include <string_view>

#include "platform/files.hpp"
#include "platform/keeping.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"

namespace puzzle {

Keeping keeping;

namespace {

constexpr std::string_view kMagic = "TESSAL2 KEPT PUZZLE 1\r\n";
constexpr std::string_view kEnd = "END ";

// FNV-1a over the bytes: a changed or cut byte shows.
uint32_t Check(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (const char c : bytes) {
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return h;
}

std::string Line(std::initializer_list<int> numbers) {
    std::string line;
    for (const int n : numbers) {
        line += (line.empty() ? "" : ",") + std::to_string(n);
    }
    return line + "\r\n";
}

// The numbers of one line, exactly count of them.
bool ReadLine(std::string_view& text, std::initializer_list<int16_t*> numbers) {
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
        return false;
    }
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 2);
    bool first = true;
    for (int16_t* n : numbers) {
        if (!first) {
            if (line.empty() || line.front() != ',') {
                return false;
            }
            line.remove_prefix(1);
        }
        first = false;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), *n);
        if (error != std::errc{} || rest == line.data()) {
            return false;
        }
        line.remove_prefix(static_cast<std::size_t>(rest - line.data()));
    }
    return line.empty();
}

// The puzzle on the board as the player sees it: a piece on the pointer lies where it is
// drawn, and one taken from the Pieces frame but not yet drawn is back in the frame.
KeptPuzzle OnTheBoard() {
    KeptPuzzle kept;
    kept.slot = RunningGame(CountPlaced());
    kept.shownPiece = board.ShownPiece;
    const auto d = static_cast<std::size_t>(board.DraggedPiece);
    if (board.DragState == 1 && d > 0) {
        kept.slot.PosX[d] = board.DrawnX;
        kept.slot.PosY[d] = board.DrawnY;
    } else if (board.DragState == 555 && d > 0) {
        kept.slot.Level[d] = 0;  // it was pushed out on top, so the other levels stay 1..n
        kept.shownPiece = board.DraggedPiece;
    }
    return kept;
}

void Write() {
    keeping.pending = false;
    keeping.writtenAt = platform::PortSeconds();
    // A write that fails leaves the last kept puzzle whole; the game goes on either way.
    static_cast<void>(platform::ReplaceFile(kKeptPuzzleFile, FormatKeptPuzzle(OnTheBoard())));
}

}  // namespace

void ResetKeeping() {
    keeping = Keeping{};
    platform::SetPuzzleKeeper(KeepPuzzleNow);
}

std::string FormatKeptPuzzle(const KeptPuzzle& kept) {
    const SavedSlot& slot = kept.slot;
    const SlotHeader& h = slot.header;
    std::string text(kMagic);
    text += Line({h.picture, h.pieceCount, h.placed, h.seconds});
    for (int i = 1; i <= h.pieceCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        text += Line({slot.PosX[k], slot.PosY[k], slot.Level[k]});
    }
    text += Line({kept.shownPiece});
    return text + std::string(kEnd) + std::to_string(Check(text)) + "\r\n";
}

bool ParseKeptPuzzle(const std::string& bytes, KeptPuzzle& kept) {
    std::string_view text(bytes);
    const std::size_t end = text.rfind(kEnd);
    if (!text.starts_with(kMagic) || end == std::string_view::npos ||
        text.substr(end + kEnd.size()) != std::to_string(Check(text.substr(0, end))) + "\r\n") {
        return false;
    }
    text = text.substr(kMagic.size(), end - kMagic.size());
    SavedSlot& slot = kept.slot;
    SlotHeader& h = slot.header;
    if (!ReadLine(text, {&h.picture, &h.pieceCount, &h.placed, &h.seconds}) || h.pieceCount < 0 ||
        h.pieceCount > kMaxPieces) {
        return false;
    }
    for (int i = 1; i <= h.pieceCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!ReadLine(text, {&slot.PosX[k], &slot.PosY[k], &slot.Level[k]})) {
            return false;
        }
    }
    return ReadLine(text, {&kept.shownPiece}) && text.empty() && IsLoadableSlot(slot) &&
           !(kept.shownPiece < 0 || kept.shownPiece > h.pieceCount ||
             (kept.shownPiece > 0 && slot.Level[static_cast<std::size_t>(kept.shownPiece)] != 0));
}

void ReadKeptPuzzle() {
    std::string bytes;
    const int error = platform::ReadWholeFile(kKeptPuzzleFile, bytes, kKeptPuzzleBound);
    if (error == ENOENT) {
        return;
    }
    if (error == 0 && ParseKeptPuzzle(bytes, keeping.read)) {
        keeping.found = true;
        platform::PortNotice(kKeptNotice);
        return;
    }
    // A kept puzzle that is cut short, changed or unreadable is moved aside, never deleted;
    // nothing else is touched, and the game starts as it would without one.
    const std::string why = error != 0 ? platform::FileProblemText(error) : "damaged";
    const std::string aside = platform::AsideName(kKeptPuzzleFile);
    if (platform::fileCalls.rename(kKeptPuzzleFile, aside.c_str()) != 0) {
        platform::PortNotice(std::string(kKeptPuzzleFile) + " " + why +
                             ", cannot be set aside: " + platform::FileProblemText(errno));
        return;
    }
    platform::PortNotice(std::string(kKeptPuzzleFile) + " " + why + ": kept as " + aside);
}

void NoteBoardChanged() { keeping.pending = true; }

void KeepIfDue() {
    if (keeping.pending && keeping.onBoard && platform::PortSeconds() >= keeping.writtenAt + 1) {
        Write();
    }
}

void KeepPuzzleNow() {
    if (keeping.onBoard) {
        Write();
    }
}

void ForgetKeptPuzzle() {
    keeping.onBoard = false;
    keeping.pending = false;
    keeping.found = false;
    static_cast<void>(platform::fileCalls.unlink(kKeptPuzzleFile));
}

}  // namespace puzzle
