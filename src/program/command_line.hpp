#pragma once

#include <span>
#include <string>

#include "platform.hpp"

namespace hero::program {

// What the command line the program was started with asks for.
struct Request {
    enum class Action {
        play,        // the story (no argument, or only "--", which ends the options)
        show,        // `text` on standard output: the help or the version
        usageError,  // `text` on standard error, then status 2
    };
    Action action = Action::play;
    std::string text{};
};

// A usage error, as command-line programs conventionally exit on one.
constexpr int usageErrorStatus = 2;

// Reads the command line as GNU programs read theirs: --help and -h (and the platform's own way,
// "/?" on Windows), --version and -V, a long option by any beginning of its name (--he), short
// ones bundled (-hV), the first of them deciding, wherever it stands; "--" ends the options. Any
// other option, a long option given an argument (--help=x), and any other argument are usage
// errors. The help tells what ends the pause on this platform and where to read more. An
// argument is quoted in a usage error with every byte but printable ASCII written as an escape.
Request readCommandLine(std::span<char* const> arguments, const platform::Conventions& platform);

}  // namespace hero::program
