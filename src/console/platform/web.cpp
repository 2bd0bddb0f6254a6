// The browser: the page hands over what the player types a line at a time, and shows what the
// story writes as it is written. A read that finds nothing waits for the player: the program is
// suspended (Asyncify) while the page runs, and resumes with the next line.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform.hpp"

namespace {

// Waits for the player's next line, as UTF-8 bytes with its line break, and keeps it for
// takeLine; returns their count. The page is told what the line answers, by name (nameOf), and
// names a choice's buttons from the question it shows.
EM_ASYNC_JS(int, waitForLine, (const char* awaited), {
    Module.heroLine = await Module.heroNextLine(UTF8ToString(awaited));
    return Module.heroLine.length;
})

// Copies the line waitForLine kept into memory of the program's.
EM_JS(void, takeLine, (char* into), { HEAPU8.set(Module.heroLine, into); })

// How many bytes the player has typed ahead in the page, whose echo is shown already.
EM_JS(int, typedAheadInPage, (), { return Module.heroAhead(); })

// Hands bytes of the story's output to the page, which decodes and shows them.
EM_JS(void, showOutput, (const char* bytes, std::size_t size),
      { Module.heroShow(HEAPU8.slice(bytes, bytes + size)); })

// What the story waits for, by the name the page knows it by: "word", "choice" or "pause".
const char* nameOf(hero::Awaited awaited) {
    switch (awaited) {
        case hero::Awaited::word:
            return "word";
        case hero::Awaited::choice:
            return "choice";
        case hero::Awaited::pause:
            return "pause";
    }
    return "word";
}

}  // namespace

namespace hero::platform {
namespace {

// The page's streams, lines from the field and text to the transcript, and the console's host
// over them: what the story waits for is told to the page with the line asked for, and the page
// echoes each line the player enters, with its line break, where the story stands.
class PageStreams final : public Streams, public Console::Host {
public:
    ReadResult readInput(std::span<char> into) override {
        if (typed_.empty()) {
            typed_.resize(static_cast<std::size_t>(waitForLine(nameOf(awaited_))));
            takeLine(typed_.data());
        }
        const std::size_t count = std::min(into.size(), typed_.size());
        std::copy_n(typed_.begin(), count, into.begin());
        typed_.erase(0, count);
        return {.size = count};
    }

    std::error_code writeOutput(std::span<const char> bytes) noexcept override {
        showOutput(bytes.data(), bytes.size());
        return {};
    }

    void awaiting(Awaited awaited) override { awaited_ = awaited; }

    // What is ahead: the rest of the line the story holds, and the lines the page has echoed.
    PauseFacts pauseFacts() override {
        return {
            .echoesOnOutput = true,
            .arrivedBeyondStream = typed_.size() + static_cast<std::size_t>(typedAheadInPage())};
    }

private:
    // What the player typed and the story has not read yet.
    std::string typed_;
    Awaited awaited_ = Awaited::word;
};

PageStreams& pageStreams() {
    static PageStreams streams;
    return streams;
}

}  // namespace

Streams& standardStreams() { return pageStreams(); }

Console::Host& consoleHost() { return pageStreams(); }

Conventions conventions() { return {}; }

// The page needs no settings of the process.
void prepareProcess() {}

// The page shows the reason where the story stood, as the rest of what the program writes.
void tellReason(std::string_view line) noexcept { showOutput(line.data(), line.size()); }

}  // namespace hero::platform
