#include "console/standard_console.hpp"

#include <cstddef>
#include <cstdio>

#include "console/platform.hpp"

namespace hero {
namespace {

// Large enough that a long word moves in few system calls; texts of a kilobyte or more bypass
// the output buffer anyway.
constexpr std::size_t inputBufferSize = std::size_t{1} << 20;
constexpr std::size_t outputBufferSize = std::size_t{1} << 16;

}  // namespace

// The buffers use the descriptors of C's stdin and stdout and leave them open when they go.
StandardConsole::StandardConsole()
    : inputBuffer_(stdin, std::ios::in, inputBufferSize),
      outputBuffer_(stdout, std::ios::out, outputBufferSize),
      input_(&inputBuffer_),
      output_(&outputBuffer_),
      console_(input_, output_, platform::pause) {
    platform::prepareProcess();
}

}  // namespace hero
