#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "console.hpp"

namespace hero {

// Reads the bytes that have arrived, at least one: waits while none has. Returns 0 at the end of
// the input, and on an error that waiting cannot cure.
using ReadSome = std::function<std::size_t(std::span<char> into)>;

// Writes all the bytes, waiting for room as needed. Returns false when that failed; how much of
// them got out is then unknown, and none is written again.
using WriteAll = std::function<bool(std::span<const char> bytes)>;

// The plain calls on the process's standard streams that the standard console runs over: the
// platform's own in the program, fakes in tests.
struct PlatformCalls {
    ReadSome readInput;
    WriteAll writeOutput;
    // What standard input holds that a read would take without waiting.
    InputAhead inputReady;
    // The platform's own pause command, run and waited for; empty where the platform has none
    // and the console pauses by itself.
    std::function<void()> pauseCommand;
    // Whether standard input is a terminal: its Enter may come as a carriage return (raw mode).
    std::function<bool()> inputIsTerminal;
    // Whether what the player types is echoed onto standard output itself, as a terminal that
    // is both streams echoes it.
    std::function<bool()> inputEchoesOnOutput;
};

}  // namespace hero
