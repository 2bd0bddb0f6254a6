// The built program in a real (pseudo-)terminal, as a player sees it: every prompt is on the
// screen before the program waits, the pause waits for Enter, and the terminal is left as found,
// also when another program has left the terminal non-blocking.

#include <termios.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

#include "child_process.hpp"
#include "expected_story.hpp"
#include "program_under_test.hpp"
#include "table.hpp"

namespace hero::testing {
namespace {

termios settingsOf(const ChildProcess& terminal) {
    termios now{};
    ::tcgetattr(terminal.terminalDescriptor(), &now);
    return now;
}

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// Text as a terminal shows it: every line break as CRLF.
std::string onScreen(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return shown;
}

// The player at the terminal: types a line once the screen shows exactly what it should.
class Player {
public:
    explicit Player(bool nonblocking)
        : Player(
              ChildOptions{.connection = Connection::terminal, .nonblockingInput = nonblocking}) {}
    explicit Player(const ChildOptions& options)
        : terminal_(ProgramUnderTest::get().command(), options) {}

    ChildProcess& terminal() { return terminal_; }

    // The story writes `text`; the screen must then show it, and the program wait.
    void sees(std::string_view text) {
        screen_ += onScreen(text);
        ASSERT_TRUE(terminal_.readUntilExactly(screen_, patience)) << "on the screen";
    }

    // Types a line; the terminal echoes it.
    void types(std::string_view line) { typesAhead({line}); }

    // Types the lines at once, as pasted: the terminal echoes them all as they arrive, before
    // the program reads the first.
    void typesAhead(std::initializer_list<std::string_view> lines) {
        std::string typed;
        for (const std::string_view line : lines) {
            typed.append(line).append("\n");
        }
        terminal_.send(typed);
        screen_ += onScreen(typed);
    }

private:
    ChildProcess terminal_;
    std::string screen_;
};

// Tests of the program at a POSIX terminal, which a Windows console is not.
class AtATerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (ProgramUnderTest::get().isWindows()) {
            GTEST_SKIP() << "a Windows console is not a POSIX terminal";
        }
    }
};

// Parameter: whether the terminal is left non-blocking.
class Terminal : public AtATerminal, public ::testing::WithParamInterface<bool> {};

TEST_P(Terminal, PromptsShowBeforeEachWaitAndThePauseWaitsForEnter) {
    Player player(GetParam());
    const termios before = settingsOf(player.terminal());

    player.sees(namePrompt);
    player.types("Ann");
    player.sees(weaponPrompt);
    player.types("axe");
    player.sees(opening("Ann"));
    player.types("1");
    player.sees(village);
    player.types("1");
    player.sees(dilemmaScene("Ann", "axe"));
    player.types("1");
    player.sees(attackGoblin + pausePromptAfter(attackGoblin));

    EXPECT_FALSE(player.terminal().waitForExit(stillWaiting)) << "the pause must wait for Enter";
    EXPECT_TRUE(sameSettings(settingsOf(player.terminal()), before))
        << "settings changed while pausing";

    player.types("");
    EXPECT_EQ(player.terminal().waitForExit(patience), 0);
    // The echo of Enter ends the pause's line; the program adds no second line break.
    player.sees("");
    EXPECT_TRUE(sameSettings(settingsOf(player.terminal()), before))
        << "settings not left as found";
}

TEST_P(Terminal, AFailedAnswerStillLeavesThePauseWaitingForEnter) {
    Player player(GetParam());
    player.sees(namePrompt);
    player.types("Zed club x");
    player.sees(weaponPrompt + opening("Zed") + walkAway + villagersLost + pausePrompt);

    EXPECT_FALSE(player.terminal().waitForExit(stillWaiting)) << "the pause must wait for Enter";
    player.types("");
    EXPECT_EQ(player.terminal().waitForExit(patience), 0);
}

// How the player ends the pause at a terminal, and what shows after its prompt: the echo of the
// player's Enter ends the prompt's line where it is echoed onto the output after the prompt, and
// the program ends it anywhere else. Raw mode, as `stty raw` leaves it, sends Enter as a carriage
// return, or CR LF from a telnet-like client, and shows the program's output untranslated and
// the echo of a control byte as ^M or ^J.
struct EnterAtThePause {
    ChildOptions options;
    std::string answers;      // sent once the name's prompt shows; may end the pause too
    bool byteByByte = false;  // each byte of those sent once the program has read the one before
    std::string noEnter{};    // sent once the pause shows: it must leave the pause waiting
    std::string enter{};      // then sent at once, to end the pause
    std::string afterPrompt;  // what the screen (or output) shows after the prompt at the end
};

class TerminalPause : public AtATerminal,
                      public ::testing::WithParamInterface<Row<EnterAtThePause>> {};

