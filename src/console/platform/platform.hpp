#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string_view>

// What differs between the platforms the story runs on. Exactly one implementation file is
// built, chosen by the build for the target platform.
namespace hero {
class InputBuffer;
}  // namespace hero

namespace hero::platform {

// Readies the process for talking through its standard streams; called once at start.
void prepareProcess();

// Standard input and output as the story's buffers use them: see ReadSome and WriteAll. Both
// wait as long as it takes, whatever kind of file or device the stream is.
std::size_t readInput(std::span<char> into);
bool writeOutput(std::span<const char> bytes);

// How many bytes of standard input a read would take now without waiting: the rest of a file,
// or what a pipe or terminal holds. 0 when that is unknown. See ReadyCount.
std::size_t inputReady();

// What the pause writes where the platform has no pause command of its own.
constexpr std::string_view pausePrompt = "Press Enter to continue . . . ";

// The pause at an ending, once the story's output is on the console: returns after the player
// has had the chance to read it. `input` is the story's own input, with what it has read ahead;
// `output` the story's output. Any failure is ignored.
void pause(InputBuffer& input, std::ostream& output);

}  // namespace hero::platform
