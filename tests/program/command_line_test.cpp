// The built program's command line: --help and --version are answered and exit 0, anything else
// is a usage error with status 2, and neither starts the story (which no argument at all does,
// and "--" alone, which ends the options). A usage error quotes the argument so that no byte of
// it acts on a terminal. The help waits for room as the story does, and fails as it does.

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

bool onWindows() { return ProgramUnderTest::get().isWindows(); }
std::string usageLine() {
    return onWindows() ? "Usage: hero [-h | --help | /? | -V | --version] [--]\n"
                       : "Usage: hero [-h | --help | -V | --version] [--]\n";
}
const std::string version = "hero " HERO_VERSION "\n";
const std::string tryHelp = "Try 'hero --help' for more information.\n";

struct Invocation {
    std::vector<std::string> arguments;
    int status;
    std::string shown;  // what standard output starts with
    std::string told;   // all of standard error
    // The arguments hold bytes that are no ASCII, which Windows hands a program in its code page
    // rather than as they were given.
    bool beyondAscii = false;
};

class CommandLine : public ::testing::TestWithParam<Row<Invocation>> {};

TEST_P(CommandLine, IsAnsweredWithoutTheStory) {
    const Invocation& c = GetParam().fields;
    const ProgramUnderTest& program = ProgramUnderTest::get();
    if (c.beyondAscii && program.isWindows()) {
        GTEST_SKIP() << "Windows gives the program its arguments in its code page";
    }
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
        Row<Invocation>{"help", {{"--help"}, 0, usageLine(), ""}},
        Row<Invocation>{"help_short", {{"-h"}, 0, usageLine(), ""}},
        // As GNU programs take their options: a long one by any beginning of its name, short
        // ones bundled, the first that is answered or wrong deciding, wherever it stands.
        Row<Invocation>{"help_abbreviated", {{"--he"}, 0, usageLine(), ""}},
        Row<Invocation>{"version_abbreviated", {{"--vers"}, 0, version, ""}},
        Row<Invocation>{"help_then_version", {{"--help", "--version"}, 0, usageLine(), ""}},
        Row<Invocation>{"version_then_help", {{"-V", "--help"}, 0, version, ""}},
        Row<Invocation>{"short_options_bundled", {{"-hV"}, 0, usageLine(), ""}},
        Row<Invocation>{"help_after_an_argument", {{"Ann", "--help"}, 0, usageLine(), ""}},
        Row<Invocation>{"help_then_unknown", {{"--help", "--bogus"}, 0, usageLine(), ""}},
        Row<Invocation>{
            "unknown_then_help",
            {{"--bogus", "--help"}, 2, "", "hero: unknown option '--bogus'\n" + tryHelp}},
        Row<Invocation>{
            "help_given_an_argument",
            {{"--help=x"}, 2, "", "hero: option '--help' takes no argument\n" + tryHelp}},
        Row<Invocation>{
            "version_abbreviated_given_an_argument",
            {{"--ver="}, 2, "", "hero: option '--version' takes no argument\n" + tryHelp}},
        Row<Invocation>{"no_name", {{"--=x"}, 2, "", "hero: unknown option '--=x'\n" + tryHelp}},
        Row<Invocation>{
            "options_end_before_help",
            {{"--", "--help"}, 2, "", "hero: unexpected argument '--help'\n" + tryHelp}},
        // How Windows users ask for help; elsewhere a path like any other.
        Row<Invocation>{
            "slash_question_mark",
            onWindows() ? Invocation{{"/?"}, 0, usageLine(), ""}
                        : Invocation{{"/?"}, 2, "", "hero: unexpected argument '/?'\n" + tryHelp}},
        Row<Invocation>{"argument_after_the_options_end",
                        {{"--", "Ann"}, 2, "", "hero: unexpected argument 'Ann'\n" + tryHelp}},
        Row<Invocation>{"terminal_controls_quoted",
                        {{"\x1b]0;PWNED\a\x1b[2J"},
                         2,
                         "",
                         "hero: unexpected argument '\\x1b]0;PWNED\\x07\\x1b[2J'\n" + tryHelp}},
        Row<Invocation>{"line_break_quoted",
                        {{"-\nx"}, 2, "", "hero: unknown option '-\\x0a'\n" + tryHelp}},
        // Every byte beyond ASCII is escaped, whatever it is part of: a letter (U+00EB), a C1
        // control (CSI), the right-to-left override (U+202E), a byte of no character; and so
        // are a quote and a backslash.
        Row<Invocation>{
            "beyond_ascii_quoted",
            // NOLINTNEXTLINE(misc-misleading-bidirectional): the override is what is quoted
            {{"Zo\xc3\xab\xc2\x9b\xe2\x80\xaex\xff'\\"},
             2,
             "",
             "hero: unexpected argument 'Zo\\xc3\\xab\\xc2\\x9b\\xe2\\x80\\xaex\\xff\\'\\\\'\n" +
                 tryHelp,
             true}},
        // An unknown short option is named by its first character, all of it.
        Row<Invocation>{
            "unknown_short_option_beyond_ascii",
            {{"-\xc3\xa9x"}, 2, "", "hero: unknown option '-\\xc3\\xa9'\n" + tryHelp, true}},
        Row<Invocation>{"unknown_option",
                        {{"--x"}, 2, "", "hero: unknown option '--x'\n" + tryHelp}},
        Row<Invocation>{"unknown_short_option",
                        {{"-v"}, 2, "", "hero: unknown option '-v'\n" + tryHelp}},
        Row<Invocation>{"argument",
                        {{"Ann"}, 2, "", "hero: unexpected argument 'Ann'\n" + tryHelp}},
        Row<Invocation>{"unknown_short_option_bundled",
                        {{"-xh"}, 2, "", "hero: unknown option '-x'\n" + tryHelp}},
        Row<Invocation>{"two_arguments",
                        {{"Ann", "axe"}, 2, "", "hero: unexpected argument 'Ann'\n" + tryHelp}},
        Row<Invocation>{"dash_alone", {{"-"}, 2, "", "hero: unexpected argument '-'\n" + tryHelp}}),
    ByLabel{});

