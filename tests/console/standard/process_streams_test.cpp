/*
 * Runs InputBuffer and OutputBuffer under ordinary standard streams, with FakeStreams supplying
 * scripted pieces of input and logging each write. Most buffers are only 4 or 8 bytes, so that
 * short texts already reach the refills, overflows and direct writes. Output buffers live in an
 * inner scope where what they send, or hold back, on destruction matters.
 */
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

// The word's 16 letters span both pieces and cannot fit in 4 bytes, so it is put together over
// several refills. The line break ends "qr", so no read goes past the script.
TEST(InputBuffer, AWordLongerThanTheBufferComesWholeAndLeavesTheRest) {
    FakeStreams streams({"  abcdefghij", "klmnop qr\n"});
    InputBuffer buffer(streams, 4);
    std::istream input(&buffer);
    std::string word;
    std::string next;
    input >> word >> next;
    EXPECT_EQ(word, "abcdefghijklmnop");
    EXPECT_EQ(next, "qr");
    EXPECT_FALSE(streams.input.waited());
}

// A read that fails is the end of the input for good: nothing is read after it, and its cause is
// kept.
TEST(InputBuffer, AFailedReadEndsTheInputForGoodAndKeepsItsCause) {
    FakeStreams streams({"Ann ", testing::Piece::failedRead(std::errc::io_error), "axe\n"});
    InputBuffer buffer(streams, 64);
    std::istream input(&buffer);
    std::string word;
    input >> word;
    EXPECT_EQ(word, "Ann");
    input >> word;
    EXPECT_TRUE(input.fail());
    // Clears only the stream's own state, so the next extraction asks the buffer again. If the
    // buffer did not remember the failure, it would go on to read "axe".
    input.clear();
    input >> word;
    EXPECT_TRUE(input.fail()) << "no read after the failed one";
    EXPECT_EQ(streams.input.reads(), 2);
    EXPECT_EQ(buffer.failure(), std::errc::io_error);
}

TEST(OutputBuffer, GathersSmallTextsAndSendsLargeOnesStraightAfterThem) {
    FakeStreams log;
    {
        OutputBuffer buffer(log, 8);
        std::ostream output(&buffer);
        const std::string large(20, 'L');
        // Five bytes wait in a buffer of 8. The 20 that follow cannot fit, so "abcde" goes out
        // first and the large text after it in a write of its own.
        output << "ab" << 'c' << "de";
        EXPECT_TRUE(log.writes.empty()) << "small texts wait in the buffer";
        output << large << "xyz";
        EXPECT_EQ(log.writes, (std::vector<std::string>{"abcde", large}));
        // "xyz" and seven digits would make 10 bytes, so "xyz" goes out; seven and two make 9, so
        // the digits go out as well, and the flush sends "89".
        output << "1234567"
               << "89" << std::flush;
        EXPECT_EQ(log.writes, (std::vector<std::string>{"abcde", large, "xyz", "1234567", "89"}));
        output << "left";
    }
    EXPECT_EQ(log.writes.back(), "left") << "what is left goes out when the buffer goes";
}

TEST(OutputBuffer, AFailedWriteBreaksTheOutputAndNothingIsWrittenTwice) {
    FakeStreams log;
    // Writes count from 0, so "first" goes through and "second" fails. The log also keeps the
    // attempt that failed.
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
    // Checked after the buffer is gone, so a retry on destruction would show as well.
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
        // The four bytes are written to make room and "e" starts the next load, which "fgh" fills.
        // Putting "i" then forces the write of "efgh", the one that fails.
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
