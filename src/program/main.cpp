#include <cstddef>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include "command_line.hpp"
#include "memory.hpp"
#include "platform.hpp"
#include "standard_console.hpp"
#include "story.hpp"

namespace {

using hero::program::Request;

int notEnoughMemory() {
    hero::platform::tellReason("hero: not enough memory to go on\n");
    return EXIT_FAILURE;
}

// With standard error broken as well, the status alone says it.
int couldNotGoOn(const hero::StreamFailure& failure, Request::Action action) {
    const char* what = "hero: could not write: ";
    if (action == Request::Action::play) {
        what = failure.stream == hero::StreamFailure::Stream::input
                   ? "hero: could not read the answers: "
                   : "hero: could not write the story: ";
    }
    hero::platform::tellReason(what + failure.cause.message() + "\n");
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Settings of the whole process, made here, once, before anything is written or answered: a
    // reader gone is then a failed write, never death by SIGPIPE, and whatever the command line
    // asks for, running out of memory is told, never an abort.
    hero::platform::prepareProcess();
    try {
        if (!hero::process::keepMemoryToReportRunningOut()) {
            return notEnoughMemory();
        }

        const Request request = hero::program::readCommandLine(
            {argv, static_cast<std::size_t>(argc)}, hero::platform::conventions());
        if (request.action == Request::Action::usageError) {
            hero::platform::tellReason(request.text);
            return hero::program::usageErrorStatus;
        }
        // The help and the version go out as the story does: waiting for room where the output
        // was left non-blocking, and failing as a story that cannot be written does (a reader
        // gone is a failure told, not death by SIGPIPE).
        hero::StandardConsole standard(hero::platform::standardStreams(),
                                       hero::platform::consoleHost());
        if (request.action == Request::Action::play) {
            hero::tellStory(standard.console());
        } else {
            standard.console().write(request.text);
        }
        // A failed read ended the input, and the story went on to an ending; a failed write
        // ended what it could read or show. Either way status 0 would claim the player had the
        // whole story.
        if (const std::optional<hero::StreamFailure> failure = standard.finish()) {
            return couldNotGoOn(*failure, request.action);
        }
    } catch (const std::bad_alloc&) {
        // No room for the console's buffers, or a word too long to hold, or to copy. What the
        // story wrote so far is on the console (the console flushed it as it went); stop with a
        // plain message, not an abort.
        return notEnoughMemory();
    }
    return EXIT_SUCCESS;
}
