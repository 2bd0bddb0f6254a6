// The browser: the page hands over what the player types a line at a time, and shows what the
// story writes as it is written. A read that finds nothing waits for the player: the program is
// suspended (Asyncify) while the page runs, and resumes with the next line.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>

#include "platform.hpp"

namespace {

// Waits for the player's next line, as UTF-8 bytes with its line break, and keeps it for
// takeLine; returns their count. The page is told what the line answers, by name (nameOf).
// NOLINTNEXTLINE: the macro defines a function from JavaScript.
EM_ASYNC_JS(int, waitForLine, (const char* awaited), {
    Module.heroLine = await Module.heroNextLine(UTF8ToString(awaited));
    return Module.heroLine.length;
})

// Copies the line waitForLine kept into memory of the program's.
// NOLINTNEXTLINE: the macro defines a function from JavaScript.
EM_JS(void, takeLine, (char* into), { HEAPU8.set(Module.heroLine, into); })

// How many bytes the player has typed ahead in the page, whose echo is shown already.
// NOLINTNEXTLINE: the macro defines a function from JavaScript.
EM_JS(int, typedAheadInPage, (), { return Module.heroAhead(); })

// Hands bytes of the story's output to the page, which decodes and shows them.
// NOLINTNEXTLINE: the macro defines a function from JavaScript.
EM_JS(void, showOutput, (const char* bytes, std::size_t size),
      { Module.heroShow(HEAPU8.slice(bytes, bytes + size)); })

// What the player typed and the story has not read yet.
std::string& typed() {
    static std::string line;
    return line;
}

// What the story waits for now, as the console last told it.
hero::Answer& awaited() {
    static hero::Answer answer = hero::Answer::word;
    return answer;
}

// What the story waits for, by the name the page knows it by: "word", "choice" or "pause".
const char* nameOf(hero::Answer answer) {
    switch (answer) {
        case hero::Answer::word:
            return "word";
        case hero::Answer::choice:
            return "choice";
        case hero::Answer::pause:
            return "pause";
    }
    return "word";
}

}  // namespace

namespace hero::platform {
namespace {

ReadResult readInput(std::span<char> into) {
    std::string& line = typed();
    if (line.empty()) {
        line.resize(static_cast<std::size_t>(waitForLine(nameOf(awaited()))));
        takeLine(line.data());
    }
    const std::size_t count = std::min(into.size(), line.size());
    std::copy_n(line.begin(), count, into.begin());
    line.erase(0, count);
    return {.size = count};
}

// What is ahead: the rest of the line the story holds, and the lines the page has echoed.
std::size_t inputReady() { return typed().size() + static_cast<std::size_t>(typedAheadInPage()); }

std::error_code writeOutput(std::span<const char> bytes) {
    showOutput(bytes.data(), bytes.size());
    return {};
}

}  // namespace

// The page echoes each line the player enters, with its line break, where the story stands.
Calls standardStreams() {
    return {.readInput = readInput,
            .writeOutput = writeOutput,
            .inputReady = inputReady,
            .inputEchoesOnOutput = [] { return true; },
            .awaiting = [](hero::Answer answer) { awaited() = answer; }};
}

}  // namespace hero::platform
