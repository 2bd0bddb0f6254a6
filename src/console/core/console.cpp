#include "console.hpp"

#include <algorithm>
#include <ios>
#include <istream>
#include <new>
#include <ostream>
#include <string>

namespace hero {
namespace {

// Room made ahead that the word left unused is given back, by copying the word into a block
// that fits; less than this is not worth a copy of the whole word.
constexpr std::size_t smallSurplus = std::size_t{64} << 10;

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
}

void Console::endLine() {
    out_.put('\n');
    out_.flush();
}

// Every read flushes first, so the prompt is on the console while the program waits. Once the
// input stream has failed, the stream's own sentry makes every later extraction fail at once.

bool Console::beforeWaiting(Answer answer) {
    out_.flush();
    if (!out_) {
        // Once the output has failed, nobody sees what the story asks: it reads nothing more,
        // every read failing at once as after the end of the input, and it pauses for no one.
        in_.setstate(std::ios::failbit);
        return false;
    }
    host_.awaiting(answer);
    return true;
}

void Console::readWord(std::string& word) {
    beforeWaiting(Answer::word);
    bool roomMade = false;
    {
        // Blanks before the word are no part of it: skipped first, as extracting the word would
        // skip them, so that the input ahead is counted from the word's first byte.
        std::string spare;
        if (const std::istream::sentry blanksSkipped(in_); blanksSkipped) {
            roomMade = makeRoomForWord(word, spare);
        }
        in_ >> word;
    }
    // Room made ahead that the word did not take goes back before the story goes on: held, it
    // could stop a story that more memory would have let play. The spare is gone by now, so the
    // copy this takes has room at any limit at which the room was made.
    if (roomMade && word.capacity() - word.size() >= smallSurplus) {
        host_.askForRoom(
            [&word] { word.shrink_to_fit(); });  // keeps the room, should even that fail
    }
}

bool Console::makeRoomForWord(std::string& word, std::string& spare) const {
    const std::size_t ahead = std::min(host_.inputAhead(), word.max_size());
    if (ahead < largeWord || ahead <= word.capacity()) {
        return false;
    }
    // The word may be shorter than the input ahead (blank lines may follow it), and giving back
    // what it leaves unused takes a copy of it: the room is made only with as much again beside
    // it, kept while the word is read.
    try {
        host_.askForRoom([&] {
            spare.reserve(ahead);
            word.reserve(ahead);
        });
        return true;
    } catch (const std::bad_alloc&) {
        // Not that much memory at once: the word grows as it is read, as it would anyway.
        std::string().swap(spare);
        return false;
    }
}

void Console::readChoice(std::int32_t& choice) {
    beforeWaiting(Answer::choice);
    // Extraction stores 0 or a limit on failure; the choice must keep its value instead.
    std::int32_t value = 0;
    if (in_ >> value) {
        choice = value;
    }
}

void Console::pause() {
    if (beforeWaiting(Answer::pause)) {
        host_.pause();
    }
}

}  // namespace hero
