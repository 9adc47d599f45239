// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold of the board and of the game's files whatever the player or the data did.
#include "fuzz/invariants.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"

namespace fuzz {
namespace {

// An absent file and an empty one both come back as an empty string, so `found` is what tells them
// apart. Binary mode keeps CR LF pairs as they are on disk, which the line check below depends on.
std::string ReadAll(const std::string& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One line of the saved-game file: whole numbers between single commas.
bool ParseLine(const std::string& line, std::vector<long>& numbers) {
    // Callers reuse one vector for line after line, so numbers of an earlier line must not count
    // towards this one.
    numbers.clear();
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = at;
        if (at < line.size() && line[at] == '-') {
            ++at;
        }
        const std::size_t digits = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
            ++at;
        }
        // No digits covers an empty line, a lone "-" and the gap in "1,,2". The cap of five digits
        // keeps std::stol from throwing on overflow; it also refuses "000001", though its value
        // would fit.
        if (at == digits || at - digits > 5) {
            return false;
        }
        const long n = std::stol(line.substr(start, at - start));
        // Five digits can still exceed a signed 16-bit number: 40000 gets this far and is refused
        // here.
        if (n < -32768 || n > 32767) {
            return false;
        }
        numbers.push_back(n);
        // The line may end only straight after a number. In "1,2," the last comma sends the loop
        // round again, where no digits are found and the line fails.
        if (at == line.size()) {
            return true;
        }
        if (line[at] != ',') {
            return false;
        }
        ++at;
    }
}

}  // namespace

std::string BoardProblem() {
    using puzzle::board;
    // The count is checked before it sizes the vector or bounds an index into the board's arrays.
    const int count = board.PieceCount;
    if (count < 0 || count > puzzle::kMaxPieces) {
        return "piece count " + std::to_string(count);
    }
    // Indexed by level, with entry 0 unused. Pieces are numbered from 1, so 0 can mean that no
    // piece has claimed the level yet.
    std::vector<int> pieceAtLevel(static_cast<std::size_t>(count) + 1, 0);
    int out = 0;
    for (int p = 1; p <= count; ++p) {
        const int level = board.Level[static_cast<std::size_t>(p)];
        // Level 0 marks a piece still in the box; it has no place in the stack and its position is
        // not checked.
        if (level == 0) {
            continue;
        }
        if (level < 0 || level > count) {
            return "piece " + std::to_string(p) + " at level " + std::to_string(level);
        }
        if (pieceAtLevel[static_cast<std::size_t>(level)] != 0) {
            return "pieces " + std::to_string(pieceAtLevel[static_cast<std::size_t>(level)]) +
                   " and " + std::to_string(p) + " both at level " + std::to_string(level);
        }
        pieceAtLevel[static_cast<std::size_t>(level)] = p;
        ++out;
    }
    // With `out` pieces on distinct levels, filling 1..out leaves none higher. Levels 1, 2 and 4
    // give out = 3, and the gap shows at level 3.
    for (int level = 1; level <= out; ++level) {
        const int p = pieceAtLevel[static_cast<std::size_t>(level)];
        if (p == 0) {
            return std::to_string(out) + " pieces out but none at level " + std::to_string(level);
        }
        // `StackOrder` must be the inverse of `Level`: one maps level to piece, the other piece to
        // level.
        if (board.StackOrder[static_cast<std::size_t>(level)] != p) {
            return "StackOrder(" + std::to_string(level) + ") is " +
                   std::to_string(board.StackOrder[static_cast<std::size_t>(level)]) +
                   ", the piece at that level is " + std::to_string(p);
        }
        const bool hanging = board.DragState > 0 && board.DraggedPiece == p;
        const int x = board.PosX[static_cast<std::size_t>(p)];
        const int y = board.PosY[static_cast<std::size_t>(p)];
        // The area's edges are inclusive, hence the -1: a piece 20 wide at x = 100 covers 100 to
        // 119.
        if (!hanging && (x < puzzle::kAreaLeft || x + board.PieceWidth - 1 > puzzle::kAreaRight ||
                         y < puzzle::kAreaTop || y + board.PieceHeight - 1 > puzzle::kAreaBottom)) {
            return "piece " + std::to_string(p) + " lies at (" + std::to_string(x) + ", " +
                   std::to_string(y) + "), outside the puzzle area";
        }
    }
    return {};
}

std::string BestTimesFileProblem(const std::string& path) {
    bool found = false;
    const std::string bytes = ReadAll(path, found);
    if (!found) {
        return path + " is missing";
    }
    if (bytes.size() < 400) {
        return path + " holds " + std::to_string(bytes.size()) + " bytes";
    }
    return {};
}

std::string SavedGamesFileProblem(const std::string& path) {
    bool found = false;
    const std::string text = ReadAll(path, found);
    if (!found) {
        return path + " is missing";
    }
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        // Bytes after the last CR LF are refused here. A bare LF does not split a line; it stays
        // inside and fails in ParseLine.
        if (end == std::string::npos) {
            return path + ": line " + std::to_string(lines.size() + 1) + " has no CR LF end";
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    std::vector<long> numbers;
    long counts[2] = {0, 0};
    for (int s = 0; s < 2; ++s) {
        // The size test comes first so that neither header is indexed in a file too short to hold
        // both; such a file is reported as a bad header 1.
        if (lines.size() < 2 || !ParseLine(lines[static_cast<std::size_t>(s)], numbers) ||
            numbers.size() != 4) {
            return path + ": header " + std::to_string(s + 1) + " is not four numbers";
        }
        if (numbers[0] < 0 || numbers[0] > 3 ||
            puzzle::SizeIndexForCount(static_cast<int>(numbers[1])) < 0) {
            return path + ": header " + std::to_string(s + 1) + " holds picture " +
                   std::to_string(numbers[0]) + ", " + std::to_string(numbers[1]) + " pieces";
        }
        counts[s] = numbers[1];
    }
    // Two slots of 150 pieces need 2 + 150 + 150 = 302 lines, so a missing or surplus piece line
    // shows here.
    const std::size_t expected = static_cast<std::size_t>(2 + counts[0] + counts[1]);
    if (lines.size() != expected) {
        return path + " has " + std::to_string(lines.size()) + " lines, its headers say " +
               std::to_string(expected);
    }
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (!ParseLine(lines[i], numbers) || numbers.size() != 3) {
            return path + ": line " + std::to_string(i + 1) + " is not a piece line";
        }
    }
    return {};
}

}  // namespace fuzz
