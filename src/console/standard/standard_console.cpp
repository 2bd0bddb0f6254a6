#include "standard_console.hpp"

#include <cstddef>
#include <istream>
#include <ostream>
#include <string_view>
#include <utility>

#include "platform.hpp"
#include "process_streams.hpp"

namespace hero {
namespace {

// Large enough that a long word moves in few system calls; texts as large as the output buffer
// bypass it.
constexpr std::size_t inputBufferSize = std::size_t{1} << 20;
constexpr std::size_t outputBufferSize = std::size_t{1} << 16;

// What the console writes where it pauses by itself.
constexpr std::string_view pausePrompt = "Press Enter to continue . . . ";

PlatformCalls platformCalls() {
    return {.readInput = platform::readInput,
            .writeOutput = platform::writeOutput,
            .inputReady = platform::inputReady,
            .pauseCommand =
                platform::hasPauseCommand() ? platform::runPauseCommand : std::function<void()>{},
            .inputIsTerminal = platform::inputIsTerminal,
            .inputEchoesOnOutput = platform::inputEchoesOnOutput};
}

}  // namespace

struct StandardConsole::Streams {
    explicit Streams(PlatformCalls platform)
        : calls(std::move(platform)),
          inputBuffer(calls.readInput, inputBufferSize, calls.inputReady),
          outputBuffer(calls.writeOutput, outputBufferSize),
          input(&inputBuffer),
          output(&outputBuffer),
          console(
              input, output, [this] { pause(); }, [this] { return inputBuffer.ahead(); }) {}

    void pause() {
        if (calls.pauseCommand) {
            calls.pauseCommand();
            return;
        }
        // A terminal in raw mode sends Enter as a carriage return.
        const std::string_view lineEnds = calls.inputIsTerminal() ? "\n\r" : "\n";
        // What has arrived before the prompt was typed, and echoed, before it.
        const std::size_t typedAhead = inputBuffer.ahead();
        output << pausePrompt << std::flush;
        const LineEnd end = inputBuffer.awaitNextLine(lineEnds);
        // The player's Enter ends the prompt's line only where it was echoed as a line break,
        // onto this output, after the prompt. Anywhere else the line is ended here.
        const bool echoedAfterPrompt =
            end.byte == '\n' && end.consumed > typedAhead && calls.inputEchoesOnOutput();
        if (!echoedAfterPrompt) {
            output << '\n' << std::flush;
        }
    }

    PlatformCalls calls;
    InputBuffer inputBuffer;
    OutputBuffer outputBuffer;
    std::istream input;
    std::ostream output;
    Console console;
};

StandardConsole::StandardConsole() : StandardConsole(platformCalls()) {}

StandardConsole::StandardConsole(PlatformCalls calls)
    : streams_(std::make_unique<Streams>(std::move(calls))) {}

StandardConsole::~StandardConsole() = default;

Console& StandardConsole::console() { return streams_->console; }

void prepareProcessForStandardStreams() { platform::prepareProcess(); }

}  // namespace hero
