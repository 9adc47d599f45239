// Interim picture and chooser calls until the picture files and choosers are in.
// Each definition here goes when its real one lands.
#include <fstream>

#include "graphics/palette.hpp"
#include "puzzle/game_state.hpp"
#include "selection/choosers.hpp"
#include "selection/picture_file.hpp"

namespace selection {

void LoadFileImage(const std::string& fileName, std::span<uint8_t> buffer) {
    std::ifstream in(fileName, std::ios::binary);
    uint8_t header[7] = {};
    if (!in.read(reinterpret_cast<char*>(header), 7)) {
        return;
    }
    std::size_t length = header[5] | (header[6] << 8);
    length = std::min(length, buffer.size());
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(length));
}

void ReadPalette(const std::string& fileName, long p, int n, bool) {
    std::ifstream in(fileName, std::ios::binary);
    in.seekg(p);
    for (int i = 0; i < n; ++i) {
        for (int k = 1; k <= 3; ++k) {
            char c = 0;
            in.get(c);
            graphics::palette.TargetPalette[i][k] = static_cast<uint8_t>(c);
        }
    }
}

void ShowPicture() {}
void LoadPicture(const std::string&) {}
void TileBackground() {}

// "Begin game" goes back to the title until the game is in.
void ChoosePicture() { puzzle::game.BackToMenu = 1; }
void ChooseSize() {}
void DrawBestTimesPanel() {}

}  // namespace selection
