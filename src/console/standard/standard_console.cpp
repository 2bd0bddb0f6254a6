#include "standard_console.hpp"

namespace hero {

StandardConsole::StandardConsole(platform::Streams& streams, Console::Host& host, BufferSizes sizes)
    : outputBuffer_(streams, sizes.output),
      inputBuffer_(streams, sizes.input),
      input_(&inputBuffer_),
      output_(&outputBuffer_),
      console_(input_, output_, host) {}

std::optional<StreamFailure> StandardConsole::finish() {
    output_.flush();
    // A failed write stops all reading, so a failed read, if any, came first.
    if (const std::error_code cause = inputBuffer_.failure()) {
        return StreamFailure{StreamFailure::Stream::input, cause};
    }
    if (const std::error_code cause = outputBuffer_.failure()) {
        return StreamFailure{StreamFailure::Stream::output, cause};
    }
    return std::nullopt;
}

}  // namespace hero
