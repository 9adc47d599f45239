// SPDX-License-Identifier: GPL-3.0-or-later
// One entry per file loader of the game: the loader reads the bytes, or they become the file
// the loader reads.
#include "fuzz/fuzz_entries.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <vector>

#include "fuzz/invariants.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "halloffame/best_times.hpp"
#include "halloffame/hall_of_fame.hpp"
#include "input/mouse.hpp"
#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "music/sequencer.hpp"
#include "music/song.hpp"
#include "platform/headless/headless.hpp"
#include "platform/platform.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/saved_game.hpp"
#include "selection/choosers.hpp"
#include "selection/picture_file.hpp"
#include "selection/selection_state.hpp"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// A folder of our own, made once and removed at exit, that every input is written into; the
// loaders read from the current directory.
const std::string& PrivateFolder() {
    // Never destroyed, so that the removal at exit still knows it.
    static const std::string* const path = [] {
        std::string pattern = (fs::temp_directory_path() / "tessal2-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("tessal2 fuzz: cannot make a temporary folder");
            std::abort();
        }
        return new std::string(pattern);
    }();
    static const bool removeAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(*path, ignored);
        });
        return true;
    }();
    (void)removeAtExit;
    return *path;
}

// Each input is written into the private folder, emptied first, made the current directory
// for the loader; the one before comes back afterwards (libFuzzer reads its corpus by
// relative paths). The machine is powered on once.
// The machine, powered on once.
void MachineOn() {
    static const bool started = [] {
        platform::headless::Start({});
        return true;
    }();
    (void)started;
}

class InPrivateFolder {
public:
    InPrivateFolder() : previous_(fs::current_path()) {
        MachineOn();
        fs::current_path(PrivateFolder());
        for (const auto& entry : fs::directory_iterator(PrivateFolder())) {
            fs::remove_all(entry.path());
        }
    }
    ~InPrivateFolder() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
    }
    InPrivateFolder(const InPrivateFolder&) = delete;
    InPrivateFolder& operator=(const InPrivateFolder&) = delete;

private:
    fs::path previous_;
};

void WriteInput(const std::string& name, const uint8_t* data, std::size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::perror("tessal2 fuzz: cannot write the input");
        std::abort();
    }
}

// Runs a loader; the program's end it may call for is a refusal of the file.
template <typename Code> Outcome Guarded(Code code) {
    try {
        code();
    } catch (const platform::ProgramEnd&) {
        return Outcome::Refused;
    }
    return Outcome::Loaded;
}

// A property of the loaded data that does not hold: a fault, reported as a crash.
void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "tessal2 fuzz: %s\n", what);
        std::abort();
    }
}

// The four puzzle pictures, linked in from the game's data, for a load to show.
void LinkPuzzlePictures() {
    for (const char* name : {"Puzzle1.v~l", "Puzzle2.v~l", "Puzzle3.v~l", "Puzzle4.v~l"}) {
        std::error_code ignored;
        fs::create_symlink(fs::path(TESSAL_DATA_DIR) / name, name, ignored);
    }
}

// A 50-piece game of picture 2 under way: three pieces out, one of them at home.
void StartRunningGame() {
    puzzle::ResetGameState();
    input::state = {};
    selection::state.CurrentPicture = 2;
    selection::state.SizeIndex = 0;
    puzzle::SetPuzzleSize(0);
    const int pieces[3] = {7, 19, 33};
    for (int level = 1; level <= 3; ++level) {
        const int p = pieces[level - 1];
        puzzle::board.PosX[static_cast<std::size_t>(p)] =
            static_cast<int16_t>(level == 1 ? puzzle::HomeX(p) : 40 + 50 * level);
        puzzle::board.PosY[static_cast<std::size_t>(p)] =
            static_cast<int16_t>(level == 1 ? puzzle::HomeY(p) : 60 + 10 * level);
        puzzle::board.Level[static_cast<std::size_t>(p)] = static_cast<int16_t>(level);
        puzzle::board.StackOrder[static_cast<std::size_t>(level)] = static_cast<int16_t>(p);
    }
    puzzle::board.StartTime = static_cast<int32_t>(platform::TimeOfDay()) - 1205;
    puzzle::board.ElapsedSeconds = 1205;
}

