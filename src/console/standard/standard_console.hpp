#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <system_error>

#include "console.hpp"
#include "platform.hpp"
#include "process_streams.hpp"

namespace hero {

// The sizes of the standard console's buffers, as measured (bench/README.md, 2027-01-04): the
// input's reads a 64 MiB word from a file within 4% of the time 1 MiB takes, and through a pipe
// as fast; the output's holds all that the story writes between two waits.
struct BufferSizes {
    std::size_t input = std::size_t{64} << 10;
    std::size_t output = std::size_t{4} << 10;
};

// Which standard stream failed first, and why.
struct StreamFailure {
    enum class Stream { input, output };
    Stream stream;
    std::error_code cause;
};

// The console over the process's standard input and output, through buffers of its own, which
// it gives back, with the output flushed, when it goes. A read that fails is the end of the
// input; a write that fails stops the story. Make one, at start, for the whole run. Throws
// std::bad_alloc when its buffers cannot be had.
class StandardConsole {
public:
    // Over the given streams and host, which must outlive it: the platform's in the program,
    // fakes in tests.
    StandardConsole(platform::Streams& streams, Console::Host& host, BufferSizes sizes = {});

    Console& console() { return console_; }

    // Sends out what the console still holds, then tells which stream failed first and why:
    // reading the answers, or writing the story. None when the input was read to its end and
    // the whole story reached the output.
    std::optional<StreamFailure> finish();

private:
    OutputBuffer outputBuffer_;
    InputBuffer inputBuffer_;
    std::istream input_;
    std::ostream output_;
    Console console_;
};

}  // namespace hero
