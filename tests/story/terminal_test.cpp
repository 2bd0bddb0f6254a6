// The built program in a real (pseudo-)terminal, as a player sees it: every prompt is on the
// screen before the program waits, the pause waits for Enter, and the terminal is left as found.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>

namespace hero::testing {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

class Terminal {
public:
    Terminal() {
        pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            ::signal(SIGPIPE, SIG_DFL);
            ::execl(HERO_PROGRAM, HERO_PROGRAM, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Terminal() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool started() const { return pid_ > 0 && master_ >= 0; }

    termios settings() const {
        termios now{};
        ::tcgetattr(master_, &now);
        return now;
    }

    // Types as the player would; the terminal echoes it to the screen.
    void type(std::string_view keys) const {
        ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads the screen until it ends with `tail`; the terminal shows each line break as CRLF.
    bool readUntilEndsWith(std::string_view tail, milliseconds timeout = milliseconds(10000)) {
        const auto deadline = Clock::now() + timeout;
        while (!std::string_view(screen_).ends_with(tail)) {
            const auto left =
                std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            pollfd fd{master_, POLLIN, 0};
            if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) <= 0) {
                return false;
            }
            std::array<char, 4096> buffer{};
            const ssize_t got = ::read(master_, buffer.data(), buffer.size());
            if (got <= 0) {
                return false;
            }
            screen_.append(buffer.data(), static_cast<std::size_t>(got));
        }
        return true;
    }

    // The exit status once the program has ended by itself within `timeout`, or -1.
    int waitForExit(milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                return -1;
            }
            ::usleep(5000);
        }
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    const std::string& screen() const { return screen_; }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string screen_;
};

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(Terminal, PromptsShowBeforeEachWaitAndThePauseWaitsForEnter) {
    Terminal terminal;
    ASSERT_TRUE(terminal.started());
    const termios before = terminal.settings();

    ASSERT_TRUE(terminal.readUntilEndsWith("Enter your hero's name:\r\n")) << terminal.screen();
    terminal.type("Ann\n");
    ASSERT_TRUE(terminal.readUntilEndsWith("Ann\r\nEnter you weapon of choice:\r\n"));
    terminal.type("axe\n");
    ASSERT_TRUE(
        terminal.readUntilEndsWith("axe\r\n\r\nThe brave and fearless Ann was walking"
                                   " oneday in an open field. \r\nAs Ann"
                                   " walked over the horizion, he noticed trouble afoot."
                                   " \r\nThe presence of danger could be felt around"
                                   " Ann's ankles. \r\nWhat should Ann do now."
                                   " \r\nPress 1 to Examine or 2 to Ignore\r\n"))
        << terminal.screen();
    terminal.type("1\n");
    ASSERT_TRUE(terminal.readUntilEndsWith("action. Press 1 to Attack or 2 to Ignore."));
    terminal.type("1\n");
    ASSERT_TRUE(terminal.readUntilEndsWith("Press 1 to attack the goblin or 2 to save the girl."));
    terminal.type("1\n");
    ASSERT_TRUE(terminal.readUntilEndsWith(
        "1\r\n\r\nIgnoring the girl and fending for your own life, you attack the goblin."
        "\r\nThe battle took long enough for the rock to impale the girl into the ground."
        "\r\nAlthough you win the fight, you feel bad about the death of the girl."
        "\r\nGathering yourself you press on to the next fight.Press Enter to continue . . . "))
        << terminal.screen();

    EXPECT_EQ(terminal.waitForExit(milliseconds(300)), -1) << "the pause must wait for Enter";
    EXPECT_TRUE(sameSettings(terminal.settings(), before)) << "settings changed while pausing";

    terminal.type("\n");
    EXPECT_EQ(terminal.waitForExit(milliseconds(10000)), 0);
    // The echo of Enter ends the pause's line; the program adds no second line break.
    EXPECT_FALSE(terminal.readUntilEndsWith("continue . . . \r\n\r\n", milliseconds(200)));
    EXPECT_TRUE(sameSettings(terminal.settings(), before)) << "settings not left as found";
}

}  // namespace
}  // namespace hero::testing
