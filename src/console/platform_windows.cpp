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
    static_cast<void>(std::fflush(nullptr));
    // The result is of no interest: a missing interpreter still ends the scene. The command is a
    // fixed text that no input reaches.
    const int ignored = std::system("PAUSE");  // NOLINT(cert-env33-c)
    static_cast<void>(ignored);
}

}  // namespace hero::platform
