#include "console.hpp"

#include <istream>
#include <ostream>
#include <utility>

namespace hero {

Console::Console(std::istream& in, std::ostream& out, Pause pause)
    : in_(in), out_(out), pause_(std::move(pause)) {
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
    in_ >> word;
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