// The dialog of this mode under the headless hand: OK of slot s, a click to take away any
// notice, then Esc until the dialog has gone.
Outcome RunDialog(int mode, int slot) {
    std::vector<platform::headless::Command> commands;
    std::string error;
    const std::string script = std::string("wait 0.3\nclick 258 ") + (slot == 1 ? "77" : "136") +
                               "\nwait 0.5\nclick 20 20\nwait 6\nkey Esc\nwait 1\n";
    platform::headless::ParseScript(script, commands, error);
    platform::headless::RunScript(std::move(commands));
    return Guarded([mode] { puzzle::SaveLoadDialog(mode); });
}

bool SameSlot(const puzzle::SavedSlot& a, const puzzle::SavedSlot& b) {
    const int n = a.header.pieceCount;
    if (a.header.picture != b.header.picture || n != b.header.pieceCount ||
        a.header.placed != b.header.placed || a.header.seconds != b.header.seconds) {
        return false;
    }
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (a.PosX[k] != b.PosX[k] || a.PosY[k] != b.PosY[k] || a.Level[k] != b.Level[k]) {
            return false;
        }
    }
    return true;
}

}  // namespace

Outcome FuzzFont(const uint8_t* data, std::size_t size) {
    MachineOn();
    const Outcome outcome = Guarded([&] { graphics::LoadFontBytes({data, size}); });
    if (outcome == Outcome::Loaded) {
        // Every glyph drawn in every style, as the screens draw them.
        std::string all;
        for (int c = 0; c < 256; ++c) {
            all.push_back(static_cast<char>(c));
        }
        for (int style = 1; style <= 10; ++style) {
            graphics::DrawText(all, 0, 100, 1, 1, style, 192);
        }
    }
    return outcome;
}

Outcome FuzzSong(const uint8_t* data, std::size_t size) {
    MachineOn();
    music::ResetMusic();
    int16_t result = 0;
    Outcome outcome = Guarded([&] {
        music::ResetFmChip();
        result = music::LoadSongBytes({data, size});
    });
    Require(outcome == Outcome::Loaded, "the song loader ended the program");
    Require(result == 1 || result == -1 || result == -2 || result == -3,
            "the song loader gave a result it does not have");
    if (result == 1) {
        // Half a minute of the song at 10 ms a clock read.
        platform::headless::SetCallCost(0.01);
        outcome = Guarded([] {
            for (int i = 0; i < 3000; ++i) {
                music::MusicTick();
            }
        });
        platform::headless::SetCallCost(100e-6);
        Require(outcome == Outcome::Loaded, "the sequencer ended the program");
    }
    return result == 1 ? Outcome::Loaded : Outcome::Refused;
}

Outcome FuzzPicture(const uint8_t* data, std::size_t size) {
    MachineOn();
    const std::span<const uint8_t> bytes(data, size);
    // The four buffers the game loads pictures into, each exactly its size, and where each
    // is drawn: the puzzle picture, the title picture, the title tile, the dialog tile.
    struct Capacity {
        std::size_t bytes;
        int x, y, action;
    };
    static constexpr Capacity kCapacities[4] = {
        {65220, 9, 42, graphics::kPset},
        {16872, 69, 0, graphics::kPset},
        {1686, 0, 0, graphics::kXor},
        {2748, 234, 161, graphics::kPset},
    };
    Outcome any = Outcome::Refused;
    for (const Capacity& c : kCapacities) {
        std::vector<uint8_t> buffer(c.bytes, 0xA5);
        if (selection::CopyImageBytes(bytes, buffer) != selection::PictureProblem::None) {
            Require(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0xA5; }),
                    "a refused picture changed the buffer");
            continue;
        }
        const Outcome outcome = Guarded([&] { graphics::PutBlock(c.x, c.y, buffer, c.action); });
        if (outcome == Outcome::Loaded) {
            any = Outcome::Loaded;
        }
    }
    // The title palette and a puzzle palette; bytes too short for them are no fault.
    static_cast<void>(selection::PaletteFromBytes(bytes, 16871, 256, false));
    static_cast<void>(selection::PaletteFromBytes(bytes, 45455, 251, false));
    return any;
}

