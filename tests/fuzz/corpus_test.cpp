// The fuzz target's kept seeds, each played as a test of its own, by any compiler: an input that
// ever broke a rule keeps being checked, and names the rule and the first byte that differs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzzed_story.hpp"

namespace hero::testing {
namespace {

// The seeds, by the name of each file, when the tests are listed.
std::vector<std::filesystem::path> seeds() {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(HERO_FUZZ_CORPUS)) {
        paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

class FuzzCorpus : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(FuzzCorpus, PlaysTheStoryByItsRules) {
    std::ifstream file(GetParam(), std::ios::binary);
    ASSERT_TRUE(file) << GetParam();
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    EXPECT_EQ(playFuzzedStory(bytes), "") << "seed " << GetParam();
}

// A seed's test is named after its file, in the letters, digits and underscores a test name
// takes (libFuzzer's crash-<hash> files have a hyphen).
std::string nameOf(const ::testing::TestParamInfo<std::filesystem::path>& seed) {
    std::string name = seed.param.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) == 0; }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Seeds, FuzzCorpus, ::testing::ValuesIn(seeds()), nameOf);

TEST(FuzzCorpusSeeds, AreThere) {
    EXPECT_FALSE(seeds().empty()) << "no seeds in " HERO_FUZZ_CORPUS;
}

}  // namespace
}  // namespace hero::testing
