#include "standard_console.hpp"

#include <cstddef>
#include <functional>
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

// Asks an optional yes-or-no call of the platform; one it left empty answers no.
bool ask(const std::function<bool()>& fact) { return fact && fact(); }

}  // namespace

// The members are built in the order they are declared, and later ones use earlier ones: the
// buffers take the platform's calls, the streams their buffers, the console the streams.
struct StandardConsole::Streams {
    Streams(platform::Calls platform, BufferSizes sizes, AskForRoom askForRoom)
        : calls(std::move(platform)),
          inputBuffer([this](std::span<char> into) { return read(into); }, sizes.input,
                      calls.inputReady),
          outputBuffer(calls.writeOutput, sizes.output),
          input(&inputBuffer),
          output(&outputBuffer),
          console(input, output, [this] { pause(); },
                  {.inputAhead = [this] { return inputBuffer.ahead(); },
                   .askForRoom = std::move(askForRoom),
                   .awaiting = calls.awaiting}) {}

    // Whether everything written so far has reached the output: it is sent out here, before
    // anything is read or waited for, so the player sees what is asked. Once a write has failed,
    // nobody sees it, and nothing is read or waited for again.
    bool outputHolds() { return outputBuffer.pubsync() == 0; }

    // Every read of the input, the story's and the pause's alike, comes through here; after a
    // failed write the input is at its end.
    platform::ReadResult read(std::span<char> into) {
        return outputHolds() ? calls.readInput(into) : platform::ReadResult{};
    }

    // The pause, where the platform has no command of its own: the prompt, on a line of its own;
    // then the rest of the line the last answer was on is skipped and the next line taken; then
    // the prompt's line is ended, unless the player's Enter was echoed as a line break onto this
    // output after it. All of it is written through the console, as the story's texts are.
    void pause() {
        // The pause starts a line of its own, where the story's last text left its line open.
        const bool lineOpen = !outputBuffer.endsLine();
        if (calls.pauseCommand) {
            if (lineOpen) {
                console.endLine();
            }
            if (outputHolds()) {
                calls.pauseCommand();
            }
            return;
        }
        // A terminal in raw mode sends Enter as a carriage return.
        const std::string_view lineEnds = ask(calls.inputIsTerminal) ? "\n\r" : "\n";
        // What arrived before the prompt was typed, and echoed, before it.
        const std::size_t typedAhead = inputBuffer.ahead();
        if (lineOpen) {
            console.write("\n");
        }
        console.write(pausePrompt);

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
            end == '\n' && consumed > typedAhead && ask(calls.inputEchoesOnOutput);
        if (!echoedAfterPrompt) {
            console.endLine();
        }
    }

    platform::Calls calls;
    InputBuffer inputBuffer;
    OutputBuffer outputBuffer;
    std::istream input;
    std::ostream output;
    Console console;
};

StandardConsole::StandardConsole(platform::Calls calls, BufferSizes sizes, AskForRoom askForRoom)
    : streams_(std::make_unique<Streams>(std::move(calls), sizes, std::move(askForRoom))) {}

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
