// The built program run with a given standard input; its whole standard output must match the
// expected transcript byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "child_process.hpp"
#include "expected_story.hpp"
#include "program_under_test.hpp"
#include "transcript_cases.hpp"

namespace hero::testing {
namespace {

class Transcript : public ::testing::TestWithParam<TranscriptCase> {};

TEST_P(Transcript, MatchesByteForByteAndExitsZero) {
    const Played& c = GetParam().fields;
    const ProgramUnderTest& program = ProgramUnderTest::get();
    const RunResult run = runWithInput(program.command(), c.input, patience);

    EXPECT_EQ(run.exitCode, 0);
    const std::string story = storyUpToPause(c.name, c.weapon, c.ending);
    EXPECT_TRUE(program.isStoryThenPause(run.output, story, PauseState::done));
}

INSTANTIATE_TEST_SUITE_P(Runs, Transcript, ::testing::ValuesIn(transcriptCases()), ByLabel{});

// A word may hold any byte that is not blank, Ctrl-Z (0x1A) too, when the input is a pipe or a
// file, on every platform: only typed at a Windows console does Ctrl-Z end the input.
TEST(AnyByte, CtrlZFromAPipeIsPartOfTheWord) {
    const ProgramUnderTest& program = ProgramUnderTest::get();
    const std::string name = "Ann\x1aX";
    const RunResult run = runWithInput(program.command(), name + " axe 1 1 1\n", patience);

    EXPECT_EQ(run.exitCode, 0);
    const std::string story = storyUpToPause(name, "axe", Ending::attackGoblin);
    EXPECT_TRUE(program.isStoryThenPause(run.output, story, PauseState::done));
}

// A word of `size` bytes that runs through every byte from 0x21 to 0xFE in the order a step
// prime to their count gives: byte i is 0x21 + (i * step) % 0xDE, a pattern of 0xDE bytes over
// and over.
std::string wordOfEveryByte(std::size_t size, std::size_t step) {
    constexpr std::size_t kinds = 0xDE;
    std::string word(kinds, '\0');
    for (std::size_t i = 0; i < kinds; ++i) {
        word[i] = static_cast<char>(0x21 + (i * step) % kinds);
    }
    while (word.size() < size) {
        word.append(word, 0, std::min(word.size(), size - word.size()));
    }
    return word;
}

// A word of any length comes back whole: 64 MiB each for the name and the weapon, through the
// path that writes them most often, made of every byte that is not whitespace.
TEST(HugeWords, ComeBackByteForByteThroughTheLongestPath) {
    if (ProgramUnderTest::get().underValgrind()) {
        GTEST_SKIP() << "words this long take minutes under valgrind";
    }
    constexpr std::size_t size = std::size_t{64} << 20;
    const std::string name = wordOfEveryByte(size, 7919);
    const std::string weapon = wordOfEveryByte(size, 104729);

    const std::string story = storyUpToPause(name, weapon, Ending::attackGoblin);

    const ProgramUnderTest& program = ProgramUnderTest::get();
    const RunResult run = runWithInput(program.command(), name + "\n" + weapon + " 1 1 1\n",
                                       2 * bigWordPatience, {.expectedOutput = story.size() + 64});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(program.isStoryThenPause(run.output, story, PauseState::done));
}

}  // namespace
}  // namespace hero::testing
