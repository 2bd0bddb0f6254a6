#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace hero {

// A string grows by doubling its room, copying what it holds each time. For a word this long or
// longer, whose input is known to lie ahead, the copies and the fresh memory they touch cost
// more than making room for it at once.
constexpr std::size_t largeWord = std::size_t{4} << 20;

// What the story waits for when it reads: a word, a numbered choice, or the pause's line.
enum class Answer { word, choice, pause };

// An allocation of memory the story can do without: room made ahead for a long word.
using Allocation = std::function<void()>;

// The only way the story reaches the player: five operations over one input and one output
// stream. The program runs them over the process's standard streams; tests run them over
// in-memory streams with a pause of their own.
class Console {
public:
    // What the console needs beyond its two streams, from whoever runs it (the standard console
    // in the program, a test's own): the pause, and what that one knows better, each with a
    // default where there is nothing to know.
    class Host {
    public:
        Host() = default;
        virtual ~Host() = default;
        Host(const Host&) = delete;
        Host& operator=(const Host&) = delete;
        Host(Host&&) = delete;
        Host& operator=(Host&&) = delete;

        // Runs the pause and waits for it, once what was written has been sent out.
        virtual void pause() = 0;

        // Told what the story waits for, before each read and the pause begin.
        virtual void awaiting(Answer /*answer*/) {}

        // How many bytes of input a read would take now without waiting (0: unknown).
        virtual std::size_t inputAhead() { return 0; }

        // Runs `allocate`, so that where the memory it asks for cannot be had, it fails alone,
        // with std::bad_alloc, and costs nothing the story needs later.
        virtual void askForRoom(const Allocation& allocate) { allocate(); }
    };

    // An exception thrown while reading (std::bad_alloc for a word too long to hold) passes out
    // of the read operations; the input stream is set to let it. Once a write has failed (the
    // output stream is bad), nobody sees what the story asks: nothing more is read, every read
    // failing at once, and the pause does not wait, so the story runs straight to its end. With
    // the input ahead known, a long word gets its room at once, asked for through the host,
    // instead of growing into it. The host must outlive the console.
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

    // Flushes what was written, then runs the pause and waits for it.
    void pause();

private:
    // Reserves room for a word as long as the input ahead, when that is long, and a spare as
    // large; only a hint, given up quietly when the memory cannot be had. Whether it was made.
    bool makeRoomForWord(std::string& word, std::string& spare) const;

    // Flushes what was written, and tells what the story waits for next; false where the
    // output has failed, and the input is set failed with it.
    bool beforeWaiting(Answer answer);

    std::istream& in_;
    std::ostream& out_;
    Host& host_;
};

}  // namespace hero
