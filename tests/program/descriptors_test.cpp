// The built program over standard streams that another program has left non-blocking: a read
// that finds nothing yet must wait for the input, a write that finds no room must wait for the
// reader, and every byte must arrive exactly once.

#include <gtest/gtest.h>

#include <string>

#include "child_process.hpp"
#include "expected_story.hpp"
#include "program_under_test.hpp"
#include "table.hpp"

namespace hero::testing {
namespace {

struct Descriptors {
    bool nonblockingInput = false;
    bool nonblockingOutput = false;
    bool inputArrivesLate = false;  // once the program has waited for it a while
    bool slowReader = false;
    std::string name;
};

class Nonblocking : public ::testing::TestWithParam<Row<Descriptors>> {};

TEST_P(Nonblocking, TheStoryWaitsForInputAndRoomAndLosesNothing) {
    const Descriptors& c = GetParam().fields;
    const ProgramUnderTest& program = ProgramUnderTest::get();
    if (program.isWindows()) {
        GTEST_SKIP() << "O_NONBLOCK is a POSIX descriptor flag";
    }
    ChildProcess hero(program.command(), {.nonblockingInput = c.nonblockingInput,
                                          .nonblockingOutput = c.nonblockingOutput,
                                          .readLimit = c.slowReader ? 4096 : std::size_t{1} << 20,
                                          .restBetweenReads = milliseconds(c.slowReader ? 2 : 0)});
    ASSERT_TRUE(hero.readUntilExactly(namePrompt, patience));
    if (c.inputArrivesLate) {
        ASSERT_TRUE(hero.leaveAlone(stillWaiting)) << "the program must wait for its input";
    }
    hero.send(c.name + " axe 2\n");
    hero.closeInput();

    EXPECT_EQ(hero.waitForExit(patience), 0);
    EXPECT_TRUE(program.isStoryThenPause(
        hero.output(), storyUpToPause(c.name, "axe", Ending::walkedAway), PauseState::done));
}

// A name that fills a pipe's buffer when the opening writes it four times.
const std::string longerThanAPipe(30000, 'n');

INSTANTIATE_TEST_SUITE_P(
    Streams, Nonblocking,
    ::testing::Values(
        Row<Descriptors>{"input_arriving_late",
                         {.nonblockingInput = true, .inputArrivesLate = true, .name = "Ann"}},
        Row<Descriptors>{"output_to_a_slow_reader",
                         {.nonblockingOutput = true, .slowReader = true, .name = longerThanAPipe}},
        Row<Descriptors>{"both_late_and_slow",
                         {.nonblockingInput = true,
                          .nonblockingOutput = true,
                          .inputArrivesLate = true,
                          .slowReader = true,
                          .name = longerThanAPipe}}),
    ByLabel{});

// A story waiting on descriptors left non-blocking sleeps while it waits, for its player or for
// room in a pipe nobody is reading: it takes next to no processor time, however long the wait.
struct Wait {
    bool forRoom;  // else for input
};

class NonblockingWait : public ::testing::TestWithParam<Row<Wait>> {};

TEST_P(NonblockingWait, TakesNoProcessorTime) {
    const ProgramUnderTest& program = ProgramUnderTest::get();
    if (program.isWindows()) {
        GTEST_SKIP() << "O_NONBLOCK is a POSIX descriptor flag";
    }
    const bool forRoom = GetParam().fields.forRoom;
    // Four times this name, in the opening, is more than any pipe holds.
    const UniqueFd input = fileWith(std::string(std::size_t{4} << 20, 'n') + " axe 2\n");
    ChildProcess hero(
        program.command(),
        {.nonblockingInput = true, .nonblockingOutput = true, .input = forRoom ? input.get() : -1});
    if (forRoom) {
        // Full to within a page: a write larger than the room left goes in part, then waits.
        constexpr std::size_t page = 4096;
        const auto pipeFull = [&] {
            return hero.unreadOutput() + page >= hero.outputPipeCapacity();
        };
        for (int looked = 0; !pipeFull() && looked < 100; ++looked) {
            ASSERT_TRUE(hero.leaveAlone(patience / 100)) << "the program must wait for room";
        }
        ASSERT_TRUE(pipeFull()) << "the program must fill the pipe";
    } else {
        ASSERT_TRUE(hero.readUntilExactly(namePrompt, patience));
    }
    // A tenth of the time watched, which a program that slept through it never takes, whatever
    // slows it; watched for longer where something does, so that the clock's ticks still count.
    const milliseconds watched(static_cast<milliseconds::rep>(1000 * timeScale()));
    const milliseconds before = hero.cpuTime();
    ASSERT_TRUE(hero.leaveAlone(watched)) << "the program must still be waiting";
    const milliseconds taken = hero.cpuTime() - before;
    EXPECT_LT(taken * 10, watched)
        << watched.count() << " ms of waiting took " << taken.count() << " ms of CPU";
}

INSTANTIATE_TEST_SUITE_P(Streams, NonblockingWait,
                         ::testing::Values(Row<Wait>{"for_input", {.forRoom = false}},
                                           Row<Wait>{"for_room", {.forRoom = true}}),
                         ByLabel{});

}  // namespace
}  // namespace hero::testing
