// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs the fuzzers found faults with, fed again to the same loaders: each must now be read or
// refused as its case says, without a crash, a hang or a read past its data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.hpp"

namespace {

namespace fs = std::filesystem;
using fuzz::Outcome;

struct SavedInput {
    const char* path;  // under inputs/, the folder naming the loader
    Outcome expected;
    const char* fault;  // what it did before it was mended
};

const SavedInput kSavedInputs[] = {
    {"font/negative_size_hang.vlf", Outcome::Loaded,
     "glyphs of -8055 x -17780 pixels: a billion words read, the loader never came back"},
    {"font/negative_size_overflow.vlf", Outcome::Loaded,
     "glyphs of -1 x -200 pixels: set bits written past the 16384 cells of the font"},
    // An edge case kept with them: an empty file reads as an empty table.
    {"best_times/empty.vl!", Outcome::Loaded, "none"},
};

void PrintTo(const SavedInput& input, std::ostream* out) { *out << input.path; }

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzRegressionTest : public ::testing::TestWithParam<SavedInput> {};

TEST_P(FuzzRegressionTest, LoaderReadsOrRefusesIt) {
    const SavedInput& input = GetParam();
    const fs::path path = fs::path(TESSAL_FUZZ_INPUTS) / input.path;
    ASSERT_TRUE(fs::exists(path)) << path;
    const fuzz::Entry entry = fuzz::EntryNamed(path.parent_path().filename().string());
    ASSERT_NE(entry, nullptr) << "no loader for " << input.path;
    const std::vector<uint8_t> bytes = ReadBytes(path);
    EXPECT_EQ(entry(bytes.data(), bytes.size()), input.expected) << input.fault;
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzRegressionTest, ::testing::ValuesIn(kSavedInputs),
                         [](const ::testing::TestParamInfo<SavedInput>& param) {
                             std::string name = param.param.path;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// The game's own data files go through each entry as read, not refused: an entry that refused
// everything would fuzz nothing.
TEST(FuzzEntries, GameDataIsRead) {
    const struct {
        const char* loader;
        const char* file;
    } kDataFiles[] = {
        {"font", "standard.vlf"},
        {"song", "tsl2_1.vlj"},
        {"song", "tsl2_5.vlj"},
        {"picture", "Puzzle1.v~l"},
        {"picture", "bin_01.v~l"},
        {"picture", "bin_02.v~l"},
        {"picture", "bin_03.v~l"},
        {"best_times", "ptimes.vl!"},
        {"saved_game_load", "piecedat.vl!"},
        {"saved_game_save", "piecedat.vl!"},
    };
    for (const auto& data : kDataFiles) {
        const std::vector<uint8_t> bytes = ReadBytes(fs::path(TESSAL_DATA_DIR) / data.file);
        ASSERT_FALSE(bytes.empty()) << data.file;
        EXPECT_EQ(fuzz::EntryNamed(data.loader)(bytes.data(), bytes.size()), Outcome::Loaded)
            << data.loader << " " << data.file;
    }
}

// Every file kept in inputs/ has its case above, so none goes untested.
TEST(FuzzRegressionFiles, EverySavedInputHasItsCase) {
    std::set<std::string> listed;
    for (const SavedInput& input : kSavedInputs) {
        listed.insert(input.path);
    }
    for (const auto& entry : fs::recursive_directory_iterator(TESSAL_FUZZ_INPUTS)) {
        if (entry.is_regular_file()) {
            const std::string relative =
                fs::relative(entry.path(), TESSAL_FUZZ_INPUTS).generic_string();
            EXPECT_TRUE(listed.count(relative)) << relative << " has no case";
        }
    }
}

}  // namespace
