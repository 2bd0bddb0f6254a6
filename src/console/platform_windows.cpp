// Windows pauses with the command interpreter's own PAUSE command.

#include <cstdio>
#include <cstdlib>

#include "console/platform.hpp"

namespace hero::platform {

void prepareProcess() {
    // Nothing to ready: the standard streams stay in the console's text mode.
}

void pause() {
    // The interpreter writes to the same console; whatever C stdio still holds goes first, or its
    // text could overtake the story's when the output is a pipe.
    std::fflush(nullptr);
    // The result is of no interest: a missing interpreter still ends the scene.
    const int ignored = std::system("PAUSE");
    static_cast<void>(ignored);
}

}  // namespace hero::platform
