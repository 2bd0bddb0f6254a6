#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "command_line.hpp"
#include "memory.hpp"
#include "platform.hpp"
#include "standard_console.hpp"
#include "story.hpp"

namespace {

using hero::program::Request;

int notEnoughMemory() {
    static_cast<void>(std::fputs("hero: not enough memory to go on\n", stderr));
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
    const std::string line = what + failure.cause.message() + "\n";
    static_cast<void>(std::fputs(line.c_str(), stderr));
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        // Settings of the whole process, made here, once, before anything is answered: whatever
        // the command line asks for, running out of memory is then told, never an abort.
        if (!hero::process::keepMemoryToReportRunningOut()) {
            return notEnoughMemory();
        }
        hero::prepareProcessForStandardStreams();

        // The platform's calls, for what the command line tells of it and then for the console.
        hero::platform::Calls platform = hero::platform::standardStreams();
        const Request request =
            hero::program::readCommandLine({argv, static_cast<std::size_t>(argc)}, platform);
        if (request.action == Request::Action::usageError) {
            static_cast<void>(std::fputs(request.text.c_str(), stderr));
            return hero::program::usageErrorStatus;
        }
        // The help and the version go out as the story does: waiting for room where the output
        // was left non-blocking, and failing as a story that cannot be written does (a reader
        // gone is a failure told, not death by SIGPIPE).
        hero::StandardConsole standard(std::move(platform), {},
                                       hero::process::askWithoutTheReserve);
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
