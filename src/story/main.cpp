#include <cstdio>
#include <cstdlib>
#include <new>

#include "memory.hpp"
#include "standard_console.hpp"
#include "story.hpp"

int main() {
    hero::process::prepareMemory();
    try {
        hero::StandardConsole standard;
        hero::tellStory(standard.console());
    } catch (const std::bad_alloc&) {
        // A word too long to hold, or to copy. What the story wrote so far is on the console
        // (the console flushed it as it went); stop with a plain message, not an abort.
        static_cast<void>(std::fputs("hero: not enough memory to go on\n", stderr));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
