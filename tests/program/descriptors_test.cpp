// The built program over standard streams that another program has left non-blocking: a read
// that finds nothing yet must wait for the input, a write that finds no room must wait for the
// reader, and every byte must arrive exactly once.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "child_process.hpp"
#include "expected_story.hpp"
#include "program_under_test.hpp"

namespace hero::testing {
namespace {

struct DescriptorCase {
    const char* label;
    bool nonblockingInput;
    bool nonblockingOutput;
    milliseconds inputArrivesAfter;  // once the first prompt is shown
    bool slowReader;
    std::string name;
};

void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.label; }

class Nonblocking : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(Nonblocking, TheStoryWaitsForInputAndRoomAndLosesNothing) {
    const DescriptorCase& c = GetParam();
    const ProgramUnderTest& program = ProgramUnderTest::get();
    if (program.isWindows()) {
        GTEST_SKIP() << "O_NONBLOCK is a POSIX descriptor flag";
    }
    ChildProcess hero(program.command(), {.nonblockingInput = c.nonblockingInput,
                                          .nonblockingOutput = c.nonblockingOutput,
                                          .readLimit = c.slowReader ? 4096 : std::size_t{1} << 20,
                                          .restBetweenReads = milliseconds(c.slowReader ? 2 : 0)});
    ASSERT_TRUE(
        hero.readUntil([](const std::string& shown) { return shown == namePrompt; }, patience))
        << hero.output();
    std::this_thread::sleep_for(c.inputArrivesAfter);
    hero.send(c.name + " axe 2\n");
    hero.closeInput();

    EXPECT_EQ(hero.waitForExit(patience), 0);
    EXPECT_TRUE(program.isStoryThenPause(
        hero.output(), storyUpToPause(c.name, "axe", Ending::walkedAway), PauseState::done))
        << "got " << hero.output().size() << " bytes, ending: "
        << hero.output().substr(hero.output().size() -
                                std::min<std::size_t>(200, hero.output().size()));
}

// A name that fills a pipe's buffer when the opening writes it four times.
const std::string longerThanAPipe(30000, 'n');

INSTANTIATE_TEST_SUITE_P(Streams, Nonblocking,
                         ::testing::Values(DescriptorCase{"input_arriving_late", true, false,
                                                          milliseconds(500), false, "Ann"},
                                           DescriptorCase{"output_to_a_slow_reader", false, true,
                                                          milliseconds(0), true, longerThanAPipe},
                                           DescriptorCase{"both_late_and_slow", true, true,
                                                          milliseconds(500), true,
                                                          longerThanAPipe}),
                         [](const auto& run) { return std::string(run.param.label); });

// A story waiting on descriptors left non-blocking sleeps while it waits, for its player or for
// room in a pipe nobody is reading: it takes next to no processor time, however long the wait.
struct WaitCase {
    const char* label;
    bool forRoom;  // else for input
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.label; }

class NonblockingWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(NonblockingWait, TakesNoProcessorTime) {
    const ProgramUnderTest& program = ProgramUnderTest::get();
    if (program.isWindows()) {
        GTEST_SKIP() << "O_NONBLOCK is a POSIX descriptor flag";
    }
    const bool forRoom = GetParam().forRoom;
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
        ASSERT_TRUE(
            hero.readUntil([](const std::string& shown) { return shown == namePrompt; }, patience))
            << hero.output();
    }
    const milliseconds before = hero.cpuTime();
    ASSERT_TRUE(hero.leaveAlone(milliseconds(1000))) << "the program must still be waiting";
    const milliseconds taken = hero.cpuTime() - before;
    EXPECT_LT(taken, milliseconds(100))
        << "a second of waiting took " << taken.count() << " ms of CPU";
}

INSTANTIATE_TEST_SUITE_P(Streams, NonblockingWait,
                         ::testing::Values(WaitCase{"for_input", false},
                                           WaitCase{"for_room", true}),
                         [](const auto& run) { return std::string(run.param.label); });

}  // namespace
}  // namespace hero::testing
