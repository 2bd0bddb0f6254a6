#include "process_streams.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "fake_streams.hpp"

namespace hero {
namespace {

using testing::FakeStreams;

TEST(InputBuffer, AWordLongerThanTheBufferComesWholeAndLeavesTheRest) {
    FakeStreams streams({"  abcdefghij", "klmnop qr\n"});
    OutputBuffer output(streams, 8);
    InputBuffer buffer(streams, output, 4);
    std::istream input(&buffer);
    std::string word;
    std::string next;
    input >> word >> next;
    EXPECT_EQ(word, "abcdefghijklmnop");
    EXPECT_EQ(next, "qr");
    EXPECT_FALSE(streams.input.waited());
}

// The input is tied to the output: what was written goes out before a read, and once that has
// failed, nobody sees what is asked, and the input is at its end.
TEST(InputBuffer, SendsTheOutputFirstAndEndsWhereItFailed) {
    for (const bool outputFails : {false, true}) {
        FakeStreams streams({"Ann\n"});
        streams.failFrom = outputFails ? 0 : SIZE_MAX;
        OutputBuffer outputBuffer(streams, 64);
        InputBuffer inputBuffer(streams, outputBuffer, 64);
        std::ostream output(&outputBuffer);
        std::istream input(&inputBuffer);
        output << "name:";
        std::string word = "kept";
        input >> word;
        EXPECT_EQ(streams.writes, std::vector<std::string>{"name:"});
        EXPECT_EQ(word, outputFails ? "kept" : "Ann");
        EXPECT_EQ(streams.input.reads(), outputFails ? 0 : 1);
        EXPECT_FALSE(inputBuffer.failure()) << "the output's failure is the output's to tell";
    }
}

TEST(OutputBuffer, GathersSmallTextsAndSendsLargeOnesStraightAfterThem) {
    FakeStreams log;
    {
        OutputBuffer buffer(log, 8);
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
    FakeStreams log;
    log.failFrom = 1;
    {
        OutputBuffer buffer(log, 8);
        std::ostream output(&buffer);
        output << "first" << std::flush;
        EXPECT_FALSE(buffer.failure());
        output << "second" << std::flush;
        EXPECT_TRUE(output.bad());
        output.clear();
        output << "third" << std::string(20, 'L') << std::flush;
        EXPECT_TRUE(output.bad());
        EXPECT_EQ(buffer.failure(), std::errc::no_space_on_device) << "the first failure is kept";
    }
    EXPECT_EQ(log.writes, (std::vector<std::string>{"first", "second"}));
}

// One character put into a full buffer (ostream::put): it goes out after what fills the buffer;
// when that write fails, the character is refused rather than kept.
TEST(OutputBuffer, ACharacterPutIntoAFullBufferFollowsItOrIsRefusedWhenTheWriteFails) {
    FakeStreams log;
    log.failFrom = 1;
    {
        OutputBuffer buffer(log, 4);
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