Outcome FuzzBestTimes(const uint8_t* data, std::size_t size) {
    const InPrivateFolder folder;
    halloffame::best = {};
    WriteInput(halloffame::kBestTimesFile, data, size);
    const Outcome outcome = Guarded([] { halloffame::ReadBestTimes(); });
    Require(outcome == Outcome::Loaded, "reading the best times ended the program");
    // The table holds what the file's first 400 bytes hold, record by record (a record cut
    // off by the end keeps its time when both bytes are there), and writes it back so.
    std::string expected(static_cast<std::size_t>(halloffame::kBestTimesBytes), '\0');
    for (std::size_t at = 0; at + 2 <= std::min<std::size_t>(size, expected.size()); at += 5) {
        expected[at] = static_cast<char>(data[at]);
        expected[at + 1] = static_cast<char>(data[at + 1]);
        if (at + 5 > size) {
            break;
        }
        for (std::size_t i = 2; i < 5; ++i) {
            expected[at + i] = static_cast<char>(data[at + i]);
        }
    }
    Require(halloffame::EncodeBestTimes() == expected,
            "the best times do not write back what was read");
    // The times as the choosers and the hall of fame show them, whatever their values.
    for (int picture = 0; picture < 4; ++picture) {
        selection::state.CurrentPicture = static_cast<int16_t>(picture);
        selection::DrawBestTimesPanel();
    }
    for (int k = 1; k <= 80; ++k) {
        graphics::DrawTime(100, 100, halloffame::best.Times[k], 1, 15);
    }
    // A finished game of every picture and size ranked against them: the five come out in
    // order, and the table writes and reads back whole.
    const auto finish =
        static_cast<int16_t>(size >= 2 ? data[size - 2] | (data[size - 1] << 8) : 0);
    for (int base = 0; base < 80; base += 5) {
        const int place = halloffame::RankTime(base, finish);
        Require(place >= 0 && place <= 5, "a place outside the table");
        if (place > 0) {
            halloffame::PlaceInitials(base, place, finish, "AB");
            Require(halloffame::best.Times[base + place] == finish, "the new time is not in place");
        }
        for (int i = 1; i < 5; ++i) {
            Require(halloffame::best.Times[base + i] <= halloffame::best.Times[base + i + 1],
                    "a ranking left the five out of order");
        }
    }
    const std::string ranked = halloffame::EncodeBestTimes();
    Require(halloffame::WriteBestTimes(), "the best times could not be written");
    halloffame::best = {};
    halloffame::ReadBestTimes();
    Require(halloffame::EncodeBestTimes() == ranked, "the best times written do not read back");
    return outcome;
}

