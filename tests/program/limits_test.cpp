// The built program under the kernel's process limits. Under any address-space limit it plays the
// story or stops with one line on standard error and status 1, and more memory never stops a
// story that less let play (each allocation failed in turn: memory/allocation_test.cpp). Past
// the file-size limit, its output stops there as on a full disk: the story stops, and the
// program exits with status 1 saying so, not killed by SIGXFSZ. With no descriptor left to wait
// on, a wait fails, and the program says so rather than spin.

#include <fcntl.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "child_process.hpp"
#include "expected_story.hpp"
#include "process_status.hpp"
#include "program_under_test.hpp"
#include "same_text.hpp"
#include "sanitizers.hpp"
#include "table.hpp"

namespace hero::testing {
namespace {

class Limits : public ::testing::Test {
protected:
    void SetUp() override {
        if (program.isWindows() || !program.runsDirectly()) {
            GTEST_SKIP() << "the limits must bind the program itself";
        }
    }

    // The command that runs the program with one limit set (prlimit's option and value).
    [[nodiscard]] std::vector<std::string> limited(const std::string& limit) const {
        std::vector<std::string> command{"prlimit", limit, "--"};
        command.insert(command.end(), program.command().begin(), program.command().end());
        return command;
    }

    const ProgramUnderTest& program = ProgramUnderTest::get();
};

// The most address space the process has had so far, in bytes.
std::size_t peakAddressSpace(pid_t pid) { return statusSize(std::to_string(pid), "VmPeak:"); }

::testing::AssertionResult shows(ChildProcess& hero, const std::string& expected) {
    return hero.readUntilExactly(expected, bigWordPatience);
}

// A word of the given size, of no whitespace.
std::string bigWord(std::size_t size) {
    std::string word(size, 'w');
    return word;
}

// Limits on the address space, measured against the program's own.
class MemoryLimits : public Limits {
protected:
    void SetUp() override {
        Limits::SetUp();
        if (!IsSkipped() && addressSanitizer) {
            GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
        }
    }

