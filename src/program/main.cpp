#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <system_error>

#include "memory.hpp"
#include "standard_console.hpp"
#include "story.hpp"

namespace {

int notEnoughMemory() {
    static_cast<void>(std::fputs("hero: not enough memory to go on\n", stderr));
    return EXIT_FAILURE;
}

// With standard error broken as well, the status alone says it.
int couldNotWrite(const std::error_code& failure) {
    const std::string line = "hero: could not write the story: " + failure.message() + "\n";
    static_cast<void>(std::fputs(line.c_str(), stderr));
    return EXIT_FAILURE;
}

}  // namespace

int main() {
    // Settings of the whole process, made here, once, before the story starts.
    if (!hero::process::keepMemoryToReportRunningOut()) {
        return notEnoughMemory();
    }
    hero::prepareProcessForStandardStreams();

    try {
        hero::StandardConsole standard;
        hero::tellStory(standard.console());
        // The story plays to its end whatever becomes of its output; only then is a failed
        // write told, so that status 0 means the whole story reached the output.
        if (const std::error_code failure = standard.finish()) {
            return couldNotWrite(failure);
        }
    } catch (const std::bad_alloc&) {
        // No room for the console's buffers, or a word too long to hold, or to copy. What the
        // story wrote so far is on the console (the console flushed it as it went); stop with a
        // plain message, not an abort.
        return notEnoughMemory();
    }
    return EXIT_SUCCESS;
}
