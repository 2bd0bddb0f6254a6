// The built program run with a given standard input; its whole standard output must match the
// expected transcript byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "child_process.hpp"
#include "expected_story.hpp"
#include "program_under_test.hpp"

namespace hero::testing {
namespace {

using namespace std::string_literals;

struct TranscriptCase {
    const char* label;
    std::string input;
    std::string name;
    std::string weapon;
    Ending ending;
};

// Where the output parts from the expected story, with a little of each from there on, so that
// long transcripts stay readable.
std::string firstDifference(const std::string& actual, const std::string& expected) {
    const auto parted =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(parted.first - actual.begin());
    constexpr std::size_t shown = 80;
    return "transcripts part at byte " + std::to_string(at) + " of " +
           std::to_string(actual.size()) + " (expected " + std::to_string(expected.size()) +
           ")\n  got:      " + ::testing::PrintToString(actual.substr(at, shown)) +
           "\n  expected: " + ::testing::PrintToString(expected.substr(at, shown));
}

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TranscriptCase& c, std::ostream* os) { *os << c.label; }

class Transcript : public ::testing::TestWithParam<TranscriptCase> {};

TEST_P(Transcript, MatchesByteForByteAndExitsZero) {
    const TranscriptCase& c = GetParam();
    const ProgramUnderTest& program = ProgramUnderTest::get();
    const RunResult run = runWithInput(program.command(), c.input, milliseconds(30000));

    EXPECT_EQ(run.exitCode, 0);
    const std::string story = storyUpToPause(c.name, c.weapon, c.ending);
    EXPECT_TRUE(program.isStoryThenPause(run.output, story, PauseState::done))
        << firstDifference(program.asWritten(run.output), story);
}

const std::string longName(1 << 20, 'n');

INSTANTIATE_TEST_SUITE_P(
    Runs, Transcript,
    ::testing::Values(
        TranscriptCase{"attack_goblin", "Ann\nsword\n1\n1\n1\n", "Ann", "sword",
                       Ending::attackGoblin},
        TranscriptCase{"save_girl", "Ann\nsword\n1\n1\n2\n", "Ann", "sword", Ending::saveGirl},
        TranscriptCase{"villagers_lost", "Ann\nsword\n1\n2\n", "Ann", "sword",
                       Ending::villagersLost},
        TranscriptCase{"walked_away", "Ann\nsword\n2\n", "Ann", "sword", Ending::walkedAway},
        TranscriptCase{"answers_typed_ahead", "Ann sword 1 1 1\n", "Ann", "sword",
                       Ending::attackGoblin},
        TranscriptCase{"name_of_two_words", "Sir Lancelot\n1\n1\n2\n", "Sir", "Lancelot",
                       Ending::saveGirl},
        TranscriptCase{"signs_and_zeros_read_as_one", "Ann sword +1 01 0001\n", "Ann", "sword",
                       Ending::attackGoblin},
        TranscriptCase{"one_then_letter_fails_the_next", "Ann sword 1x 1 1\n", "Ann", "sword",
                       Ending::villagersLost},
        TranscriptCase{"decimal_fails_the_next", "Ann sword 1\n1.5\n1\n", "Ann", "sword",
                       Ending::saveGirl},
        TranscriptCase{"first_answer_zero", "Ann sword 0 1 1\n", "Ann", "sword",
                       Ending::walkedAway},
        TranscriptCase{"first_answer_seven", "Ann sword 7\n", "Ann", "sword", Ending::walkedAway},
        TranscriptCase{"first_answer_negative", "Ann sword -1\n", "Ann", "sword",
                       Ending::walkedAway},
        TranscriptCase{"first_answer_word", "Ann sword examine\n", "Ann", "sword",
                       Ending::walkedAway},
        TranscriptCase{"first_answer_past_32_bits", "Ann sword 4294967297 1 1\n", "Ann", "sword",
                       Ending::walkedAway},
        TranscriptCase{"village_answer_zero", "Ann sword 1 0\n", "Ann", "sword",
                       Ending::villagersLost},
        TranscriptCase{"every_kind_of_whitespace", "\r\n\t\v\fAnn\f\vsword\t\r\n 1\n\n1\r\n1",
                       "Ann", "sword", Ending::attackGoblin},
        TranscriptCase{"empty_input", "", "", "", Ending::walkedAway},
        TranscriptCase{"only_line_breaks", "\n\n\n", "", "", Ending::walkedAway},
        TranscriptCase{"ends_after_name", "Ann", "Ann", "", Ending::walkedAway},
        TranscriptCase{"ends_at_first_question", "Ann sword\n", "Ann", "sword", Ending::walkedAway},
        TranscriptCase{"ends_at_village_question", "Ann sword 1\n", "Ann", "sword",
                       Ending::villagersLost},
        TranscriptCase{"ends_at_goblin_question", "Ann sword 1 1\n", "Ann", "sword",
                       Ending::saveGirl},
        TranscriptCase{"nul_and_8_bit_bytes", "A\0\xff\xe9n\n\x80\0\n1 1 1\n"s, "A\0\xff\xe9n"s,
                       "\x80\0"s, Ending::attackGoblin},
        TranscriptCase{"long_name", longName + " sword 1 1 1\n", longName, "sword",
                       Ending::attackGoblin}),
    [](const auto& run) { return std::string(run.param.label); });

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
    constexpr std::size_t size = std::size_t{64} << 20;
    const std::string name = wordOfEveryByte(size, 7919);
    const std::string weapon = wordOfEveryByte(size, 104729);

    const ProgramUnderTest& program = ProgramUnderTest::get();
    const RunResult run =
        runWithInput(program.command(), name + "\n" + weapon + " 1 1 1\n", milliseconds(120000));

    EXPECT_EQ(run.exitCode, 0);
    const std::string story = storyUpToPause(name, weapon, Ending::attackGoblin);
    EXPECT_TRUE(program.isStoryThenPause(run.output, story, PauseState::done))
        << firstDifference(program.asWritten(run.output), story);
}

}  // namespace
}  // namespace hero::testing
