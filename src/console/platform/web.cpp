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
// for a numbered choice what its two options are, as the question names them (empty where it
// names none).
// NOLINTNEXTLINE: the macro defines a function from JavaScript.
EM_ASYNC_JS(int, waitForLine, (const char* awaited, const char* first, const char* second), {
    Module.heroLine = await Module.heroNextLine(UTF8ToString(awaited),
                                                [ UTF8ToString(first), UTF8ToString(second) ]);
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

// What the story waits for now, as the console last told it, and a choice's two options.
struct Awaited {
    hero::Answer answer = hero::Answer::word;
    std::string first;
    std::string second;
};

Awaited& awaited() {
    static Awaited now;
    return now;
}

// The two options a question names at the end of its line, "Press 1 to <first> or 2 to
// <second>", with no full stop after the second; none where the line is worded otherwise.
Awaited optionsOf(hero::Answer answer, std::string_view askedOn) {
    constexpr std::string_view opening = "Press 1 to ";
    constexpr std::string_view between = " or 2 to ";
    const std::size_t start = askedOn.rfind(opening);
    if (answer != hero::Answer::choice || start == std::string_view::npos) {
        return {.answer = answer};
    }
    askedOn.remove_prefix(start);
    const std::size_t split = askedOn.find(between);
    if (split == std::string_view::npos) {
        return {.answer = answer};
    }
    std::string_view second = askedOn.substr(split + between.size());
    if (second.ends_with('.')) {
        second.remove_suffix(1);
    }
    return {.answer = answer,
            .first = std::string(askedOn.substr(opening.size(), split - opening.size())),
            .second = std::string(second)};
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
        const Awaited& now = awaited();
        line.resize(static_cast<std::size_t>(
            waitForLine(nameOf(now.answer), now.first.c_str(), now.second.c_str())));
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
            .awaiting = [](hero::Answer answer,
                           std::string_view askedOn) { awaited() = optionsOf(answer, askedOn); }};
}

// The page needs no settings of the process.
void prepareProcess() {}

// The page shows the reason where the story stood, as the rest of what the program writes.
void tellReason(std::string_view line) noexcept { showOutput(line.data(), line.size()); }

}  // namespace hero::platform