// "--" ends the options: alone, the story plays as with no argument at all.
TEST(CommandLineOptionsEnd, AloneIsTheStory) {
    const ProgramUnderTest& program = ProgramUnderTest::get();
    std::vector<std::string> command = program.command();
    command.emplace_back("--");
    const RunResult run = runWithInput(command, "Ann axe 1 1 1\n\n", patience);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(program.isStoryThenPause(
        run.output, storyUpToPause("Ann", "axe", Ending::attackGoblin), PauseState::done));
}

// The help says what the program is, how to play, what ends the pause here (the console's own
// pause takes Enter, Windows' PAUSE any key), its options (on Windows, /? among them), and where
// to read more here (the manual page, wherever the program was had; on Windows, the README
// beside the program), and ends its last line.
TEST(CommandLineHelp, TellsHowToPlayAndWhereToReadMore) {
    const ProgramUnderTest& program = ProgramUnderTest::get();
    std::vector<std::string> command = program.command();
    command.emplace_back("--help");
    const std::string shown = program.asWritten(runWithInput(command, "", patience).output);
    const char* const pause =
        program.isWindows() ? "endings waits for a key." : "endings waits for Enter.";
    const char* const more =
        program.isWindows()
            ? "README.txt, beside hero.exe, tells more."
            : "The manual page tells more: man hero where hero is installed; beside a\n"
              "tarball's hero, man ./hero.6; in the folder a build made, man man/hero.6.";
    const char* const helpOption = program.isWindows() ? "  -h, --help, /?  show this help"
                                                       : "  -h, --help     show this help";
    for (const char* part :
         {"interactive story", "one word each", "typing a number", pause, helpOption, more}) {
        EXPECT_NE(shown.find(part), std::string::npos) << part << " in:\n" << shown;
    }
    const char* const otherPlatform = program.isWindows() ? "man " : "Windows";
    EXPECT_EQ(shown.find(otherPlatform), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with(".\n")) << shown;
}

