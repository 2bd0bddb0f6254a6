// Windows: the standard streams are the C runtime's descriptors 0 and 1 in text mode, so a line
// break goes out as CRLF and CRLF comes in as a line break. The pause is the command
// interpreter's own PAUSE command.

#include <io.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform.hpp"

namespace hero::platform {
namespace {

// The C runtime counts bytes in unsigned ints.
constexpr std::size_t largestTransfer = INT_MAX;

}  // namespace

void prepareProcess() {
    // Nothing to ready: the standard streams stay in the console's text mode.
}

std::size_t readInput(std::span<char> into) {
    const int got =
        ::_read(0, into.data(), static_cast<unsigned>(std::min(into.size(), largestTransfer)));
    return got > 0 ? static_cast<std::size_t>(got) : 0;  // an error reads as the end of input
}

std::size_t inputReady() {
    return 0;  // unknown: long words grow as they are read
}

// The interpreter's PAUSE reads and echoes for itself; the console asks nothing of these.
bool inputIsTerminal() { return false; }

bool inputEchoesOnOutput() { return false; }

bool writeOutput(std::span<const char> bytes) {
    while (!bytes.empty()) {
        const int written = ::_write(
            1, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), largestTransfer)));
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool hasPauseCommand() { return true; }

void runPauseCommand() {
    // The interpreter writes to the same console and reads its own handle. Whatever C stdio
    // still holds goes first, or its text could overtake the story's when the output is a pipe.
    static_cast<void>(std::fflush(nullptr));
    // The result is of no interest: a missing interpreter still ends the scene. The command is a
    // fixed text that no input reaches.
    const int ignored = std::system("PAUSE");  // NOLINT(cert-env33-c)
    static_cast<void>(ignored);
}

}  // namespace hero::platform
