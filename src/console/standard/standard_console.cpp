#include "standard_console.hpp"

#include <cstddef>
#include <istream>
#include <ostream>

#include "platform.hpp"
#include "process_streams.hpp"

namespace hero {
namespace {

// Large enough that a long word moves in few system calls; texts as large as the output buffer
// bypass it.
constexpr std::size_t inputBufferSize = std::size_t{1} << 20;
constexpr std::size_t outputBufferSize = std::size_t{1} << 16;

}  // namespace

struct StandardConsole::Streams {
    Streams()
        : inputBuffer(platform::readInput, inputBufferSize, platform::inputReady),
          outputBuffer(platform::writeOutput, outputBufferSize),
          input(&inputBuffer),
          output(&outputBuffer),
          console(
              input, output, [this] { platform::pause(inputBuffer, output); },
              [this] { return inputBuffer.ahead(); }) {}

    InputBuffer inputBuffer;
    OutputBuffer outputBuffer;
    std::istream input;
    std::ostream output;
    Console console;
};

StandardConsole::StandardConsole() {
    platform::prepareProcess();
    streams_ = std::make_unique<Streams>();
}

StandardConsole::~StandardConsole() = default;

Console& StandardConsole::console() { return streams_->console; }

}  // namespace hero