// Output left non-blocking by another program, and full when the help comes: the help waits for
// room, as the story does, and comes out whole after what filled the pipe.
TEST(CommandLineHelp, WaitsForRoomOnANonblockingOutput) {
    const ProgramUnderTest& program = ProgramUnderTest::get();
    if (program.isWindows()) {
        GTEST_SKIP() << "O_NONBLOCK is a POSIX descriptor flag";
    }
    std::vector<std::string> command = program.command();
    command.emplace_back("--help");
    ChildProcess hero(command, {.nonblockingOutput = true, .outputPipeFull = true});
    ASSERT_TRUE(hero.leaveAlone(stillWaiting)) << "the help must wait for room: " << hero.errors();
    ASSERT_EQ(hero.waitForExit(patience), 0) << hero.errors();
    EXPECT_EQ(hero.errors(), "");
    const std::string shown = hero.output();
    const std::size_t help = shown.find(usageLine());
    ASSERT_NE(help, std::string::npos) << shown.substr(0, 200);
    EXPECT_EQ(shown.find_first_not_of(filledWith), help) << "only what filled the pipe before it";
    EXPECT_TRUE(shown.ends_with(".\n"));
}

// An answer that cannot be written is a failure, told as a story that cannot be written is: on a
// full disk, or to a reader that has gone (not death by SIGPIPE).
TEST(CommandLineHelp, ThatCannotBeWrittenExitsOneSayingWhy) {
    const ProgramUnderTest& program = ProgramUnderTest::get();
    std::vector<std::string> command = program.command();
    command.emplace_back("--help");
    const UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    const UniqueFd errors = fileWith("");
    EXPECT_EQ(runWithStreams(command, -1, full.get(), patience, errors.get()), 1);
    const std::string said = program.asWritten(contentsOf(errors));
    EXPECT_TRUE(said.starts_with("hero: could not write: ")) << said;

    const UniqueFd readerGone = pipeWithNoReader();
    const UniqueFd moreErrors = fileWith("");
    EXPECT_EQ(runWithStreams(command, -1, readerGone.get(), patience, moreErrors.get()), 1);
    EXPECT_EQ(program.asWritten(contentsOf(moreErrors)), "hero: could not write: Broken pipe\n");
}

// Standard error left non-blocking by another program, and full when the reason comes: the
// reason waits for room, as the story does, and comes out whole once the pipe is read, for a
// help that cannot be written and for a usage error alike.
TEST(CommandLineReason, WaitsForRoomOnANonblockingStandardError) {
    const ProgramUnderTest& program = ProgramUnderTest::get();
    if (program.isWindows()) {
        GTEST_SKIP() << "O_NONBLOCK is a POSIX descriptor flag";
    }
    const UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    struct Reason {
        const char* argument;
        int status;
        std::string told;
    };
    for (const Reason& reason :
         {Reason{"--help", 1, "hero: could not write: No space left on device\n"},
          Reason{"--bogus", 2, "hero: unknown option '--bogus'\n" + tryHelp}}) {
        SCOPED_TRACE(reason.argument);
        std::vector<std::string> command = program.command();
        command.emplace_back(reason.argument);
        ChildProcess hero(
            command, {.nonblockingErrors = true, .errorsPipeFull = true, .output = full.get()});
        ASSERT_TRUE(hero.leaveAlone(stillWaiting)) << "the reason must wait for room";
        ASSERT_EQ(hero.waitForExit(patience), reason.status);
        const std::string& told = hero.errors();
        const std::size_t filled = told.find_first_not_of(filledWith);
        ASSERT_NE(filled, std::string::npos) << "no reason after what filled the pipe";
        EXPECT_EQ(told.substr(filled), reason.told);
    }
}

}  // namespace
}  // namespace hero::testing
