// The fuzz target's kept seeds, each played once as an ordinary test, by any compiler: an input
// that ever broke a rule keeps being checked.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(FuzzCorpus, EverySeedPlaysTheStoryByItsRules) {
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(HERO_FUZZ_CORPUS)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                              std::istreambuf_iterator<char>()};
        // The target aborts, naming the rule and the first byte that differs, on any input that
        // breaks one; the seed is named first, as an abort leaves no test trace.
        static_cast<void>(
            std::fprintf(stderr, "playing seed %s\n", entry.path().filename().c_str()));
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++seeds;
    }
    EXPECT_GT(seeds, 0U) << "no seeds in " << HERO_FUZZ_CORPUS;
}

}  // namespace
