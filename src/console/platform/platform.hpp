#pragma once

#include <cstddef>
#include <span>

// What differs between the platforms the story runs on: plain calls on the process's standard
// streams, and the few facts about them that the pause needs. Exactly one implementation file is
// built, chosen by the build for the target platform.
namespace hero::platform {

// Process-wide settings for talking through the standard streams; made once, at start.
void prepareProcess();

// Standard input and output as the story's buffers use them: see ReadSome and WriteAll. Both
// wait as long as it takes, whatever kind of file or device the stream is.
std::size_t readInput(std::span<char> into);
bool writeOutput(std::span<const char> bytes);

// How many bytes of standard input a read would take now without waiting: the rest of a file,
// or what a pipe or terminal holds. 0 when that is unknown.
std::size_t inputReady();

// Whether the platform pauses with a command of its own, and running that command.
bool hasPauseCommand();
void runPauseCommand();

// Whether standard input is a terminal.
bool inputIsTerminal();

// Whether what the player types is echoed onto standard output itself.
bool inputEchoesOnOutput();

}  // namespace hero::platform
