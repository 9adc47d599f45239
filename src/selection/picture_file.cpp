// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files: the seven image files, their palettes, the puzzle picture, tiled backgrounds.
#include "selection/picture_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "common/byte_reader.hpp"
#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "input/mouse.hpp"
#include "music/music_state.hpp"
#include "platform/files.hpp"
#include "platform/platform.hpp"
#include "puzzle/game_state.hpp"
#include "selection/selection_state.hpp"

namespace selection {

namespace {

// A picture file the game cannot use: the message names it at the top left of the character
// grid and the program ends.
[[noreturn]] void PictureFails(const std::string& what, const std::string& fileName,
                               const std::string& reason = "") {
    // The screen may have faded to black: the message is white on black whatever came before.
    graphics::SetDacColor(0, 0, 0, 0);
    graphics::SetDacColor(15, 63, 63, 63);
    graphics::SetTextColor(15);
    graphics::SetTextCursor(1, 1);
    graphics::PrintText(what, true);
    graphics::PrintText(fileName, true);
    platform::FileFails(fileName, reason.empty() ? what : what + " " + reason);
    platform::EndProgram(1);
}

// The whole picture file; one that cannot be read ends the program with a message naming it.
std::string ReadPictureFile(const std::string& fileName) {
    std::string bytes;
    const int error = platform::ReadWholeFile(fileName, bytes, kPictureFileBound);
    if (error == ENOENT) {
        PictureFails("Picture file not found:", fileName);
    }
    // Safer than the original: a picture that is there but cannot be read (a FIFO, a folder,
    // a file without read permission, a huge one) is not called missing; the message says
    // what is wrong with it.
    if (error != 0) {
        PictureFails("Picture file unreadable:", fileName,
                     "(" + platform::FileProblemText(error) + ")");
    }
    return bytes;
}

}  // namespace

PictureProblem CopyImageBytes(std::span<const uint8_t> bytes, std::span<uint8_t> buffer) {
    common::ByteReader r(bytes);
    // Bytes 0..4 (type, segment, offset) mean nothing to the game; only the length counts.
    r.Skip(5);
    const std::size_t length = r.U16();
    if (!r.Ok()) {
        return PictureProblem::TooShort;
    }
    // Safer than the original: a data block larger than the buffer it is meant for is refused
    // before a byte is copied, never written past the buffer's end.
    if (length > buffer.size()) {
        return PictureProblem::TooLarge;
    }
    // Safer than the original: a file shorter than its header says is refused, and the buffer
    // is left as it was.
    const std::span<const uint8_t> data = r.Bytes(length);
    if (!r.Ok()) {
        return PictureProblem::TooShort;
    }
    std::copy(data.begin(), data.end(), buffer.begin());
    return PictureProblem::None;
}

bool PaletteFromBytes(std::span<const uint8_t> bytes, long p, int n, bool tickMusic) {
    common::ByteReader r(bytes);
    // The two bytes before the palette are read and dropped: that read puts the file at p.
    // (A place before the file's start reads nothing.)
    r.Seek(p >= 2 ? static_cast<std::size_t>(p - 2) : SIZE_MAX);
    r.Skip(2);
    for (int i = 0; i < n; ++i) {
        if (tickMusic) {
            music::TickIfPlaying();
        }
        for (int k = 1; k <= 3; ++k) {
            const uint8_t c = r.U8();
            // Safer than the original: a palette cut short by the end of the file is refused
            // instead of filling the registers with whatever the read left behind.
            if (!r.Ok()) {
                return false;
            }
            graphics::palette.TargetPalette[i][k] = c;
        }
    }
    return true;
}

void LoadFileImage(const std::string& fileName, std::span<uint8_t> buffer) {
    const std::string bytes = ReadPictureFile(fileName);
    switch (CopyImageBytes(common::AsBytes(bytes), buffer)) {
    case PictureProblem::None: return;
    case PictureProblem::TooShort: PictureFails("Picture file too short:", fileName);
    case PictureProblem::TooLarge: PictureFails("Picture file too large:", fileName);
    }
}

void ReadPalette(const std::string& fileName, long p, int n, bool tickMusic) {
    const std::string bytes = ReadPictureFile(fileName);
    if (!PaletteFromBytes(common::AsBytes(bytes), p, n, tickMusic)) {
        PictureFails("Picture file too short:", fileName);
    }
}

void ShowPicture() {
    static const char* const kPuzzleFiles[4] = {"Puzzle1.v~l", "Puzzle2.v~l", "Puzzle3.v~l",
                                                "Puzzle4.v~l"};
    input::HidePointer();
    const int picture = state.CurrentPicture;
    if (picture >= 0 && picture <= 3) {
        LoadPicture(kPuzzleFiles[picture]);
    }
    input::ShowPointer();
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
            graphics::PutBlock(x, y, titleArt.DialogTile, graphics::kPset);
        }
    }
}

}  // namespace selection
