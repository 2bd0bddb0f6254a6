// Windows: the standard streams are the C runtime's descriptors 0 and 1 in text mode, so a line
// break goes out as CRLF and CRLF comes in as a line break. The pause is the command
// interpreter's own PAUSE command, which reads and echoes for itself; how much input is ahead
// is not known, so long words grow as they are read.

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform.hpp"

namespace hero::platform {
namespace {

// The C runtime counts bytes in unsigned ints.
constexpr std::size_t largestTransfer = INT_MAX;

ReadResult readInput(std::span<char> into) {
    const int got =
        ::_read(0, into.data(), static_cast<unsigned>(std::min(into.size(), largestTransfer)));
    if (got < 0) {
        return {.failure = {errno, std::generic_category()}};
    }
    return {.size = static_cast<std::size_t>(got)};
}

std::error_code writeOutput(std::span<const char> bytes) {
    while (!bytes.empty()) {
        const int written = ::_write(
            1, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), largestTransfer)));
        if (written < 0) {
            return {errno, std::generic_category()};
        }
        if (written == 0) {
            return std::make_error_code(std::errc::io_error);  // took nothing, said nothing
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

void runPauseCommand() {
    // The interpreter writes to the same console and reads its own handle. Whatever C stdio
    // still holds goes first, or its text could overtake the story's when the output is a pipe.
    static_cast<void>(std::fflush(nullptr));
    // The result is of no interest: a missing interpreter still ends the scene. The command is a
    // fixed text that no input reaches.
    const int ignored = std::system("PAUSE");  // NOLINT(cert-env33-c)
    static_cast<void>(ignored);
}

}  // namespace

Calls standardStreams() {
    return {.readInput = readInput, .writeOutput = writeOutput, .pauseCommand = runPauseCommand};
}

}  // namespace hero::platform
