// The built program's command line: --help and --version are answered and exit 0, anything else
// is a usage error with status 2, and neither starts the story (which no argument at all does).

#include <fcntl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "expected_story.hpp"
#include "program_under_test.hpp"
#include "table.hpp"

namespace hero::testing {
namespace {

const std::string usageLine = "Usage: hero [--help | --version]\n";
const std::string version = "hero " HERO_VERSION "\n";
const std::string tryHelp = "Try 'hero --help' for more information.\n";

struct Invocation {
    std::vector<std::string> arguments;
    int status;
    std::string shown;  // what standard output starts with
    std::string told;   // all of standard error
};

class CommandLine : public ::testing::TestWithParam<Row<Invocation>> {};

TEST_P(CommandLine, IsAnsweredWithoutTheStory) {
    const Invocation& c = GetParam().fields;
    const ProgramUnderTest& program = ProgramUnderTest::get();
    std::vector<std::string> command = program.command();
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());

    const RunResult run = runWithInput(command, "Ann axe 1 1 1\n\n", patience);
    EXPECT_EQ(run.exitCode, c.status);
    const std::string shown = program.asWritten(run.output);
    EXPECT_TRUE(shown.starts_with(c.shown)) << shown;
    EXPECT_EQ(shown.find(namePrompt), std::string::npos) << "no story";
    EXPECT_EQ(program.asWritten(run.errors), c.told);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        Row<Invocation>{"version", {{"--version"}, 0, version, ""}},
        Row<Invocation>{"version_short", {{"-V"}, 0, version, ""}},
        Row<Invocation>{"help", {{"--help"}, 0, usageLine, ""}},
        Row<Invocation>{"help_short", {{"-h"}, 0, usageLine, ""}},
        Row<Invocation>{"unknown_option",
                        {{"--x"}, 2, "", "hero: unknown option '--x'\n" + tryHelp}},
        Row<Invocation>{"unknown_short_option",
                        {{"-v"}, 2, "", "hero: unknown option '-v'\n" + tryHelp}},
        Row<Invocation>{"argument",
                        {{"Ann"}, 2, "", "hero: unexpected argument 'Ann'\n" + tryHelp}},
        Row<Invocation>{"two_options",
                        {{"--help", "--version"}, 2, "", "hero: too many arguments\n" + tryHelp}}),
    ByLabel{});

// The help says what the program is, how to play, and where the manual is, and ends its last
// line.
TEST(CommandLineHelp, TellsHowToPlayAndWhereTheManualIs) {
    const ProgramUnderTest& program = ProgramUnderTest::get();
    std::vector<std::string> command = program.command();
    command.emplace_back("--help");
    const std::string shown = program.asWritten(runWithInput(command, "", patience).output);
    for (const char* part : {"interactive story", "typing a number", "--version", "man hero"}) {
        EXPECT_NE(shown.find(part), std::string::npos) << part << " in:\n" << shown;
    }
    EXPECT_TRUE(shown.ends_with(".\n")) << shown;
}

// An answer that cannot be written is a failure, told as a story that cannot be written is.
TEST(CommandLineHelp, ThatCannotBeWrittenExitsOneSayingWhy) {
    const ProgramUnderTest& program = ProgramUnderTest::get();
    std::vector<std::string> command = program.command();
    command.emplace_back("--help");
    const UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    const UniqueFd errors = fileWith("");
    EXPECT_EQ(runWithStreams(command, -1, full.get(), patience, errors.get()), 1);
    const std::string said = program.asWritten(contentsOf(errors));
    EXPECT_TRUE(said.starts_with("hero: could not write: ")) << said;
}

}  // namespace
}  // namespace hero::testing
