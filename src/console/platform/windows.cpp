// Windows: the standard streams are the C runtime's descriptors 0 and 1. The output is in text
// mode, so a line break goes out as CRLF. Input typed at the console is in text mode too, where
// Ctrl-Z ends it as in any Windows program; input from a pipe or file is read byte for byte, a
// Ctrl-Z byte (0x1A) included, and its CRs are blanks to the story's reads. The pause is the
// command interpreter's own PAUSE command, which reads and echoes for itself.

#include <fcntl.h>
#include <io.h>
#include <winerror.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform.hpp"

namespace hero::platform {
namespace {

// The C runtime counts bytes in unsigned ints.
constexpr std::size_t largestTransfer = INT_MAX;

// Why the last read or write failed, in the words a player would recognise: the C runtime says
// "Invalid argument" for a pipe whose reader has gone, where Windows itself tells the cause (in
// one of three ways, Wine's among them).
std::error_code lastFailure() {
    switch (_doserrno) {
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED:
            return std::make_error_code(std::errc::broken_pipe);
        case ERROR_INVALID_HANDLE:
            return std::make_error_code(std::errc::bad_file_descriptor);
        default:
            return {errno, std::generic_category()};
    }
}

// Writes all the bytes to the descriptor.
std::error_code writeAll(int fd, std::span<const char> bytes) {
    while (!bytes.empty()) {
        _doserrno = 0;
        const int written = ::_write(
            fd, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), largestTransfer)));
        if (written < 0) {
            return lastFailure();
        }
        if (written == 0) {
            return std::make_error_code(std::errc::io_error);  // took nothing, said nothing
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

// Standard input and output: what the C runtime reads and writes.
class ConsoleStreams final : public Streams {
public:
    ReadResult readInput(std::span<char> into) override {
        _doserrno = 0;
        const int got =
            ::_read(0, into.data(), static_cast<unsigned>(std::min(into.size(), largestTransfer)));
        if (got < 0) {
            return {.failure = lastFailure()};
        }
        return {.size = static_cast<std::size_t>(got)};
    }

    std::error_code writeOutput(std::span<const char> bytes) noexcept override {
        return writeAll(1, bytes);
    }
};

// The console's host: the pause is the interpreter's PAUSE, which writes to the same console and
// reads its own handle.
class CommandHost final : public Console::Host {
public:
    PauseFacts pauseFacts() override { return {.byCommand = true}; }

    void runPauseCommand() override {
        // The result is of no interest: a missing interpreter still ends the scene. The command
        // is a fixed text that no input reaches.
        const int ignored = std::system("PAUSE");  // NOLINT(cert-env33-c)
        static_cast<void>(ignored);
    }
};

}  // namespace

Streams& standardStreams() {
    static ConsoleStreams streams;
    return streams;
}

Console::Host& consoleHost() {
    static CommandHost host;
    return host;
}

Conventions conventions() {
    return {.helpOption = "/?",
            .pauseEndsAt = "a key",
            .moreHelp = "README.txt, beside hero.exe, tells more."};
}

void prepareProcess() {
    if (::_isatty(0) == 0) {
        static_cast<void>(::_setmode(0, _O_BINARY));
    }
}

void tellReason(std::string_view line) noexcept { static_cast<void>(writeAll(2, line)); }

}  // namespace hero::platform
