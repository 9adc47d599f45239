// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the data files that ship with the game: the seeded hall of fame "ptimes.vl!" and the
// two saved-game slots of "piecedat.vl!".
//
//   shipdata OUT_FOLDER
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.hpp"

namespace {

// ---- Hall of fame ---------------------------------------------------------------------------

// Five seeded times for each picture and size, best first, in seconds: a few minutes for 50
// pieces up to well over an hour for 450, so a good player can beat them.
constexpr int kSeedTimes[4][5] = {
    {240, 330, 420, 540, 690},       // 50 pieces
    {1020, 1260, 1500, 1800, 2160},  // 150 pieces
    {1500, 1800, 2220, 2640, 3120},  // 200 pieces
    {3900, 4500, 5100, 5880, 6840},  // 450 pieces
};

// Each picture's times are a little longer or shorter than the table, in per cent.
constexpr int kPictureFactor[4] = {100, 95, 110, 105};

constexpr const char* kInitials[] = {
    "ABE", "JMK", "SUE", "TOM", "LIZ", "RON", "KAT", "DAN", "EVA", "MAX",
    "PAM", "GUS", "IDA", "NED", "OLA", "BEN", "ZOE", "HAL", "FAY", "RAY",
};

std::string BestTimesFile() {
    std::string out;
    int n = 0;
    for (int picture = 0; picture < 4; ++picture) {
        for (int size = 0; size < 4; ++size) {
            for (int place = 0; place < 5; ++place, ++n) {
                // Rounded to whole seconds in a way that keeps the places ascending.
                const int t = kSeedTimes[size][place] * kPictureFactor[picture] / 100 + n % 7;
                out += static_cast<char>(t & 0xFF);
                out += static_cast<char>((t >> 8) & 0xFF);
                out += kInitials[(n * 7 + picture * 3) % 20];
            }
        }
    }
    return out;
}

// ---- Saved games ----------------------------------------------------------------------------

struct Piece {
    int x = 0, y = 0, level = 0;
};

struct Slot {
    int picture = 0;
    int count = 0;
    int atHome = 0;
    int seconds = 0;
    std::vector<Piece> pieces;  // 1..count; 0 not used
};

// Home cell of piece n: the cells run down each column first.
void Home(int n, int rows, int w, int h, int& x, int& y) {
    x = 9 + ((n - 1) / rows) * w;
    y = 42 + ((n - 1) % rows) * h;
}

// A fresh game: every piece in the box, each resting at its home cell.
Slot FreshGame(int picture) {
    Slot slot;
    slot.picture = picture;
    slot.count = 50;
    slot.pieces.resize(51);
    for (int n = 1; n <= 50; ++n) {
        Home(n, 5, 30, 30, slot.pieces[n].x, slot.pieces[n].y);
    }
    return slot;
}

// A 150-piece game half done: the whole border and a corner of the middle at home, fifteen
// pieces lying loose on top, the rest still in the box.
Slot HalfDoneGame(int picture, int seconds) {
    constexpr int kColumns = 15, kRows = 10, kW = 20, kH = 15;
    Slot slot;
    slot.picture = picture;
    slot.count = 150;
    slot.seconds = seconds;
    slot.pieces.resize(151);
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    int level = 0;
    for (int n = 1; n <= 150; ++n) {
        Piece& p = slot.pieces[n];
        Home(n, kRows, kW, kH, p.x, p.y);
        const int c = (n - 1) / kRows, r = (n - 1) % kRows;
        const bool border = c == 0 || c == kColumns - 1 || r == 0 || r == kRows - 1;
        const bool corner = c >= 1 && c <= 3 && r >= 1 && r <= 4;  // 12 pieces
        if (border || corner) {
            p.level = ++level;
            ++slot.atHome;
        }
    }
    int loose = 0;
    // A stride of 37 visits every piece once (37 and 150 have no common factor), so the loop
    // ends inside the table whatever the choice above left in the box.
    for (int k = 0, n = 2; loose < 15 && k < 150; ++k, n = (n - 1 + 37) % 150 + 1) {
        Piece& p = slot.pieces[n];
        if (p.level != 0) {
            continue;
        }
        // Somewhere in the open middle of the puzzle area, clear of the border, never at the
        // piece's own cell.
        int hx = 0, hy = 0;
        Home(n, kRows, kW, kH, hx, hy);
        do {
            p.x = 9 + 100 + next(160);
            p.y = 42 + 25 + next(95);
        } while (p.x == hx && p.y == hy);
        p.level = ++level;
        ++loose;
    }
    return slot;
}

std::string Line(std::initializer_list<int> numbers) {
    std::string out;
    for (int v : numbers) {
        if (!out.empty()) {
            out += ',';
        }
        out += std::to_string(v);
    }
    return out + "\r\n";
}

std::string SavedGameFile(const Slot& one, const Slot& two) {
    std::string out = Line({one.picture, one.count, one.atHome, one.seconds}) +
                      Line({two.picture, two.count, two.atHome, two.seconds});
    for (const Slot* slot : {&one, &two}) {
        for (int n = 1; n <= slot->count; ++n) {
            const Piece& p = slot->pieces[n];
            out += Line({p.x, p.y, p.level});
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: shipdata OUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    if (platform::ReplaceFile(folder + "/ptimes.vl!", BestTimesFile()) != 0 ||
        platform::ReplaceFile(folder + "/piecedat.vl!",
                              SavedGameFile(FreshGame(1), HalfDoneGame(2, 1534))) != 0) {
        std::cerr << "shipdata: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
