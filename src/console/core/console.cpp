#include "console.hpp"

#include <ios>
#include <istream>
#include <ostream>
#include <string>

namespace hero {
namespace {

// What the console writes where it pauses by itself.
constexpr std::string_view pausePrompt = "Press Enter to continue . . . ";

}  // namespace

Console::Console(std::istream& in, std::ostream& out, Host& host)
    : in_(in), out_(out), host_(host) {
    // A stream swallows an exception thrown while it reads (running out of memory for a long
    // word, say) and keeps what it had read so far. That would be a truncated word in the story;
    // let the exception reach the caller instead.
    in_.exceptions(in_.exceptions() | std::ios::badbit);
}

void Console::write(std::string_view text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!text.empty()) {
        lineOpen_ = text.back() != '\n';
    }
}

void Console::endLine() {
    out_.put('\n');
    out_.flush();
    lineOpen_ = false;
}

bool Console::ready(Awaited awaited) {
    out_.flush();
    if (!out_) {
        return false;
    }
    host_.awaiting(awaited);
    return true;
}

// Once the input stream has failed, the stream's own sentry makes every later extraction fail
// at once.

void Console::readWord(std::string& word) {
    if (ready(Awaited::word)) {
        in_ >> word;
    }
}

void Console::readChoice(std::int32_t& choice) {
    // Extraction stores 0 or a limit on failure; the choice must keep its value instead.
    std::int32_t value = 0;
    if (ready(Awaited::choice) && in_ >> value) {
        choice = value;
    }
}

void Console::pause() {
    const PauseFacts facts = host_.pauseFacts();
    // Where the story's last read met the end of the input, the line its answer was on is over.
    const bool answersLineOver = in_.eof();
    // What had arrived before the prompt is written was echoed before it.
    const std::streamsize held = in_.rdbuf()->in_avail();
    const std::size_t typedAhead =
        static_cast<std::size_t>(held > 0 ? held : 0) + facts.arrivedBeyondStream;
    if (lineOpen_) {
        write("\n");
    }
    if (!facts.byCommand) {
        write(pausePrompt);
    }
    if (!ready(Awaited::pause)) {
        return;
    }
    if (facts.byCommand) {
        host_.runPauseCommand();
    } else {
        waitForNextLine(facts, answersLineOver, typedAhead);
    }
}

// The pause skips the rest of the line the last answer was on and takes the next line, however
// the input arrives. It reads through a stream of its own over the same input, as it reads
// where the story's reads have failed (a choice that was a word; the end of a terminal's input,
// which goes on after Ctrl-D).
void Console::waitForNextLine(const PauseFacts& facts, bool answersLineOver,
                              std::size_t typedAhead) {
    std::istream lines(in_.rdbuf());
    std::size_t consumed = 0;
    // Takes the input up to and including the next line end; which byte it was, none when the
    // input ended first.
    const auto takeLine = [&]() -> int {
        for (char byte = 0; lines.get(byte);) {
            ++consumed;
            if (byte == '\n' || (byte == '\r' && facts.carriageReturnEndsLine)) {
                return byte;
            }
        }
        return std::char_traits<char>::eof();
    };
    constexpr int none = std::char_traits<char>::eof();
    bool lineOver = answersLineOver;
    bool afterCarriageReturn = false;
    if (!lineOver) {
        const int answersEnd = takeLine();
        lineOver = answersEnd != none;
        afterCarriageReturn = answersEnd == '\r';
    }
    int end = none;
    if (lineOver) {
        // A terminal whose Enter sends CR LF (a telnet-like client in raw mode) ends the
        // answer's line with both, however the two arrive: a line feed straight after the
        // carriage return is no line of its own.
        const std::size_t before = consumed;
        end = takeLine();
        if (afterCarriageReturn && end == '\n' && consumed == before + 1) {
            end = takeLine();
        }
    }
    const bool echoedAfterPrompt = end == '\n' && consumed > typedAhead && facts.echoesOnOutput;
    if (!echoedAfterPrompt) {
        endLine();
    }
}

}  // namespace hero
