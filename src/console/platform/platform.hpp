#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <system_error>

#include "console.hpp"

// What differs between the platforms the story runs on: the calls on the process's standard
// streams, and the few facts about them that the pause needs. Exactly one implementation file is
// built, chosen by the build for the target platform; tests make the same calls of fakes.
namespace hero::platform {

// What one read brought: how many bytes, none at the end of the input; or why it failed.
struct ReadResult {
    std::size_t size = 0;
    std::error_code failure{};
};

// Reads the bytes that have arrived, at least one: waits while none has, whatever kind of file
// or device the input is. Brings none at the end of the input, and a failure on an error that
// waiting cannot cure.
using ReadSome = std::function<ReadResult(std::span<char> into)>;

// Writes all the bytes, waiting for room as needed. Returns why that failed, or no error when all
// got out; after a failure, how much of them got out is unknown, and none is written again.
using WriteAll = std::function<std::error_code(std::span<const char> bytes)>;

// The standard streams as the console uses them. The first two every platform has; a platform
// leaves a later call empty where it has no use for it, and the console then goes without.
struct Calls {
    ReadSome readInput;
    WriteAll writeOutput;
    // How many bytes of standard input a read would take now without waiting: the rest of a
    // file, or what a pipe or terminal holds. Empty, or 0, where that is unknown.
    std::function<std::size_t()> inputReady{};
    // The platform's own pause command, run and waited for. Empty: the console pauses by itself.
    std::function<void()> pauseCommand{};
    // Whether standard input is a terminal, whose Enter may come as a carriage return (raw
    // mode). Empty: it never is.
    std::function<bool()> inputIsTerminal{};
    // Whether what the player types is echoed onto standard output itself, as a terminal that is
    // both streams echoes it. Empty: it never is.
    std::function<bool()> inputEchoesOnOutput{};
    // Told what the story waits for before each read and the pause, for a platform that shows
    // the player how to answer it. Empty: nothing needs telling.
    Awaiting awaiting{};
    // How this platform's players ask a console program for help, besides --help and -h ("/?"
    // on Windows). Empty: no other way.
    std::string_view helpOption{};
    // What ends the pause, as the help names it.
    std::string_view pauseEndsAt = "Enter";
    // Where the help sends its reader for more, in a sentence.
    std::string_view moreHelp = "The manual page tells more: man hero.";
};

// This platform's calls on the process's standard streams.
Calls standardStreams();

// Process-wide settings for talking through the standard streams (on POSIX, a write to a reader
// that went away, or past the file-size limit, fails instead of ending the process). Made once,
// first thing at start, before anything is written.
void prepareProcess();

// Writes the program's reason for stopping, a line, to standard error: waiting for room as the
// story's output does, and giving up quietly only when standard error is gone or fails. It asks
// for no memory, so it can tell that memory ran out.
void tellReason(std::string_view line) noexcept;

}  // namespace hero::platform
