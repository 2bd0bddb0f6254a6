#include "console.hpp"

#include <algorithm>
#include <istream>
#include <new>
#include <ostream>
#include <string>
#include <utility>

namespace hero {
namespace {

// A string grows by doubling its room, copying what it holds each time. For a word this long or
// longer, the copies and the fresh memory they touch cost more than making room for it at once.
// It is more than the input buffer and a pipe hold together (1 MiB each, as Linux allows a pipe
// by default): only the rest of a file, which does not hang on when input happens to arrive,
// makes room ahead, so a story through a pipe takes the same memory however its input comes.
constexpr std::size_t largeWord = std::size_t{4} << 20;

// Sets the new-handler aside while it lives. Room asked for only as a hint must be refused
// quietly: the handler may give up memory the program keeps back to report a real failure.
class NewHandlerSetAside {
public:
    NewHandlerSetAside() = default;
    ~NewHandlerSetAside() { std::set_new_handler(saved_); }
    NewHandlerSetAside(const NewHandlerSetAside&) = delete;
    NewHandlerSetAside& operator=(const NewHandlerSetAside&) = delete;
    NewHandlerSetAside(NewHandlerSetAside&&) = delete;
    NewHandlerSetAside& operator=(NewHandlerSetAside&&) = delete;

private:
    std::new_handler saved_ = std::set_new_handler(nullptr);
};

}  // namespace

Console::Console(std::istream& in, std::ostream& out, Pause pause, InputAhead inputAhead)
    : in_(in), out_(out), pause_(std::move(pause)), inputAhead_(std::move(inputAhead)) {
    // A stream swallows an exception thrown while it reads (running out of memory for a long
    // word, say) and keeps what it had read so far. That would be a truncated word in the story;
    // let the exception reach the caller instead.
    in_.exceptions(in_.exceptions() | std::ios::badbit);
}

void Console::write(std::string_view text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Console::endLine() {
    out_.put('\n');
    out_.flush();
}

// Every read flushes first, so the prompt is on the console while the program waits. Once the
// input stream has failed, the stream's own sentry makes every later extraction fail at once.

void Console::readWord(std::string& word) {
    out_.flush();
    {
        // Blanks before the word are no part of it: skipped first, as extracting the word would
        // skip them, so that the input ahead is counted from the word's first byte.
        std::string spare;
        if (const std::istream::sentry blanksSkipped(in_); blanksSkipped) {
            makeRoomForWord(word, spare);
        }
        in_ >> word;
    }
    // Room made for more than the word needed goes back, by copying the word into a block that
    // fits. The spare is gone by now, so that copy has room at any limit the hint had.
    if (word.capacity() > 2 * word.size() + largeWord) {
        const NewHandlerSetAside quietly;
        word.shrink_to_fit();  // keeps the room, should even that fail
    }
}

void Console::makeRoomForWord(std::string& word, std::string& spare) const {
    if (!inputAhead_) {
        return;
    }
    const std::size_t ahead = std::min(inputAhead_(), word.max_size());
    if (ahead < largeWord || ahead <= word.capacity()) {
        return;
    }
    // The word may be shorter than the input ahead (blank lines may follow it), and giving back
    // what it leaves unused takes a copy of it: the room is made only with as much again beside
    // it, kept while the word is read.
    const NewHandlerSetAside quietly;
    try {
        spare.reserve(ahead);
        word.reserve(ahead);
    } catch (const std::bad_alloc&) {
        // Not that much memory at once: the word grows as it is read, as it would anyway.
        std::string().swap(spare);
    }
}

void Console::readChoice(std::int32_t& choice) {
    out_.flush();
    // Extraction stores 0 or a limit on failure; the choice must keep its value instead.
    std::int32_t value = 0;
    if (in_ >> value) {
        choice = value;
    }
}

void Console::pause() {
    out_.flush();
    pause_();
}

}  // namespace hero
