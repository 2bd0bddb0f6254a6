#pragma once

#include <memory>

#include "console.hpp"

namespace hero {

// The console over the process's standard input and output, with the platform's pause. Its
// streams read and write the platform's standard streams through buffers of their own, which
// it gives back, with the output flushed, when it goes. Make one, at start, for the whole run.
class StandardConsole {
public:
    StandardConsole();
    ~StandardConsole();
    StandardConsole(const StandardConsole&) = delete;
    StandardConsole& operator=(const StandardConsole&) = delete;
    StandardConsole(StandardConsole&&) = delete;
    StandardConsole& operator=(StandardConsole&&) = delete;

    Console& console();

private:
    struct Streams;
    std::unique_ptr<Streams> streams_;
};

}  // namespace hero
