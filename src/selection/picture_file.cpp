// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files: the seven image files, their palettes, the puzzle picture, tiled backgrounds.
#include "selection/picture_file.hpp"

#include <algorithm>
#include <fstream>
#include <vector>

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "input/mouse.hpp"
#include "music/music_state.hpp"
#include "platform/platform.hpp"
#include "puzzle/game_state.hpp"
#include "shell/title.hpp"

namespace selection {

namespace {

constexpr int kHeaderBytes = 7;

// A picture file the game cannot use: the message names it at the top left of the character
// grid and the program ends.
[[noreturn]] void PictureFails(const std::string& what, const std::string& fileName) {
    // The screen may have faded to black: the message is white on black whatever came before.
    graphics::SetDacColor(0, 0, 0, 0);
    graphics::SetDacColor(15, 63, 63, 63);
    graphics::SetTextColor(15);
    graphics::SetTextCursor(1, 1);
    graphics::PrintText(what, true);
    graphics::PrintText(fileName, true);
    platform::EndProgram(1);
}

}  // namespace

void LoadFileImage(const std::string& fileName, std::span<uint8_t> buffer) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        PictureFails("Picture file not found:", fileName);
    }
    uint8_t header[kHeaderBytes] = {};
    if (!in.read(reinterpret_cast<char*>(header), kHeaderBytes)) {
        PictureFails("Picture file too short:", fileName);
    }
    // Bytes 0..4 (type, segment, offset) mean nothing to the game; only the length counts.
    const std::size_t length = header[5] | (header[6] << 8);
    // Safer than the original: a data block larger than the buffer it is meant for is refused
    // before a byte is copied, never written past the buffer's end.
    if (length > buffer.size()) {
        PictureFails("Picture file too large:", fileName);
    }
    std::vector<char> data(length);
    in.read(data.data(), static_cast<std::streamsize>(length));
    // Safer than the original: a file shorter than its header says is refused, and the buffer
    // is left as it was.
    if (static_cast<std::size_t>(in.gcount()) != length) {
        PictureFails("Picture file too short:", fileName);
    }
    std::copy(data.begin(), data.end(), reinterpret_cast<char*>(buffer.data()));
}

void ReadPalette(const std::string& fileName, long p, int n, bool tickMusic) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        PictureFails("Picture file not found:", fileName);
    }
    // The two bytes before the palette are read and dropped: that read puts the file at p.
    char skipped[2];
    in.seekg(p - 2);
    in.read(skipped, 2);
    for (int i = 0; i < n; ++i) {
        if (tickMusic) {
            music::TickIfPlaying();
        }
        for (int k = 1; k <= 3; ++k) {
            char c = 0;
            // Safer than the original: a palette cut short by the end of the file is refused
            // instead of filling the registers with whatever the read left behind.
            if (!in.get(c)) {
                PictureFails("Picture file too short:", fileName);
            }
            graphics::palette.TargetPalette[i][k] = static_cast<uint8_t>(c);
        }
    }
}

void ShowPicture() {
    static const char* const kPuzzleFiles[4] = {"Puzzle1.v~l", "Puzzle2.v~l", "Puzzle3.v~l",
                                                "Puzzle4.v~l"};
    input::MouseCommand(2);
    const int picture = puzzle::game.CurrentPicture;
    if (picture >= 0 && picture <= 3) {
        LoadPicture(kPuzzleFiles[picture]);
    }
    input::MouseCommand(1);
}

void LoadPicture(const std::string& fileName) {
    LoadFileImage(fileName, puzzle::buffers.PieceImages);
    ReadPalette(fileName, 45455, 251, true);
    graphics::BlackOutPalette(251);
    graphics::PutBlock(9, 42, puzzle::buffers.PieceImages, graphics::kPset);
    graphics::DrawBox(9, 42, 308, 191, 15);
    graphics::FadeIn(251);
}

void TileBackground() {
    for (int x = 9; x <= 234; x += 75) {
        for (int y = 0; y <= 161; y += 23) {
            graphics::PutBlock(x, y, shell::titleArt.DialogTile, graphics::kPset);
        }
    }
}

}  // namespace selection
