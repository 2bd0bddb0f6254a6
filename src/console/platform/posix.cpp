// POSIX: the standard streams are descriptors 0 and 1, of any kind: terminals, pipes, files,
// sockets, blocking or not. There is no PAUSE command: the console pauses by itself, and the
// terminal tells it how Enter comes and whether it is echoed onto the output.

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <string_view>

#include "platform.hpp"
#include "posix/posix_streams.hpp"

namespace hero::platform {
namespace {

using posix::SystemCalls;

// The process's own calls: no state, no memory of their own.
class ProcessCalls final : public SystemCalls {
public:
    ssize_t read(int fd, void* into, std::size_t size) override { return ::read(fd, into, size); }
    ssize_t write(int fd, const void* bytes, std::size_t size) override {
        return ::write(fd, bytes, size);
    }
    int poll(pollfd* fds, nfds_t count, int timeout) override {
        return ::poll(fds, count, timeout);
    }
};

SystemCalls& processCalls() {
    static ProcessCalls calls;
    return calls;
}

// Waits until the descriptor is ready for `events`. A descriptor left non-blocking by another
// program says EAGAIN instead of waiting; the story waits here, however long it takes. Returns
// why it cannot wait: poll failed, or found no such descriptor. Trying the call again then would
// only spin.
std::error_code waitUntilReady(SystemCalls& system, int fd, short events) {
    pollfd ready{fd, events, 0};
    for (;;) {
        if (system.poll(&ready, 1, -1) >= 0) {
            // An error or a hang-up on the descriptor is the next call's to report.
            return (ready.revents & POLLNVAL) != 0
                       ? std::make_error_code(std::errc::bad_file_descriptor)
                       : std::error_code{};
        }
        if (errno != EINTR) {
            return {errno, std::generic_category()};
        }
    }
}

// The call would have had to wait: EAGAIN, or EWOULDBLOCK where that is another number.
bool mustWait() {
#if EWOULDBLOCK != EAGAIN
    if (errno == EWOULDBLOCK) {
        return true;
    }
#endif
    return errno == EAGAIN;
}

ReadResult readSome(SystemCalls& system, std::span<char> into) {
    for (;;) {
        const ssize_t got = system.read(STDIN_FILENO, into.data(), into.size());
        if (got >= 0) {
            return {.size = static_cast<std::size_t>(got)};
        }
        if (mustWait()) {
            if (const std::error_code failure = waitUntilReady(system, STDIN_FILENO, POLLIN)) {
                return {.failure = failure};
            }
        } else if (errno != EINTR) {
            return {.failure = {errno, std::generic_category()}};
        }
    }
}

// Writes all the bytes to the descriptor, waiting for room where it was left non-blocking.
std::error_code writeAll(SystemCalls& system, int fd, std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = system.write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        } else if (written == 0) {
            return std::make_error_code(std::errc::io_error);  // took nothing, said nothing
        } else if (mustWait()) {
            if (const std::error_code failure = waitUntilReady(system, fd, POLLOUT)) {
                return failure;
            }
        } else if (errno != EINTR) {
            return {errno, std::generic_category()};
        }
    }
    return {};
}

// Whether the file is /dev/tty, the name by which a process reaches its controlling terminal.
bool isControllingTerminalsAlias(const struct stat& file) {
    struct stat alias {};
    return S_ISCHR(file.st_mode) && ::stat("/dev/tty", &alias) == 0 &&
           file.st_rdev == alias.st_rdev;
}

// Whether the descriptor is this process's controlling terminal itself: only that terminal
// tells its foreground process group.
bool isControllingTerminal(int fd) { return ::isatty(fd) == 1 && ::tcgetpgrp(fd) != -1; }

// Whether what the player types is echoed onto standard output itself: a terminal that echoes,
// and is the output too.
bool inputEchoesOnOutput() {
    termios settings{};
    if (::tcgetattr(STDIN_FILENO, &settings) != 0 || (settings.c_lflag & ECHO) == 0) {
        return false;
    }
    // The echo lands on the terminal, which is the output only when both are that one device:
    // the same terminal, or the controlling terminal and /dev/tty, its other name.
    struct stat input {};
    struct stat output {};
    if (::fstat(STDIN_FILENO, &input) != 0 || ::fstat(STDOUT_FILENO, &output) != 0 ||
        !S_ISCHR(output.st_mode)) {
        return false;
    }
    return input.st_rdev == output.st_rdev ||
           (isControllingTerminalsAlias(input) && isControllingTerminal(STDOUT_FILENO)) ||
           (isControllingTerminalsAlias(output) && isControllingTerminal(STDIN_FILENO));
}

// What the terminal holds that the program has not read: typed, and echoed, already.
std::size_t typedAhead() {
    int waiting = 0;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): ioctl is the only way to ask
    return ::ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0
               ? static_cast<std::size_t>(waiting)
               : 0;
}

// The console's host: the pause's facts, from the terminal, asked as the pause begins.
class TerminalHost final : public Console::Host {
public:
    PauseFacts pauseFacts() override {
        const bool echoes = inputEchoesOnOutput();
        // A terminal in raw mode sends Enter as a carriage return.
        return {.carriageReturnEndsLine = ::isatty(STDIN_FILENO) == 1,
                .echoesOnOutput = echoes,
                .arrivedBeyondStream = echoes ? typedAhead() : 0};
    }
};

}  // namespace

ReadResult posix::DescriptorStreams::readInput(std::span<char> into) {
    return readSome(system_, into);
}

std::error_code posix::DescriptorStreams::writeOutput(std::span<const char> bytes) noexcept {
    return writeAll(system_, STDOUT_FILENO, bytes);
}

Streams& standardStreams() {
    static posix::DescriptorStreams streams(processCalls());
    return streams;
}

Console::Host& consoleHost() {
    static TerminalHost host;
    return host;
}

Conventions conventions() { return {}; }

void prepareProcess() {
    // A reader that went away, or a file grown to the size limit, must not kill the program: the
    // write fails instead, the story stops there and the program reports the failure.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
}

void tellReason(std::string_view line) noexcept {
    static_cast<void>(writeAll(processCalls(), STDERR_FILENO, line));
}

}  // namespace hero::platform
