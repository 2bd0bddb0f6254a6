// The built program in a real (pseudo-)terminal, as a player sees it: every prompt is on the
// screen before the program waits, the pause waits for Enter, and the terminal is left as found.

#include <termios.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "child_process.hpp"
#include "program_under_test.hpp"

namespace hero::testing {
namespace {

constexpr milliseconds patience(10000);

termios settingsOf(const ChildProcess& terminal) {
    termios now{};
    ::tcgetattr(terminal.outputDescriptor(), &now);
    return now;
}

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Reads the screen until it ends with `tail`: the player's typing echoed, every line break CRLF.
bool readUntilScreenEndsWith(ChildProcess& terminal, const std::string& tail,
                             milliseconds timeout = patience) {
    return terminal.readUntil([&](const std::string& screen) { return screen.ends_with(tail); },
                              timeout);
}

TEST(Terminal, PromptsShowBeforeEachWaitAndThePauseWaitsForEnter) {
    ChildProcess terminal(ProgramUnderTest::get().command(), Connection::terminal);
    const termios before = settingsOf(terminal);

    ASSERT_TRUE(readUntilScreenEndsWith(terminal, "Enter your hero's name:\r\n"))
        << terminal.output();
    terminal.send("Ann\n");
    ASSERT_TRUE(readUntilScreenEndsWith(terminal, "Ann\r\nEnter you weapon of choice:\r\n"));
    terminal.send("axe\n");
    ASSERT_TRUE(readUntilScreenEndsWith(terminal,
                                        "axe\r\n\r\nThe brave and fearless Ann was walking"
                                        " oneday in an open field. \r\nAs Ann"
                                        " walked over the horizion, he noticed trouble afoot."
                                        " \r\nThe presence of danger could be felt around"
                                        " Ann's ankles. \r\nWhat should Ann do now."
                                        " \r\nPress 1 to Examine or 2 to Ignore\r\n"))
        << terminal.output();
    terminal.send("1\n");
    ASSERT_TRUE(readUntilScreenEndsWith(terminal, "action. Press 1 to Attack or 2 to Ignore."));
    terminal.send("1\n");
    ASSERT_TRUE(
        readUntilScreenEndsWith(terminal, "Press 1 to attack the goblin or 2 to save the girl."));
    terminal.send("1\n");
    ASSERT_TRUE(readUntilScreenEndsWith(
        terminal,
        "1\r\n\r\nIgnoring the girl and fending for your own life, you attack the goblin."
        "\r\nThe battle took long enough for the rock to impale the girl into the ground."
        "\r\nAlthough you win the fight, you feel bad about the death of the girl."
        "\r\nGathering yourself you press on to the next fight.Press Enter to continue . . . "))
        << terminal.output();

    EXPECT_FALSE(terminal.waitForExit(milliseconds(300))) << "the pause must wait for Enter";
    EXPECT_TRUE(sameSettings(settingsOf(terminal), before)) << "settings changed while pausing";

    terminal.send("\n");
    EXPECT_EQ(terminal.waitForExit(patience), 0);
    // The echo of Enter ends the pause's line; the program adds no second line break.
    EXPECT_FALSE(readUntilScreenEndsWith(terminal, "continue . . . \r\n\r\n", milliseconds(200)))
        << terminal.output();
    EXPECT_TRUE(sameSettings(settingsOf(terminal), before)) << "settings not left as found";
}

}  // namespace
}  // namespace hero::testing
