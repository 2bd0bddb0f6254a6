#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <system_error>

#include "console.hpp"

// What differs between the platforms the story runs on: the process's standard streams, the
// console's host over them (the pause, and what the page shows of each wait), and how the help
// speaks of the platform. Exactly one implementation file is built, chosen by the build for the
// target platform; tests make fakes of the streams and the host.
namespace hero::platform {

// What one read brought: how many bytes, none at the end of the input; or why it failed.
struct ReadResult {
    std::size_t size = 0;
    std::error_code failure{};
};

// The process's standard input and output, as the console's buffers read and write them.
class Streams {
public:
    Streams() = default;
    virtual ~Streams() = default;
    Streams(const Streams&) = delete;
    Streams& operator=(const Streams&) = delete;
    Streams(Streams&&) = delete;
    Streams& operator=(Streams&&) = delete;

    // Reads the bytes that have arrived, at least one: waits while none has, whatever kind of
    // file or device the input is. Brings none at the end of the input, and a failure on an
    // error that waiting cannot cure.
    virtual ReadResult readInput(std::span<char> into) = 0;

    // Writes all the bytes, waiting for room as needed. Returns why that failed, or no error
    // when all got out; after a failure, how much of them got out is unknown, and none is
    // written again.
    virtual std::error_code writeOutput(std::span<const char> bytes) noexcept = 0;
};

// How the help speaks of this platform.
struct Conventions {
    // How this platform's players ask a console program for help, besides --help and -h ("/?"
    // on Windows); empty: no other way.
    std::string_view helpOption{};
    // What ends the pause, as the help names it.
    std::string_view pauseEndsAt = "Enter";
    // Where the help sends its reader for more, in a sentence, wherever the program was had.
    std::string_view moreHelp =
        "The manual page tells more: man hero where hero is installed; beside a\n"
        "tarball's hero, man ./hero.6; in the folder a build made, man man/hero.6.";
};

// This platform's.
Conventions conventions();

// This platform's standard streams, and the console's host over them: one of each for the
// whole run.
Streams& standardStreams();
Console::Host& consoleHost();

// Process-wide settings for talking through the standard streams (on POSIX, a write to a reader
// that went away, or past the file-size limit, fails instead of ending the process). Made once,
// first thing at start, before anything is written.
void prepareProcess();

// Writes the program's reason for stopping, a line, to standard error: waiting for room as the
// story's output does, and giving up quietly only when standard error is gone or fails. It asks
// for no memory, so it can tell that memory ran out.
void tellReason(std::string_view line) noexcept;

}  // namespace hero::platform
