// The built program with standard streams that are not there or that break: it must neither crash
// nor hang, and it exits with status 0 only when it read its input to the end and the whole
// story reached the output; else with 1, saying why on standard error in one line. A failed
// write stops the story at once, whatever it was about to read; a failed read plays on as the
// end of the input would.

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "child_process.hpp"
#include "expected_story.hpp"
#include "program_under_test.hpp"
#include "same_text.hpp"
#include "table.hpp"

namespace hero::testing {
namespace {

enum class Input { closed, devNull, answers, directory, writeOnly, silentPipe };
enum class Output { closed, devNull, devFull, readerGone, file };

// The descriptor the program gets as its input; none stands for a closed stream. `keptOpen`
// holds what must stay open meanwhile.
UniqueFd open(Input kind, UniqueFd& keptOpen) {
    switch (kind) {
        case Input::devNull:
            return UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        case Input::answers:
            return fileWith("Ann axe 1 1 1\n");
        case Input::directory:
            return UniqueFd(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        case Input::writeOnly:
            return UniqueFd(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        case Input::silentPipe: {
            Pipe pipe = makePipe();
            keptOpen = std::move(pipe.write);
            return std::move(pipe.read);
        }
        case Input::closed:
            break;
    }
    return {};
}

UniqueFd open(Output kind) {
    switch (kind) {
        case Output::devNull:
            return UniqueFd(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        case Output::devFull:
            return UniqueFd(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        case Output::readerGone:
            return pipeWithNoReader();
        case Output::file:
            return fileWith("");
        case Output::closed:
            break;
    }
    return {};
}

struct Streams {
    Input input;
    Output output;
    std::string told{};   // what the line on standard error says, empty for no line
    std::string cause{};  // and why, as the C library says it here
    bool endsAsAtTheEndOfTheInput = false;  // the output (a file) is the story with no input
};

const std::string couldNotWrite = "hero: could not write the story: ";
const std::string couldNotRead = "hero: could not read the answers: ";

// Whether standard error holds the one line expected. The cause is the C library's text, which
// is the Windows C runtime's own for hero.exe, but for a reader gone, which hero.exe tells in the
// same words.
bool toldOnce(const std::string& errors, const Streams& c) {
    if (!ProgramUnderTest::get().isWindows() || c.cause == "Broken pipe") {
        return errors == (c.told.empty() ? "" : c.told + c.cause + "\n");
    }
    return c.told.empty() ? errors.empty()
                          : errors.starts_with(c.told) && errors.ends_with("\n") &&
                                std::count(errors.begin(), errors.end(), '\n') == 1;
}

class BrokenStreams : public ::testing::TestWithParam<Row<Streams>> {};

TEST_P(BrokenStreams, NeitherCrashNorHangAndExitOneSayingWhyWhenAStreamFailed) {
    const Streams& c = GetParam().fields;
    UniqueFd keptOpen;
    const UniqueFd input = open(c.input, keptOpen);
    const UniqueFd output = open(c.output);
    const UniqueFd errors = fileWith("");
    ASSERT_EQ(input.get() < 0, c.input == Input::closed);
    ASSERT_EQ(output.get() < 0, c.output == Output::closed);

    const ProgramUnderTest& program = ProgramUnderTest::get();
    const Exit status =
        runWithStreams(program.command(), input.get(), output.get(), patience, errors.get());
    if (c.input == Input::closed && !program.runsDirectly()) {
        // What runs the program here (Wine, valgrind) opens files of its own, which may take the
        // number of the closed stream.
        EXPECT_TRUE(status == 0 || status == 1);
        return;
    }
    EXPECT_EQ(status, c.told.empty() ? 0 : 1);
    const std::string said = program.asWritten(contentsOf(errors));
    EXPECT_TRUE(toldOnce(said, c)) << said;
    if (c.endsAsAtTheEndOfTheInput) {
        const std::string shown = contentsOf(output);
        EXPECT_TRUE(program.isStoryThenPause(shown, storyUpToPause("", "", Ending::walkedAway),
                                             PauseState::done))
            << "the story as with no input at all";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, BrokenStreams,
    ::testing::Values(
        Row<Streams>{"stdin_dev_null_stdout_dev_null", {Input::devNull, Output::devNull}},
        Row<Streams>{"stdin_answers_stdout_dev_null", {Input::answers, Output::devNull}},
        Row<Streams>{"stdin_answers_stdout_closed",
                     {Input::answers, Output::closed, couldNotWrite, "Bad file descriptor"}},
        Row<Streams>{"stdin_answers_stdout_dev_full",
                     {Input::answers, Output::devFull, couldNotWrite, "No space left on device"}},
        Row<Streams>{"stdin_answers_stdout_reader_gone",
                     {Input::answers, Output::readerGone, couldNotWrite, "Broken pipe"}},
        Row<Streams>{"stdin_dev_null_stdout_reader_gone",
                     {Input::devNull, Output::readerGone, couldNotWrite, "Broken pipe"}},
        // The output fails at the first prompt: the story stops there, and no read waits.
        Row<Streams>{
            "stdin_waiting_stdout_dev_full",
            {Input::silentPipe, Output::devFull, couldNotWrite, "No space left on device"}},
        Row<Streams>{"stdin_waiting_stdout_reader_gone",
                     {Input::silentPipe, Output::readerGone, couldNotWrite, "Broken pipe"}},
        Row<Streams>{"stdin_closed_stdout_closed",
                     {Input::closed, Output::closed, couldNotWrite, "Bad file descriptor"}},
        Row<Streams>{"stdin_closed_stdout_reader_gone",
                     {Input::closed, Output::readerGone, couldNotWrite, "Broken pipe"}},
        // Reading fails: the story plays on as at the end of its input, then says why.
        Row<Streams>{"stdin_closed_stdout_file",
                     {Input::closed, Output::file, couldNotRead, "Bad file descriptor", true}},
        Row<Streams>{"stdin_directory_stdout_file",
                     {Input::directory, Output::file, couldNotRead, "Is a directory", true}},
        Row<Streams>{"stdin_write_only_stdout_file",
                     {Input::writeOnly, Output::file, couldNotRead, "Bad file descriptor", true}},
        // Both would fail, but the first prompt's write comes before any read.
        Row<Streams>{
            "stdin_directory_stdout_dev_full",
            {Input::directory, Output::devFull, couldNotWrite, "No space left on device"}}),
    ByLabel{});

// A socket reset by its peer in the middle of a word: the word read so far is the name, the
// rest plays as at the end of the input, and the reset is told. The program's input is one end
// of a socket pair; the other end is closed with bytes unread in it, which resets the
// connection, once the name's first letters are on their way.
TEST(ResetSocket, EndsTheWordReadSoFarAndIsToldAsAFailedRead) {
    const ProgramUnderTest& program = ProgramUnderTest::get();
    if (program.isWindows()) {
        GTEST_SKIP() << "a POSIX socket pair";
    }
    std::array<int, 2> ends{};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()), 0);
    UniqueFd peer(ends[0]);
    const UniqueFd input(ends[1]);
    const std::string typed = "Ann";
    ASSERT_EQ(::write(input.get(), "?", 1), 1) << "a byte the peer never reads";
    ASSERT_EQ(::write(peer.get(), typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    peer = UniqueFd();
    const UniqueFd output = fileWith("");
    const UniqueFd errors = fileWith("");

    EXPECT_EQ(runWithStreams(program.command(), input.get(), output.get(), patience, errors.get()),
              1);
    EXPECT_EQ(contentsOf(errors), couldNotRead + "Connection reset by peer\n");
    EXPECT_TRUE(
        sameText(contentsOf(output), storyThenPausePrompt("Ann", "", Ending::walkedAway) + "\n"));
}

}  // namespace
}  // namespace hero::testing
