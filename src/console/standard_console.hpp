#pragma once

#include <ext/stdio_filebuf.h>

#include <istream>
#include <ostream>

#include "console/console.hpp"

namespace hero {

// The console over the process's standard input and output, with the platform's pause. The
// streams read and write the descriptors directly through buffers of their own, and give them
// back when the object goes; make one, at start, for the whole run.
class StandardConsole {
public:
    StandardConsole();

    Console& console() { return console_; }

private:
    __gnu_cxx::stdio_filebuf<char> inputBuffer_;
    __gnu_cxx::stdio_filebuf<char> outputBuffer_;
    std::istream input_;
    std::ostream output_;
    Console console_;
};

}  // namespace hero
