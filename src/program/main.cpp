#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include "command_line.hpp"
#include "memory.hpp"
#include "standard_console.hpp"
#include "story.hpp"

namespace {

int notEnoughMemory() {
    static_cast<void>(std::fputs("hero: not enough memory to go on\n", stderr));
    return EXIT_FAILURE;
}

// With standard error broken as well, the status alone says it.
int couldNotGoOn(const hero::StreamFailure& failure) {
    const char* const what = failure.stream == hero::StreamFailure::Stream::input
                                 ? "hero: could not read the answers: "
                                 : "hero: could not write the story: ";
    const std::string line = what + failure.cause.message() + "\n";
    static_cast<void>(std::fputs(line.c_str(), stderr));
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        if (const std::optional<int> status =
                hero::program::answerCommandLine({argv, static_cast<std::size_t>(argc)})) {
            return *status;
        }
        // Settings of the whole process, made here, once, before the story starts.
        if (!hero::process::keepMemoryToReportRunningOut()) {
            return notEnoughMemory();
        }
        hero::prepareProcessForStandardStreams();

        hero::StandardConsole standard(hero::process::askWithoutTheReserve);
        hero::tellStory(standard.console());
        // A failed read ended the input, and the story went on to an ending; a failed write
        // ended what it could read or show. Either way status 0 would claim the player had the
        // whole story.
        if (const std::optional<hero::StreamFailure> failure = standard.finish()) {
            return couldNotGoOn(*failure);
        }
    } catch (const std::bad_alloc&) {
        // No room for the console's buffers, or a word too long to hold, or to copy. What the
        // story wrote so far is on the console (the console flushed it as it went); stop with a
        // plain message, not an abort.
        return notEnoughMemory();
    }
    return EXIT_SUCCESS;
}
