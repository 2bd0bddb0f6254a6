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

// The two options a question names at the end of its line, "Press 1 to <first> or 2 to
// <second>", with no full stop after the second; none where the line is worded otherwise.
struct Options {
    std::string first;
    std::string second;
};

Options optionsOf(std::string_view askedOn) {
    constexpr std::string_view opening = "Press 1 to ";
    constexpr std::string_view between = " or 2 to ";
    const std::size_t start = askedOn.rfind(opening);
    if (start == std::string_view::npos) {
        return {};
    }
    askedOn.remove_prefix(start);
    const std::size_t split = askedOn.find(between);
    if (split == std::string_view::npos) {
        return {};
    }
    std::string_view second = askedOn.substr(split + between.size());
    if (second.ends_with('.')) {
        second.remove_suffix(1);
    }
    return {.first = std::string(askedOn.substr(opening.size(), split - opening.size())),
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

// The page's streams: lines from the field, text to the transcript. It keeps the end of the line
// being written, and of the last line with anything but blanks on it, which is the question a
// choice is asked on (bounded: more than any question, and no copy of a word of megabytes).
class PageStreams final : public Streams {
public:
    ReadResult readInput(std::span<char> into) override {
        if (typed_.empty()) {
            typed_.resize(static_cast<std::size_t>(
                waitForLine(nameOf(awaited_), options_.first.c_str(), options_.second.c_str())));
            takeLine(typed_.data());
        }
        const std::size_t count = std::min(into.size(), typed_.size());
        std::copy_n(typed_.begin(), count, into.begin());
        typed_.erase(0, count);
        return {.size = count};
    }

    std::error_code writeOutput(std::span<const char> bytes) override {
        showOutput(bytes.data(), bytes.size());
        note({bytes.data(), bytes.size()});
        return {};
    }

    // What is ahead: the rest of the line the story holds, and the lines the page has echoed.
    std::size_t inputReady() override {
        return typed_.size() + static_cast<std::size_t>(typedAheadInPage());
    }

    // The page echoes each line the player enters, with its line break, where the story stands.
    bool inputEchoesOnOutput() override { return true; }

    void awaiting(Answer answer) override {
        awaited_ = answer;
        options_ = answer == Answer::choice ? optionsOf(askedOn_) : Options{};
    }

private:
    static constexpr std::size_t askedOnAtMost = 256;

    void note(std::string_view text) {
        for (;;) {
            const std::size_t lineEnd = text.find('\n');
            std::string_view piece = text.substr(0, lineEnd);
            piece.remove_prefix(piece.size() - std::min(piece.size(), askedOnAtMost));
            line_.erase(0, line_.size() - std::min(line_.size(), askedOnAtMost - piece.size()));
            line_.append(piece);
            if (line_.find_first_not_of(" \t") != std::string::npos) {
                askedOn_ = line_;
            }
            if (lineEnd == std::string_view::npos) {
                return;
            }
            line_.clear();
            text.remove_prefix(lineEnd + 1);
        }
    }

    // What the player typed and the story has not read yet.
    std::string typed_;
    Answer awaited_ = Answer::word;
    Options options_;
    std::string line_;
    std::string askedOn_;
};

}  // namespace

Streams& standardStreams() {
    static PageStreams streams;
    return streams;
}

Conventions conventions() { return {}; }

// The page needs no settings of the process.
void prepareProcess() {}

// The page shows the reason where the story stood, as the rest of what the program writes.
void tellReason(std::string_view line) noexcept { showOutput(line.data(), line.size()); }

}  // namespace hero::platform
