#include "process_streams.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "scripted_input.hpp"

namespace hero {
namespace {

using testing::Piece;
using testing::ScriptedInput;

enum class PauseEnds { atLineBreak, atEndOfInput, waitsForPlayer };

struct PauseCase {
    const char* label;
    std::deque<Piece> pieces;
    PauseEnds ends;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.label; }

class PauseRule : public ::testing::TestWithParam<PauseCase> {};

// The story reads a name, a weapon and one answer, as on the road that walks away; then the
// pause skips the rest of that line and waits for the next one.
TEST_P(PauseRule, SkipsTheRestOfTheLineThenTakesTheNextWhateverTheTiming) {
    const PauseCase& c = GetParam();
    ScriptedInput script(c.pieces);
    InputBuffer buffer([&](std::span<char> into) { return script.read(into); }, 64);
    std::istream input(&buffer);
    std::string name;
    std::string weapon;
    std::int32_t answer = 0;
    input >> name >> weapon >> answer;
    ASSERT_FALSE(script.waited()) << "the story's own reads had their input";

    const LineEnd end = buffer.awaitNextLine("\n");

    EXPECT_EQ(script.waited(), c.ends == PauseEnds::waitsForPlayer);
    EXPECT_EQ(end.byte.has_value(), c.ends == PauseEnds::atLineBreak);
}

INSTANTIATE_TEST_SUITE_P(
    Timings, PauseRule,
    ::testing::Values(
        PauseCase{"enter_with_the_last_answer", {"Zed club 2\n\n"}, PauseEnds::atLineBreak},
        PauseCase{
            "enter_apart_from_the_last_answer", {"Zed club 2\n", "\n"}, PauseEnds::atLineBreak},
        PauseCase{"every_word_apart", {"Zed\n", "club\n", "2\n", "\n"}, PauseEnds::atLineBreak},
        PauseCase{"enter_not_yet_typed", {"Zed club 2\n"}, PauseEnds::waitsForPlayer},
        PauseCase{"answers_typed_ahead", {"Ann sword 2 2 2\n"}, PauseEnds::waitsForPlayer},
        PauseCase{"failed_answer", {"Zed club x\n"}, PauseEnds::waitsForPlayer},
        PauseCase{"failed_answer_then_enter", {"Zed club x\n", "\n"}, PauseEnds::atLineBreak},
        PauseCase{"rest_of_line_longer_than_the_buffer",
                  {"Zed club 2 " + std::string(300, 'r') + "\n", "\n"},
                  PauseEnds::atLineBreak},
        PauseCase{"input_ends_after_the_answer", {"Zed club 2\n", ""}, PauseEnds::atEndOfInput},
        PauseCase{"input_ends_on_the_answer_line", {"Zed club 2", "", ""}, PauseEnds::atEndOfInput},
        // The story's read met the end, yet the input goes on (a terminal after Ctrl-D): that
        // line is over, and the pause waits for the next.
        PauseCase{
            "end_met_by_the_story_then_enter", {"Zed club 2", "", "\n"}, PauseEnds::atLineBreak},
        PauseCase{"end_met_by_the_story_then_nothing_yet",
                  {"Zed club 2", ""},
                  PauseEnds::waitsForPlayer}),
    [](const auto& run) { return std::string(run.param.label); });

TEST(InputBuffer, AWordLongerThanTheBufferComesWholeAndLeavesTheRest) {
    ScriptedInput script({"  abcdefghij", "klmnop qr\n"});
    InputBuffer buffer([&](std::span<char> into) { return script.read(into); }, 4);
    std::istream input(&buffer);
    std::string word;
    std::string next;
    input >> word >> next;
    EXPECT_EQ(word, "abcdefghijklmnop");
    EXPECT_EQ(next, "qr");
    EXPECT_FALSE(script.waited());
}

// Standard output as a log of the writes it was handed; writes from `failFrom` on fail.
struct RecordedOutput {
    bool write(std::span<const char> bytes) {
        writes.emplace_back(bytes.begin(), bytes.end());
        return writes.size() < failFrom;
    }

    std::vector<std::string> writes;
    std::size_t failFrom = SIZE_MAX;
};

TEST(OutputBuffer, GathersSmallTextsAndSendsLargeOnesStraightAfterThem) {
    RecordedOutput log;
    {
        OutputBuffer buffer([&](std::span<const char> bytes) { return log.write(bytes); }, 8);
        std::ostream output(&buffer);
        const std::string large(20, 'L');
        output << "ab" << 'c' << "de";
        EXPECT_TRUE(log.writes.empty()) << "small texts wait in the buffer";
        output << large << "xyz";
        EXPECT_EQ(log.writes, (std::vector<std::string>{"abcde", large}));
        output << "1234567"
               << "89" << std::flush;
        EXPECT_EQ(log.writes, (std::vector<std::string>{"abcde", large, "xyz", "1234567", "89"}));
        output << "left";
    }
    EXPECT_EQ(log.writes.back(), "left") << "what is left goes out when the buffer goes";
}

TEST(OutputBuffer, AFailedWriteBreaksTheOutputAndNothingIsWrittenTwice) {
    RecordedOutput log;
    log.failFrom = 2;
    {
        OutputBuffer buffer([&](std::span<const char> bytes) { return log.write(bytes); }, 8);
        std::ostream output(&buffer);
        output << "first" << std::flush;
        output << "second" << std::flush;
        EXPECT_TRUE(output.bad());
        output.clear();
        output << "third" << std::string(20, 'L') << std::flush;
        EXPECT_TRUE(output.bad());
    }
    EXPECT_EQ(log.writes, (std::vector<std::string>{"first", "second"}));
}

// One character put into a full buffer (ostream::put): it goes out after what fills the buffer;
// when that write fails, the character is refused rather than kept.
TEST(OutputBuffer, ACharacterPutIntoAFullBufferFollowsItOrIsRefusedWhenTheWriteFails) {
    RecordedOutput log;
    log.failFrom = 2;
    {
        OutputBuffer buffer([&](std::span<const char> bytes) { return log.write(bytes); }, 4);
        std::ostream output(&buffer);
        output << "abcd";
        output.put('e');
        EXPECT_EQ(log.writes, (std::vector<std::string>{"abcd"}));
        output << "fgh";
        EXPECT_TRUE(output.good());
        output.put('i');
        EXPECT_TRUE(output.bad()) << "a character the stream could not take is not taken";
        EXPECT_EQ(log.writes, (std::vector<std::string>{"abcd", "efgh"}))
            << "the character put first is kept in order";
    }
    EXPECT_EQ(log.writes.size(), 2U) << "nothing goes out once the output is broken";
}

}  // namespace
}  // namespace hero
