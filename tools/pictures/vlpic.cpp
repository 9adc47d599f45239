// SPDX-License-Identifier: GPL-3.0-or-later
// The picture converter: photographs and drawings in, the game's picture files out, and back
// to PNG for a look.
//
//   vlpic puzzle IMAGE OUT.v~l     a puzzle picture: 300 x 150, 251 registers, 0 black, 15 white
//   vlpic title IMAGE OUT.v~l      a title picture: 251 registers for the art, 0 black, and the
//                                  five menu colours at 251..255
//   vlpic topng IN.v~l OUT.png [PALETTE.v~l]
//                                  a picture file as an indexed PNG with its own palette, or the
//                                  palette of another file (for the tiles, which carry none)
#include <iostream>
#include <string>
#include <utility>

#include "picture_io.hpp"
#include "quantise.hpp"
#include "title_colours.hpp"

namespace {

using namespace pictures;

// A picture file's palette follows from its size.
PaletteLayout LayoutOf(const std::string& path) {
    IndexedImage probe;
    std::string ignored;
    if (ReadPictureFile(path, kPuzzlePalette, probe, ignored)) {
        return kPuzzlePalette;
    }
    if (ReadPictureFile(path, kTitlePalette, probe, ignored)) {
        return kTitlePalette;
    }
    return kNoPalette;
}

int Fail(const std::string& error) {
    std::cerr << "vlpic: " << error << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string error;
    if ((mode == "puzzle" || mode == "title") && argc == 4) {
        RgbaImage source;
        if (!ReadImage(argv[2], source, error)) {
            return Fail(error);
        }
        IndexedImage picture;
        if (mode == "puzzle") {
            if (!PuzzlePicture(std::move(source), picture, error) ||
                !WritePictureFile(argv[3], picture, kPuzzlePalette, error)) {
                return Fail(error);
            }
        } else {
            if (source.width > 251) {
                return Fail("a title picture is at most 251 pixels wide");
            }
            if (!Quantise(source, 251, {{0, 0, 0, 0}}, picture, error)) {
                return Fail(error);
            }
            picture.palette.resize(256);
            for (int i = 0; i < 5; ++i) {
                picture.palette[251 + i] = kMenuColours[i];
            }
            if (!WritePictureFile(argv[3], picture, kTitlePalette, error)) {
                return Fail(error);
            }
        }
        return 0;
    }
    if (mode == "topng" && (argc == 4 || argc == 5)) {
        IndexedImage picture;
        if (!ReadPictureFile(argv[2], LayoutOf(argv[2]), picture, error)) {
            return Fail(error);
        }
        if (argc == 5) {
            IndexedImage other;
            if (!ReadPictureFile(argv[4], LayoutOf(argv[4]), other, error)) {
                return Fail(error);
            }
            picture.palette = other.palette;
        }
        if (picture.palette.empty()) {
            for (int i = 0; i < 256; ++i) {
                const auto grey = static_cast<uint8_t>(i >> 2);
                picture.palette.push_back({grey, grey, grey});
            }
        }
        if (!WriteIndexedPng(argv[3], picture, error)) {
            return Fail(error);
        }
        return 0;
    }
    std::cerr << "usage: vlpic puzzle IMAGE OUT.v~l\n"
                 "       vlpic title IMAGE OUT.v~l\n"
                 "       vlpic topng IN.v~l OUT.png [PALETTE.v~l]\n";
    return 2;
}
