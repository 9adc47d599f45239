// SPDX-License-Identifier: GPL-3.0-or-later
// icon_png SIZE FILE: writes the game's icon as a PNG for the desktop; icon_png svg FILE: the
// scalable one.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.hpp"
#include "platform/png_writer.hpp"
#include "platform/sdl/icon_art.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_png SIZE|svg FILE\n");
        return 2;
    }
    if (std::strcmp(argv[1], "svg") == 0) {
        return platform::ReplaceFile(argv[2], platform::IconSvg()) == 0 ? 0 : 1;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "icon_png: size 16..1024\n");
        return 2;
    }
    const auto pixels = platform::IconPixels(size);
    return platform::WriteRgbPng(argv[2], pixels.data(), size, size, true) ? 0 : 1;
}
