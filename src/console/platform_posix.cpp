// POSIX has no PAUSE command, so the pause is carried out here without starting a shell.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>

#include "console/platform.hpp"

namespace hero::platform {
namespace {

// Writes as much of the text as the descriptor takes; errors are ignored like the pause's own.
void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Reads the descriptor until a line break, the end of input or an error; returns whether a line
// break ended the wait. A terminal hands over one line per read; anything read past the line
// break is dropped, as the program ends after the pause.
bool waitForLineBreak(int fd) {
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        if (std::find(buffer.begin(), buffer.begin() + got, '\n') != buffer.begin() + got) {
            return true;
        }
    }
}

}  // namespace

void prepareProcess() {
    // A reader that went away must not kill the story with SIGPIPE: the write fails instead, the
    // story runs on to its end and the program exits with status 0.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
}

void pause() {
    static_cast<void>(std::fflush(nullptr));
    writeAll(STDOUT_FILENO, "Press Enter to continue . . . ");
    // The process's own standard input, not the story's stream: answers typed ahead, or a story
    // stream that has failed, must not end the pause before the player has read the ending.
    const bool gotLineBreak = waitForLineBreak(STDIN_FILENO);
    // A terminal echoes the player's Enter; anywhere else the line is ended here.
    if (!(gotLineBreak && ::isatty(STDIN_FILENO) == 1)) {
        writeAll(STDOUT_FILENO, "\n");
    }
}

}  // namespace hero::platform
