#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace hero {

// What the story waits for: a word, a numbered choice, or the end of the pause.
enum class Awaited { word, choice, pause };

// What the pause needs to know of the input and the platform, as it begins.
struct PauseFacts {
    // The platform's own command pauses (the Windows command interpreter's PAUSE), which writes
    // and reads for itself; else the console pauses by itself, waiting for the next line.
    bool byCommand = false;
    // Enter may come as a carriage return: a terminal in raw mode sends it so.
    bool carriageReturnEndsLine = false;
    // What the player types is echoed onto the output, as by a terminal that is both streams.
    bool echoesOnOutput = false;
    // How much input has arrived beyond what the input stream holds, typed (and echoed) before
    // the pause's prompt.
    std::size_t arrivedBeyondStream = 0;
};

// The only way the story reaches the player: five operations over one input and one output
// stream. The program runs them over the process's standard streams; tests run them over
// in-memory streams with a host of their own.
//
// Once a write has failed (the output stream is bad), nobody sees what the story asks: nothing
// more is read, every read failing at once, and the pause waits for no one, so the story runs
// straight to its end. An exception thrown while reading (std::bad_alloc for a word too long to
// hold) passes out of the read operations.
class Console {
public:
    // What the console needs from whoever runs it, beyond its two streams: the pause's facts,
    // and the rest where there is something to do.
    class Host {
    public:
        Host() = default;
        virtual ~Host() = default;
        Host(const Host&) = delete;
        Host& operator=(const Host&) = delete;
        Host(Host&&) = delete;
        Host& operator=(Host&&) = delete;

        // Told what the story waits for, once what was written is out, before each read and the
        // pause's wait.
        virtual void awaiting(Awaited /*awaited*/) {}

        // Asked as the pause begins, before anything of it is written.
        virtual PauseFacts pauseFacts() = 0;

        // Runs the platform's pause command and waits for it, where pauseFacts says it has one.
        virtual void runPauseCommand() {}
    };

    // The streams and the host must outlive the console.
    Console(std::istream& in, std::ostream& out, Host& host);

    // Writes the bytes exactly as given; no line break is added.
    void write(std::string_view text);

    // Writes one line break and flushes.
    void endLine();

    // Reads one whitespace-delimited word of any bytes. On failure (input ended before a word,
    // or an earlier read failed) the word keeps its content.
    void readWord(std::string& word);

    // Reads an optional sign and decimal digits that must fit 32 bits; the first character that
    // cannot continue the number stays unread. On failure the choice keeps its value.
    void readChoice(std::int32_t& choice);

    // Pauses on a line of its own, once what was written is out: by the platform's command, or
    // by writing "Press Enter to continue . . . " and waiting for the line after the one the
    // last answer was on. The prompt's line is ended by the program, unless the echo of the
    // player's Enter, typed after the prompt, ended it on screen.
    void pause();

private:
    // The one place the story waits from: sends out what was written, and tells the host what
    // the story waits for; false, telling nothing, once the output has failed.
    bool ready(Awaited awaited);

    // The console's own pause, waiting for the next line.
    void waitForNextLine(const PauseFacts& facts, bool answersLineOver, std::size_t typedAhead);

    std::istream& in_;
    std::ostream& out_;
    Host& host_;
    // Whether the last text written left its line open.
    bool lineOpen_ = false;
};

}  // namespace hero