Outcome FuzzSavedGameLoad(const uint8_t* data, std::size_t size) {
    const InPrivateFolder folder;
    platform::headless::Start({});
    StartRunningGame();
    LinkPuzzlePictures();
    WriteInput(puzzle::kSavedGameFile, data, size);
    const int slot = size > 0 && data[size - 1] % 2 == 1 ? 2 : 1;
    puzzle::SavedGames games;
    const bool readable = puzzle::ReadSavedGames(games) == puzzle::SavedFileProblem::None;
    const bool loadable = games.whole[slot] && puzzle::IsLoadableSlot(games.slot[slot]);
    if (readable) {
        // What was read writes back as text that reads the same.
        const std::string text = puzzle::FormatSavedGames(games);
        WriteInput(puzzle::kSavedGameFile, reinterpret_cast<const uint8_t*>(text.data()),
                   text.size());
        puzzle::SavedGames again;
        Require(puzzle::ReadSavedGames(again) == puzzle::SavedFileProblem::None &&
                    SameSlot(games.slot[1], again.slot[1]) &&
                    SameSlot(games.slot[2], again.slot[2]),
                "a saved-game file written back does not read the same");
        WriteInput(puzzle::kSavedGameFile, data, size);
    }
    Require(RunDialog(1, slot) == Outcome::Loaded, "the load dialog ended the program");
    // Loaded or refused, the board is a board; a refused slot leaves the game as it was.
    const std::string problem = BoardProblem();
    Require(problem.empty(), problem.c_str());
    if (loadable) {
        Require(puzzle::board.PieceCount == games.slot[slot].header.pieceCount &&
                    selection::state.CurrentPicture == games.slot[slot].header.picture,
                "a loadable slot was not loaded");
    } else {
        Require(puzzle::board.PieceCount == 50 && selection::state.CurrentPicture == 2 &&
                    puzzle::board.Level[33] == 3,
                "a slot that cannot be loaded changed the game");
    }
    return loadable ? Outcome::Loaded : Outcome::Refused;
}

Outcome FuzzSavedGameSave(const uint8_t* data, std::size_t size) {
    const InPrivateFolder folder;
    platform::headless::Start({});
    StartRunningGame();
    WriteInput(puzzle::kSavedGameFile, data, size);
    const int slot = size > 0 && data[size - 1] % 2 == 1 ? 2 : 1;
    puzzle::SavedGames before;
    static_cast<void>(puzzle::ReadSavedGames(before));  // what it cannot read stays empty
    Require(RunDialog(2, slot) == Outcome::Loaded, "the save dialog ended the program");
    std::ifstream in(puzzle::kSavedGameFile, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!before.whole[3 - slot]) {
        // A file whose other slot cannot be read whole is never overwritten: that slot's
        // remains are in it.
        Require(after == std::string(reinterpret_cast<const char*>(data), size),
                "a save changed a file whose other slot it could not read");
        return Outcome::Refused;
    }
    puzzle::SavedGames saved;
    Require(puzzle::ReadSavedGames(saved) == puzzle::SavedFileProblem::None,
            "a save left a file that cannot be read");
    Require(SameSlot(saved.slot[3 - slot], before.slot[3 - slot]), "a save lost the other slot");
    const puzzle::SlotHeader& h = saved.slot[slot].header;
    Require(h.picture == 2 && h.pieceCount == 50 && h.placed == 1 && h.seconds == 1205 &&
                saved.slot[slot].Level[19] == 2,
            "a save did not store the running game");
    return Outcome::Loaded;
}

Outcome FuzzScript(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::headless::Command> commands;
    std::string error;
    const bool parsed = platform::headless::ParseScript(text, commands, error);
    Require(parsed || error.rfind("line ", 0) == 0, "a refused script gives no line number");
    // What the parser promises the runner: lines that exist, waits that end, the hand on
    // the screen's neighbourhood.
    const long lines = std::count(text.begin(), text.end(), '\n') + 1;
    for (const auto& c : commands) {
        Require(c.line >= 1 && c.line <= lines, "a command from a line that is not there");
        Require(std::isfinite(c.seconds) && c.seconds >= 0, "a wait that never ends");
        Require(std::abs(c.x) <= 10000 && std::abs(c.y) <= 10000, "a move far off the screen");
    }
    return parsed ? Outcome::Loaded : Outcome::Refused;
}

Entry EntryNamed(const std::string& name) {
    static const std::map<std::string, Entry> entries = {
        {"font", FuzzFont},
        {"song", FuzzSong},
        {"picture", FuzzPicture},
        {"best_times", FuzzBestTimes},
        {"script", FuzzScript},
        {"saved_game_load", FuzzSavedGameLoad},
        {"saved_game_save", FuzzSavedGameSave},
    };
    const auto found = entries.find(name);
    return found == entries.end() ? nullptr : found->second;
}

}  // namespace fuzz
