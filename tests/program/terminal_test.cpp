// The built program in a real (pseudo-)terminal, as a player sees it: every prompt is on the
// screen before the program waits, the pause waits for Enter, and the terminal is left as found,
// also when another program has left the terminal non-blocking.

#include <termios.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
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
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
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
        ASSERT_TRUE(
            terminal_.readUntil([&](const std::string& s) { return s == screen_; }, patience))
            << "screen:\n"
            << terminal_.output() << "\nexpected:\n"
            << screen_;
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

// The pause's own line: ended by the echo of the player's Enter when that is echoed onto the
// output after the prompt, and by the program anywhere else.
class TerminalPause : public AtATerminal {
protected:
    const std::string story = storyUpToPause("Bob", "sword", Ending::walkedAway);
};

TEST_F(TerminalPause, AnEnterTypedBeforeThePromptIsFollowedByALineEnd) {
    Player player(false);
    player.sees(namePrompt);
    player.typesAhead({"Bob sword 2", ""});
    EXPECT_EQ(player.terminal().waitForExit(patience), 0);
    // The Enter was echoed before the prompt, so the program ends the prompt's line itself.
    player.sees(story.substr(namePrompt.size()) + pausePrompt + "\n");
}

// A terminal in raw mode, as `stty raw` leaves it, on which the story has read the answers and
// shows the pause, waiting. Raw mode leaves the output untranslated: the screen shows the story's
// bytes as written, with the echo of what is typed among them.
void reachThePauseInRawMode(ChildProcess& terminal, std::string_view answers) {
    ASSERT_TRUE(terminal.readUntil([](const std::string& s) { return s == namePrompt; }, patience))
        << terminal.output();
    terminal.send(answers);
    ASSERT_TRUE(terminal.readUntil(
        [](const std::string& screen) { return screen.ends_with(pausePrompt); }, patience))
        << terminal.output();
    ASSERT_FALSE(terminal.waitForExit(stillWaiting)) << "the pause must wait for Enter";
}

const ChildOptions rawMode{.connection = Connection::terminal, .rawTerminal = true};

TEST_F(TerminalPause, InRawModeACarriageReturnIsEnterAndTheProgramEndsTheLine) {
    ChildProcess terminal(ProgramUnderTest::get().command(), rawMode);
    ASSERT_NO_FATAL_FAILURE(reachThePauseInRawMode(terminal, "Bob sword 2\r"));

    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(patience), 0) << "a carriage return must end the pause";
    const std::string screen = terminal.output();
    const std::string afterPrompt = screen.substr(screen.rfind(pausePrompt) + pausePrompt.size());
    // The echo of a carriage return does not end a line; the program's line break does.
    EXPECT_TRUE(afterPrompt.ends_with('\n')) << screen;
    EXPECT_EQ(std::count(afterPrompt.begin(), afterPrompt.end(), '\n'), 1) << screen;
}

// A telnet-like client sends Enter as CR LF: the line feed after the answer's carriage return is
// no Enter of its own.
TEST_F(TerminalPause, InRawModeACarriageReturnAndALineFeedAreOneEnter) {
    ChildProcess terminal(ProgramUnderTest::get().command(), rawMode);
    ASSERT_NO_FATAL_FAILURE(reachThePauseInRawMode(terminal, "Bob sword 2\r\n"));

    terminal.send("\r\n");
    EXPECT_EQ(terminal.waitForExit(patience), 0);
}

// Enter as CR LF over a slow line (a serial line, a relay): each byte arrives on its own, and
// the program has read the one before it. The line feed of the last answer's Enter comes after
// its carriage return was read, and is still no Enter of its own: the pause waits.
TEST_F(TerminalPause, InRawModeACarriageReturnAndALineFeedSentAByteAtATimeAreOneEnter) {
    ChildProcess terminal(ProgramUnderTest::get().command(), rawMode);
    ASSERT_TRUE(terminal.readUntil([](const std::string& s) { return s == namePrompt; }, patience))
        << terminal.output();
    const std::string typed = "Ann\r\naxe\r\n1\r\n1\r\n1\r\n";
    const std::size_t before = terminal.bytesRead();
    for (std::size_t sent = 0; sent < typed.size(); ++sent) {
        terminal.send(typed.substr(sent, 1));
        ASSERT_TRUE(terminal.waitUntilRead(before + sent + 1, patience))
            << "the program must read byte " << sent << "; it shows:\n"
            << terminal.output();
    }
    // The screen shows the prompt, then the echo of that line feed (as ^J).
    ASSERT_TRUE(terminal.readUntil(
        [](const std::string& screen) { return screen.ends_with(pausePrompt + "^J"); }, patience))
        << terminal.output();
    EXPECT_FALSE(terminal.waitForExit(stillWaiting)) << "the pause must wait for Enter";

    terminal.send("\r\n");
    EXPECT_EQ(terminal.waitForExit(patience), 0);
}

TEST_F(TerminalPause, WithTheOutputElsewhereTheProgramEndsTheLineItself) {
    ChildProcess hero(ProgramUnderTest::get().command(),
                      {.connection = Connection::terminal, .outputToPipe = true});
    ASSERT_TRUE(hero.readUntil([](const std::string& s) { return s == namePrompt; }, patience))
        << hero.output();
    hero.send("Bob sword 2\n");
    ASSERT_TRUE(
        hero.readUntil([&](const std::string& s) { return s == story + pausePrompt; }, patience))
        << hero.output();
    ASSERT_FALSE(hero.waitForExit(stillWaiting)) << "the pause must wait for Enter";

    // The terminal echoes this Enter on its own screen, not into the output.
    hero.send("\n");
    EXPECT_EQ(hero.waitForExit(patience), 0);
    EXPECT_EQ(hero.output(), story + pausePrompt + "\n");
}

struct DevTty {
    bool input = false;
    bool output = false;
};

// Standard input or output opened as /dev/tty: the terminal by its other name is the same
// terminal, so the echo of the player's Enter ends the pause's line there too.
class DevTtyTerminal : public AtATerminal, public ::testing::WithParamInterface<Row<DevTty>> {};

TEST_P(DevTtyTerminal, TheEchoOfEnterEndsThePromptsLineAsAtTheTerminalItself) {
    const DevTty& c = GetParam().fields;
    Player player({.connection = Connection::terminal,
                   .inputThroughDevTty = c.input,
                   .outputThroughDevTty = c.output});
    player.sees(namePrompt);
    player.types("Bob sword 2");
    player.sees(storyUpToPause("Bob", "sword", Ending::walkedAway).substr(namePrompt.size()) +
                pausePrompt);
    EXPECT_FALSE(player.terminal().waitForExit(stillWaiting)) << "the pause must wait for Enter";

    player.types("");
    EXPECT_EQ(player.terminal().waitForExit(patience), 0);
    // The echo of Enter ends the pause's line; the program adds no second line break.
    player.sees("");
}

INSTANTIATE_TEST_SUITE_P(Streams, DevTtyTerminal,
                         ::testing::Values(Row<DevTty>{"input", {.input = true}},
                                           Row<DevTty>{"output", {.output = true}}),
                         ByLabel{});

INSTANTIATE_TEST_SUITE_P(Input, Terminal, ::testing::Values(false, true),
                         [](const auto& run) { return run.param ? "nonblocking" : "blocking"; });

}  // namespace
}  // namespace hero::testing
