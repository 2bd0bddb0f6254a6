#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace hero {

// How many bytes of input a read would take now without waiting (0 when that is unknown).
using InputAhead = std::function<std::size_t()>;

// The only way the story reaches the player: five operations over one input and one output
// stream. The program runs them over the process's standard streams; tests run them over
// in-memory streams with a pause of their own.
class Console {
public:
    using Pause = std::function<void()>;

    // An exception thrown while reading (std::bad_alloc for a word too long to hold) passes out
    // of the read operations; the input stream is set to let it. With the input ahead known, a
    // word that long gets its room at once instead of growing into it.
    Console(std::istream& in, std::ostream& out, Pause pause, InputAhead inputAhead = {});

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

    // Flushes what was written, then runs the pause and waits for it.
    void pause();

private:
    // Reserves room for a word as long as the input ahead, when that is long, and a spare as
    // large; only a hint, given up quietly when the memory cannot be had.
    void makeRoomForWord(std::string& word, std::string& spare) const;

    std::istream& in_;
    std::ostream& out_;
    Pause pause_;
    InputAhead inputAhead_;
};

}  // namespace hero
