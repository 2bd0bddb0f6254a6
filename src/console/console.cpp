#include "console/console.hpp"

#include <istream>
#include <ostream>
#include <utility>

namespace hero {

Console::Console(std::istream& in, std::ostream& out, Pause pause)
    : in_(in), out_(out), pause_(std::move(pause)) {}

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
