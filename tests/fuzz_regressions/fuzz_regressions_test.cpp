// Inputs the fuzzers found faults with, fed again to the same loaders: each must now be read or
// refused as its case says, without a crash, a hang or a read past its data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    {"font/negative_size_hang.vlf", Outcome::Refused,
     "glyphs of -8055 x -17780 pixels: a billion words read, the loader never came back"},
    {"font/negative_size_overflow.vlf", Outcome::Refused,
     "glyphs of -1 x -200 pixels: set bits written past the 16384 cells of the font"},
};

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
                         [](const ::testing::TestParamInfo<SavedInput>& info) {
                             std::string name = info.param.path;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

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