TEST_P(TerminalPause, EndsAtEnterAndItsLineIsEndedOnce) {
    const EnterAtThePause& c = GetParam().fields;
    if (c.byteByByte && ProgramUnderTest::get().underValgrind()) {
        GTEST_SKIP() << "the bytes the process reads must be the program's own, not valgrind's";
    }
    ChildProcess hero(ProgramUnderTest::get().command(), c.options);
    const auto shows = [&](const std::string& text) {
        return hero.readUntil(
            [&](const std::string& shown) { return shown.find(text) != std::string::npos; },
            patience);
    };
    // Sends the bytes, one at a time where the row says so, each once the one before was read.
    const auto send = [&](const std::string& bytes) {
        if (!c.byteByByte) {
            hero.send(bytes);
            return true;
        }
        const std::size_t before = hero.bytesRead();
        for (std::size_t sent = 0; sent < bytes.size(); ++sent) {
            hero.send(bytes.substr(sent, 1));
            if (!hero.waitUntilRead(before + sent + 1, patience)) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(shows("name:")) << hero.output();
    ASSERT_TRUE(send(c.answers)) << hero.output();
    ASSERT_TRUE(shows(pausePrompt)) << hero.output();
    if (!c.enter.empty()) {
        ASSERT_FALSE(hero.waitForExit(stillWaiting)) << "the pause must wait for Enter";
        ASSERT_TRUE(send(c.noEnter)) << hero.output();
        ASSERT_FALSE(hero.waitForExit(stillWaiting)) << "no Enter yet:\n" << hero.output();
        hero.send(c.enter);
    }
    EXPECT_EQ(hero.waitForExit(patience), 0) << "Enter must end the pause";
    const std::string shown = hero.output();
    EXPECT_EQ(shown.substr(shown.rfind(pausePrompt) + pausePrompt.size()), c.afterPrompt) << shown;
}

const ChildOptions cooked{.connection = Connection::terminal};
const ChildOptions raw{.connection = Connection::terminal, .rawTerminal = true};

INSTANTIATE_TEST_SUITE_P(
    Enter, TerminalPause,
    ::testing::Values(
        // Echoed before the prompt, the Enter leaves the prompt's line for the program to end.
        Row<EnterAtThePause>{
            "typed_ahead_before_the_prompt",
            {.options = cooked, .answers = "Bob sword 2\n\n", .afterPrompt = "\r\n"}},
        Row<EnterAtThePause>{
            "after_the_prompt",
            {.options = cooked, .answers = "Bob sword 2\n", .enter = "\n", .afterPrompt = "\r\n"}},
        // The echo of a carriage return does not end a line; the program's line break does.
        Row<EnterAtThePause>{
            "raw_carriage_return",
            {.options = raw, .answers = "Bob sword 2\r", .enter = "\r", .afterPrompt = "^M\n"}},
        // The line feed after the answer's carriage return is no Enter of its own, nor is the one
        // after the pause's.
        Row<EnterAtThePause>{"raw_carriage_return_and_line_feed",
                             {.options = raw,
                              .answers = "Bob sword 2\r\n",
                              .enter = "\r\n",
                              .afterPrompt = "^M^J\n"}},
        // Over a slow line (a serial line, a relay) each byte comes on its own: the line feed of
        // the last answer's CR LF comes after its carriage return was read.
        Row<EnterAtThePause>{"raw_carriage_return_and_line_feed_a_byte_at_a_time",
                             {.options = raw,
                              .answers = "Ann\r\naxe\r\n1\r\n1\r\n1\r",
                              .byteByByte = true,
                              .noEnter = "\n",
                              .enter = "\r\n",
                              .afterPrompt = "^J^M^J\n"}},
        // The terminal echoes the Enter on its own screen, not into the output.
        Row<EnterAtThePause>{"output_elsewhere",
                             {.options = {.connection = Connection::terminal, .outputToPipe = true},
                              .answers = "Bob sword 2\n",
                              .enter = "\n",
                              .afterPrompt = "\n"}},
        // The terminal by its other name is the same terminal: the echo ends the line there too.
        Row<EnterAtThePause>{
            "input_through_dev_tty",
            {.options = {.connection = Connection::terminal, .inputThroughDevTty = true},
             .answers = "Bob sword 2\n",
             .enter = "\n",
             .afterPrompt = "\r\n"}},
        // The echo lands on the controlling terminal, which is not the output: another terminal.
        Row<EnterAtThePause>{"input_through_dev_tty_output_another_terminal",
                             {.options = {.connection = Connection::terminal,
                                          .outputToOtherTerminal = true,
                                          .inputThroughDevTty = true},
                              .answers = "Bob sword 2\n",
                              .enter = "\n",
                              .afterPrompt = "\r\n"}},
        Row<EnterAtThePause>{
            "output_through_dev_tty",
            {.options = {.connection = Connection::terminal, .outputThroughDevTty = true},
             .answers = "Bob sword 2\n",
             .enter = "\n",
             .afterPrompt = "\r\n"}}),
    ByLabel{});

INSTANTIATE_TEST_SUITE_P(Input, Terminal, ::testing::Values(false, true),
                         [](const auto& run) { return run.param ? "nonblocking" : "blocking"; });

}  // namespace
}  // namespace hero::testing
