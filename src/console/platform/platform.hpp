#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <system_error>

#include "console.hpp"

// What differs between the platforms the story runs on: the calls on the process's standard
// streams, the few facts about them that the pause needs, and how the help speaks of them.
// Exactly one implementation file is built, chosen by the build for the target platform; tests
// make the same calls of fakes.
namespace hero::platform {

// What one read brought: how many bytes, none at the end of the input; or why it failed.
struct ReadResult {
    std::size_t size = 0;
    std::error_code failure{};
};

// The standard streams as the console uses them. The first two calls every platform makes; a
// platform leaves a later one as it stands where it has no use for it.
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
    virtual std::error_code writeOutput(std::span<const char> bytes) = 0;

    // How many bytes of standard input a read would take now without waiting: the rest of a
    // file, or what a pipe or terminal holds; 0 where that is unknown.
    virtual std::size_t inputReady() { return 0; }

    // Whether the platform pauses by a command of its own, and that command, run and waited
    // for. Otherwise the console pauses by itself.
    [[nodiscard]] virtual bool pausesByCommand() const { return false; }
    virtual void runPauseCommand() {}

    // Whether standard input is a terminal, whose Enter may come as a carriage return (raw
    // mode).
    virtual bool inputIsTerminal() { return false; }

    // Whether what the player types is echoed onto standard output itself, as a terminal that
    // is both streams echoes it.
    virtual bool inputEchoesOnOutput() { return false; }

    // Told what the story waits for before each read and the pause, for a platform that shows
    // the player how to answer it.
    virtual void awaiting(Answer /*answer*/) {}
};

// How the help speaks of this platform.
struct Conventions {
    // How this platform's players ask a console program for help, besides --help and -h ("/?"
    // on Windows); empty: no other way.
    std::string_view helpOption{};
    // What ends the pause, as the help names it.
    std::string_view pauseEndsAt = "Enter";
    // Where the help sends its reader for more, in a sentence.
    std::string_view moreHelp = "The manual page tells more: man hero.";
};

// This platform's.
Conventions conventions();

// This platform's calls on the process's standard streams: one set for the whole run.
Streams& standardStreams();

// Process-wide settings for talking through the standard streams (on POSIX, a write to a reader
// that went away, or past the file-size limit, fails instead of ending the process). Made once,
// first thing at start, before anything is written.
void prepareProcess();

// Writes the program's reason for stopping, a line, to standard error: waiting for room as the
// story's output does, and giving up quietly only when standard error is gone or fails. It asks
// for no memory, so it can tell that memory ran out.
void tellReason(std::string_view line) noexcept;

}  // namespace hero::platform
