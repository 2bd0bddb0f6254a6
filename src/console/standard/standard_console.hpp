#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>

#include "console.hpp"
#include "platform.hpp"

namespace hero {

// The sizes of the standard console's buffers. Large enough that a long word moves in few
// system calls; texts as large as the output buffer bypass it. The output buffer's size must fit
// an int.
struct BufferSizes {
    std::size_t input = std::size_t{1} << 20;
    std::size_t output = std::size_t{1} << 16;
};

// Room is made ahead only for a word longer than the input buffer and a pipe hold together
// (1 MiB at most, which an unprivileged process may raise a Linux pipe to; 64 KiB by default):
// what lies ahead of such a word is the rest of a file, which does not hang on when its input
// happens to arrive.
static_assert(largeWord > BufferSizes{}.input + (std::size_t{1} << 20));

// Which standard stream failed first, and why.
struct StreamFailure {
    enum class Stream { input, output };
    Stream stream;
    std::error_code cause;
};

// The console over the process's standard input and output. Its streams read and write through
// buffers of its own, which it gives back, with the output flushed, when it goes. Where the
// platform has no pause command of its own, it pauses by itself (standard_console.cpp). A read
// that fails is the end of the input; a write that fails stops the story: nothing is read or
// waited for after it, the pause's own reads and the platform's pause command included.
// Make one, at start, for the whole run. Throws std::bad_alloc when its buffers cannot be had.
class StandardConsole {
public:
    // Runs an allocation of room made ahead for a long word as the process asks for memory it
    // can do without; empty, the allocation runs as it is.
    using AskForRoom = std::function<void(const Allocation& allocate)>;

    // Over the given streams, which must outlive it: the platform's standard streams in the
    // program, fakes in tests.
    explicit StandardConsole(platform::Streams& streams, BufferSizes sizes = {},
                             AskForRoom askForRoom = {});
    ~StandardConsole();
    StandardConsole(const StandardConsole&) = delete;
    StandardConsole& operator=(const StandardConsole&) = delete;
    StandardConsole(StandardConsole&&) = delete;
    StandardConsole& operator=(StandardConsole&&) = delete;

    Console& console();

    // Sends out what the console still holds, then tells which stream failed first and why:
    // reading the answers, or writing the story. None when the input was read to its end and
    // the whole story reached the output.
    std::optional<StreamFailure> finish();

private:
    struct Streams;
    std::unique_ptr<Streams> streams_;
};

}  // namespace hero
