#include "standard_console.hpp"

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <utility>

#include "process_streams.hpp"

namespace hero {
namespace {

// What the console writes where it pauses by itself.
constexpr std::string_view pausePrompt = "Press Enter to continue . . . ";

}  // namespace

// The console's host. The members are built in the order they are declared, and later ones use
// earlier ones: the buffers take the platform's streams, the input buffer the output's too, the
// streams their buffers, the console the streams.
struct StandardConsole::Streams final : Console::Host {
    Streams(platform::Streams& platformStreams, BufferSizes sizes, AskForRoom askForRoom)
        : askProcessForRoom(std::move(askForRoom)),
          platform(platformStreams),
          outputBuffer(platform, sizes.output),
          inputBuffer(platform, outputBuffer, sizes.input),
          input(&inputBuffer),
          output(&outputBuffer),
          console(input, output, *this) {}

    void awaiting(Answer answer) override { platform.awaiting(answer); }

    std::size_t inputAhead() override { return inputBuffer.ahead(); }

    void askForRoom(const Allocation& allocate) override {
        if (askProcessForRoom) {
            askProcessForRoom(allocate);
        } else {
            Console::Host::askForRoom(allocate);
        }
    }

    // Whether everything written so far has reached the output: it is sent out here, before
    // anything is waited for, so the player sees what is asked.
    bool outputHolds() { return outputBuffer.pubsync() == 0; }

    // The pause, where the platform has no command of its own: the prompt, on a line of its own;
    // then the rest of the line the last answer was on is skipped and the next line taken; then
    // the prompt's line is ended, unless the player's Enter was echoed as a line break onto this
    // output after it. Its texts go out as the story's do, and its reads wait for them.
    void pause() override {
        // The pause starts a line of its own, where the story's last text left its line open.
        const bool lineOpen = !outputBuffer.endsLine();
        if (platform.pausesByCommand()) {
            if (lineOpen) {
                output << '\n';
            }
            if (outputHolds()) {
                platform.runPauseCommand();
            }
            return;
        }
        // A terminal in raw mode sends Enter as a carriage return.
        const std::string_view lineEnds = platform.inputIsTerminal() ? "\n\r" : "\n";
        // What arrived before the prompt was typed, and echoed, before it.
        const std::size_t typedAhead = inputBuffer.ahead();
        if (lineOpen) {
            output << '\n';
        }
        output << pausePrompt;

        // Where the last read found the end of the input, its line is over already; reading
        // again waits for a new line where the input can go on after its end (a terminal after
        // Ctrl-D). A terminal whose Enter sends CR LF (a telnet-like client in raw mode) ends
        // that line with both, however the two arrive: a line feed straight after the carriage
        // return is no line of its own.
        std::size_t consumed = 0;
        bool lineOver = inputBuffer.endReached();
        bool afterCarriageReturn = false;
        if (!lineOver) {
            const std::optional<char> answersEnd = inputBuffer.skipLine(lineEnds, consumed);
            lineOver = answersEnd.has_value();
            afterCarriageReturn = answersEnd == '\r';
        }
        std::optional<char> end;
        if (lineOver) {
            const std::size_t before = consumed;
            end = inputBuffer.skipLine(lineEnds, consumed);
            if (afterCarriageReturn && end == '\n' && consumed == before + 1) {
                end = inputBuffer.skipLine(lineEnds, consumed);
            }
        }

        const bool echoedAfterPrompt =
            end == '\n' && consumed > typedAhead && platform.inputEchoesOnOutput();
        if (!echoedAfterPrompt) {
            output << '\n';
            static_cast<void>(outputHolds());
        }
    }

    AskForRoom askProcessForRoom;
    platform::Streams& platform;
    OutputBuffer outputBuffer;
    InputBuffer inputBuffer;
    std::istream input;
    std::ostream output;
    Console console;
};

StandardConsole::StandardConsole(platform::Streams& streams, BufferSizes sizes,
                                 AskForRoom askForRoom)
    : streams_(std::make_unique<Streams>(streams, sizes, std::move(askForRoom))) {}

StandardConsole::~StandardConsole() = default;

Console& StandardConsole::console() { return streams_->console; }

std::optional<StreamFailure> StandardConsole::finish() {
    static_cast<void>(streams_->outputHolds());
    // A failed write stops the story, so a failed read, if any, came first.
    if (const std::error_code cause = streams_->inputBuffer.failure()) {
        return StreamFailure{StreamFailure::Stream::input, cause};
    }
    if (const std::error_code cause = streams_->outputBuffer.failure()) {
        return StreamFailure{StreamFailure::Stream::output, cause};
    }
    return std::nullopt;
}

}  // namespace hero