    // What the program takes while it waits for the name, and `more`.
    [[nodiscard]] std::size_t startUpPlus(std::size_t more) const {
        ChildProcess probe(program.command());
        EXPECT_TRUE(shows(probe, namePrompt)) << probe.output();
        return peakAddressSpace(probe.pid()) + more;
    }
};
const std::string outOfMemory = "hero: not enough memory to go on\n";

// The address space below which a statically linked program may not start at all: the kernel
// cannot map it whole, and ends it by SIGSEGV (about 2.2 MiB for the x86_64 one; the manual says
// "about 2 MiB"), with room to spare.
constexpr std::size_t staticProgramStarts = std::size_t{3} << 20;

// Whether the program never ran under the limit, having written nothing: the loader could not map
// it or its libraries (status 127), or, static, it had less than it needs to start.
bool neverStarted(const RunResult& run, std::size_t limit) {
    constexpr int killedBySegmentationFault = 128 + SIGSEGV;
    return run.output.empty() &&
           (run.exitCode == 127 || (run.exitCode == killedBySegmentationFault &&
                                    run.errors.empty() && limit < staticProgramStarts));
}

// Under any address-space limit at which the program starts at all, it tells the story or
// stops plainly, never aborting. The limits rise in small steps from where the loader cannot
// load it to past what a short story takes.
TEST_F(MemoryLimits, AtAnyLimitTheStoryIsToldOrStopsPlainly) {
    const std::size_t startUp = startUpPlus(0);
    const std::string story = storyThenPausePrompt("Ann", "axe", Ending::attackGoblin) + "\n";
    constexpr std::size_t step = std::size_t{16} << 10;
    int notStarted = 0;
    int stopped = 0;
    int told = 0;
    for (std::size_t limit = startUp / 2; limit <= startUp + 32 * step; limit += step) {
        const UniqueFd input = fileWith("Ann axe 1 1 1\n");
        const RunResult run = runWithInput(limited("--as=" + std::to_string(limit)), "", patience,
                                           {.input = input.get()});
        const std::string at = "under a limit of " + std::to_string(limit) + " bytes";
        if (neverStarted(run, limit)) {
            ++notStarted;
        } else if (run.exitCode == 0) {
            ++told;
            EXPECT_TRUE(sameText(run.output, story)) << at;
        } else {
            ++stopped;
            EXPECT_EQ(run.exitCode, 1) << at << "\n" << run.errors;
            EXPECT_EQ(run.errors, outOfMemory) << at;
            EXPECT_TRUE(story.starts_with(run.output)) << at;
        }
    }
    EXPECT_GT(notStarted, 0) << "the limits must start below what the loader needs";
    EXPECT_GT(stopped, 0) << "some limits must be too tight for the story";
    EXPECT_GT(told, 0) << "the limits must reach what the story takes";
}

// From where the loader cannot load the program to well past what it takes at start, whatever
// memory there is or is not for it, the program ends with a status and never by a signal, even
// where the reason it stops cannot be told: standard error's reader has gone. (Where the loader
// cannot map the program or its libraries, it says so before the program runs, and exits with
// 127, which the program never does; a reader gone ends it by SIGPIPE: that is the loader's.)
TEST_F(MemoryLimits, UnderAnyLimitTheVersionEndsWithAStatusNeverASignal) {
    constexpr std::size_t kib = std::size_t{1} << 10;
    int ran = 0;
    for (std::size_t limit = 4608 * kib; limit <= 7680 * kib; limit += 16 * kib) {
        SCOPED_TRACE(::testing::Message() << "under a limit of " << limit << " bytes");
        std::vector<std::string> command = limited("--as=" + std::to_string(limit));
        command.emplace_back("--version");
        if (runWithStreams(command, -1, -1, patience, -1) == 127) {
            continue;
        }
        ++ran;
        const UniqueFd output = fileWith("");
        const UniqueFd readerGone = pipeWithNoReader();
        const Exit exit = runWithStreams(command, -1, output.get(), patience, readerGone.get());
        ASSERT_TRUE(exit) << ::testing::PrintToString(exit);
        ASSERT_LT(*exit.status(), 128) << "ended by signal " << *exit.status() - 128;
    }
    EXPECT_GT(ran, 0) << "the limits must reach where the program runs";
}

class MoreMemory : public MemoryLimits, public ::testing::WithParamInterface<bool> {};

// Wherever the story plays under an address-space limit, it plays under every higher one too,
// and where it does not, it stops plainly. Two long words, through a pipe or from a file; the
// limits rise in steps of 4 MiB from what the program takes at start and the two words to past
// three times the input.
TEST_P(MoreMemory, NeverStopsTheStory) {
    const std::string name = bigWord(std::size_t{30} << 20);
    const std::string weapon = bigWord(std::size_t{26} << 20);
    const std::string input = name + "\n" + weapon + " 1 1 1\n";
    const std::string story = storyThenPausePrompt(name, weapon, Ending::attackGoblin) + "\n";
    constexpr std::size_t step = std::size_t{4} << 20;
    const std::size_t start = startUpPlus(0);
    std::optional<std::size_t> firstPlayed;
    for (std::size_t limit = start + name.size() + weapon.size(); limit <= start + 3 * input.size();
         limit += step) {
        const auto command = limited("--as=" + std::to_string(limit));
        RunResult result;
        if (GetParam()) {
            const UniqueFd file = fileWith(input);
            result = runWithInput(command, "", bigWordPatience, {.input = file.get()});
        } else {
            result = runWithInput(command, input, bigWordPatience);
        }
        const std::string at = "under a limit of " + std::to_string(limit >> 20) + " MiB";
        if (result.exitCode == 0) {
            EXPECT_TRUE(result.output == story) << at << ": the story as the input reads";
            firstPlayed = firstPlayed.value_or(limit);
        } else {
            EXPECT_FALSE(firstPlayed)
                << at << ", after it played under " << (firstPlayed.value_or(0) >> 20) << " MiB";
            EXPECT_EQ(result.exitCode, 1) << at;
            EXPECT_EQ(result.errors, outOfMemory) << at;
            EXPECT_TRUE(story.starts_with(result.output)) << at;
        }
    }
    EXPECT_TRUE(firstPlayed) << "the limits must reach what the story takes";
    EXPECT_GT(firstPlayed.value_or(0), start + name.size() + weapon.size())
        << "the first limit must be too tight for the story";
}

INSTANTIATE_TEST_SUITE_P(Limits, MoreMemory, ::testing::Bool(), [](const auto& test) {
    return std::string(test.param ? "from_a_file" : "through_a_pipe");
});

TEST_F(Limits, PastTheFileSizeLimitTheOutputStopsAndTheStoryEndsSayingSo) {
    constexpr std::size_t limit = 1024;
    const std::string whole = storyThenPausePrompt("Ann", "axe", Ending::attackGoblin) + "\n";
    ASSERT_GT(whole.size(), limit);
    const UniqueFd input = fileWith("Ann axe 1 1 1\n");
    const UniqueFd output = fileWith("");
    const UniqueFd errors = fileWith("");

    EXPECT_EQ(runWithStreams(limited("--fsize=" + std::to_string(limit)), input.get(), output.get(),
                             bigWordPatience, errors.get()),
              1)
        << "128 + 25 would be death by SIGXFSZ";
    EXPECT_TRUE(sameText(contentsOf(output), whole.substr(0, limit)));
    EXPECT_EQ(contentsOf(errors), "hero: could not write the story: File too large\n");
}

// Past a file-size limit at any byte of an ending, the story stops there: nothing more is read
// or waited for, the pause included, though the input holds every answer but the pause's Enter
// and stays open. The program exits at once with status 1 and one line, and the file holds the
// story up to the limit.
class FileSizeLimits : public Limits {
protected:
    // Runs each ending with the output's limit at each byte `chosen` picks of its whole output.
    void stopsAtOnceAt(const std::function<bool(std::size_t at, std::size_t promptAt)>& chosen) {
        for (const ToAnEnding& play : toEachEnding) {
            const std::string story = storyUpToPause("Ann", "axe", play.ending);
            const std::string shown = storyThenPausePrompt("Ann", "axe", play.ending);
            for (std::size_t limit = 1; limit < shown.size(); ++limit) {
                if (!chosen(limit, story.size())) {
                    continue;
                }
                SCOPED_TRACE(::testing::Message()
                             << "past " << limit << " bytes of " << shown.size() << ", answering "
                             << play.answers);
                const UniqueFd output = fileWith("");
                ChildProcess hero(limited("--fsize=" + std::to_string(limit)),
                                  {.output = output.get()});
                hero.send(play.answers);
                ASSERT_EQ(hero.waitForExit(patience), 1) << "the story must stop at once";
                EXPECT_TRUE(hero.errors().starts_with("hero: could not write the story: ") &&
                            hero.errors().find('\n') == hero.errors().size() - 1)
                    << hero.errors();
                ASSERT_TRUE(sameText(contentsOf(output), shown.substr(0, limit)));
            }
        }
    }
};

// Every byte of the pause's line break and prompt, and bytes spread through the story.
TEST_F(FileSizeLimits, AtThePausesBytesTheStoryStopsAtOnceSayingSo) {
    stopsAtOnceAt(
        [](std::size_t at, std::size_t promptAt) { return at >= promptAt || at % 97 == 0; });
}

TEST_F(FileSizeLimits, AtEveryByteTheStoryStopsAtOnceSayingSo) {
    stopsAtOnceAt([](std::size_t /*at*/, std::size_t /*promptAt*/) { return true; });
}

// The read fails first (the input is a directory), then a write (past the file-size limit): one
// line, for the read.
TEST_F(Limits, WhenAReadAndThenAWriteFailTheReadIsTold) {
    const std::string story = storyThenPausePrompt("", "", Ending::walkedAway) + "\n";
    // Past both prompts, and room for the line on standard error, which the limit binds too.
    const std::size_t limit = prompts.size() + 8;
    const UniqueFd input(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const UniqueFd output = fileWith("");
    const UniqueFd errors = fileWith("");

    EXPECT_EQ(runWithStreams(limited("--fsize=" + std::to_string(limit)), input.get(), output.get(),
                             patience, errors.get()),
              1);
    EXPECT_TRUE(sameText(contentsOf(output), story.substr(0, limit)));
    EXPECT_EQ(contentsOf(errors), "hero: could not read the answers: Is a directory\n");
}

// A story waiting for input on a non-blocking descriptor waits in poll. With the limit on open
// descriptors lowered to none while it runs, poll fails (EINVAL): the read fails with that
// cause, the story plays on as at the end of its input, and the program exits rather than try
// again and again.
TEST_F(Limits, AWaitThatCannotSucceedFailsTheReadInsteadOfSpinning) {
    if (addressSanitizer) {
        GTEST_SKIP() << "LeakSanitizer needs descriptors of its own when the program exits";
    }
    ChildProcess hero(program.command(), {.nonblockingInput = true});
    ASSERT_TRUE(hero.readUntilExactly(namePrompt, patience));
    const rlimit none{0, 0};
    ASSERT_EQ(::prlimit(hero.pid(), RLIMIT_NOFILE, &none, nullptr), 0);
    // The name's first letters: the program reads them, then waits for the rest of the word.
    hero.send("Ann");

    EXPECT_EQ(hero.waitForExit(patience), 1) << "the program must stop waiting";
    EXPECT_TRUE(
        sameText(hero.output(), storyThenPausePrompt("Ann", "", Ending::walkedAway) + "\n"));
    EXPECT_EQ(hero.errors(), "hero: could not read the answers: Invalid argument\n");
}

}  // namespace
}  // namespace hero::testing
