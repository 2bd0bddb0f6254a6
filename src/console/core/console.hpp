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

// Runs `allocate`, which asks for memory the story can do without (room made ahead for a long
// word), so that where that memory cannot be had, it fails alone, with std::bad_alloc, and costs
// nothing the story needs later. The program hands in the way its process asks for such memory;
// empty, `allocate` runs as it is.
using AskForRoom = std::function<void(const std::function<void()>& allocate)>;

// A string grows by doubling its room, copying what it holds each time. For a word this long or
// longer, the copies and the fresh memory they touch cost more than making room for it at once.
// It is more than the input buffer (1 MiB) and a pipe hold together (1 MiB at most, which an
// unprivileged process may raise a Linux pipe to; 64 KiB by default): only the rest of a file,
// which does not hang on when input happens to arrive, makes room ahead, so a story through a
// pipe takes the same memory however its input comes.
constexpr std::size_t largeWord = std::size_t{4} << 20;

// What the story waits for when it reads: a word, a numbered choice, or the pause's line.
enum class Answer { word, choice, pause };

// Told what the story waits for, before each read and the pause begin, and the line it asks
// it on: the last line written with anything but blanks on it, ended or not (its last
// `Console::askedOnAtMost` bytes).
using Awaiting = std::function<void(Answer, std::string_view askedOn)>;

// What the console may be given beyond its two streams and its pause, where whoever makes it
// knows better; each may be left empty.
struct InputAids {
    InputAhead inputAhead{};
    AskForRoom askForRoom{};
    Awaiting awaiting{};
};

// The only way the story reaches the player: five operations over one input and one output
// stream. The program runs them over the process's standard streams; tests run them over
// in-memory streams with a pause of their own.
class Console {
public:
    using Pause = std::function<void()>;

    // How much of the line a question is asked on the awaiting aid is told: more than any of the
    // story's questions, and no copy of a word of megabytes.
    static constexpr std::size_t askedOnAtMost = 256;

    // An exception thrown while reading (std::bad_alloc for a word too long to hold) passes out
    // of the read operations; the input stream is set to let it. Once a write has failed (the
    // output stream is bad), nobody sees what the story asks: nothing more is read, every read
    // failing at once, and the pause does not wait, so the story runs straight to its end. With
    // the input ahead known, a long word gets its room at once, asked for through the aids'
    // `askForRoom`, instead of growing into it.
    Console(std::istream& in, std::ostream& out, Pause pause, InputAids aids = {});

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
    // large; only a hint, given up quietly when the memory cannot be had. Whether it was made.
    bool makeRoomForWord(std::string& word, std::string& spare) const;

    void askForRoom(const std::function<void()>& allocate) const;

    // Keeps the end of the line being written, and of the last one with text, for whoever is told
    // what the story waits for.
    void note(std::string_view text);

    // Flushes what was written, and tells what the story waits for next; false where the
    // output has failed, and the input is set failed with it.
    bool beforeWaiting(Answer answer);

    std::istream& in_;
    std::ostream& out_;
    Pause pause_;
    InputAids aids_;
    // The end of the line being written, and of the last line with anything but blanks on it.
    std::string line_;
    std::string askedOn_;
};

}  // namespace hero
