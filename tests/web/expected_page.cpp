// Prints, as JSON, what the web page must show for each transcript case a player can type
// (no NUL or carriage return, and no end of input needed: a page never ends its input). Each
// case is played two ways: a line at a time, each line typed once the page has shown the story
// up to the read that waits for it; and the whole input typed ahead on one line. For each line
// typed: the transcript the page must show before it. At the end: the whole transcript, the
// story's output with every typed line echoed where the player typed it, as a terminal shows it.
//
// The waits follow from the reading rules alone: a read waits when skipping whitespace runs out
// of what has been typed; a word or number ends inside its line, as every line ends with Enter.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expected_story.hpp"
#include "transcript_cases.hpp"

namespace {

using hero::testing::Ending;

struct Step {
    std::string shown;  // the transcript before the line is typed
    std::string typed;  // the line, without its Enter
};

struct Play {
    std::vector<Step> steps;
    std::string transcript;
};

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The player at the page, typing the given lines one by one as the story waits for them.
class Page {
public:
    explicit Page(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    void show(std::string_view text) { play_.transcript.append(text); }

    // Skips whitespace, typing the next line whenever it runs out; false when no line is left.
    bool startRead() {
        for (;;) {
            while (at_ < typed_.size() && isSpace(typed_[at_])) {
                ++at_;
            }
            if (at_ < typed_.size()) {
                return true;
            }
            if (next_ == lines_.size()) {
                return false;
            }
            type(lines_[next_++]);
        }
    }

    std::string word() {
        const std::size_t start = at_;
        while (at_ < typed_.size() && !isSpace(typed_[at_])) {
            ++at_;
        }
        return typed_.substr(start, at_ - start);
    }

    // An optional sign and decimal digits that fit 32 bits; empty when that fails.
    std::optional<std::int32_t> choice() {
        const bool negative = typed_[at_] == '-';
        if (typed_[at_] == '-' || typed_[at_] == '+') {
            ++at_;
        }
        std::int64_t value = 0;
        bool digits = false;
        for (; at_ < typed_.size() && typed_[at_] >= '0' && typed_[at_] <= '9'; ++at_) {
            digits = true;
            value = std::min<std::int64_t>(value * 10 + (typed_[at_] - '0'), std::int64_t{1} << 40);
        }
        value = negative ? -value : value;
        if (!digits || value < INT32_MIN || value > INT32_MAX) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }

    // The pause: the rest of the line is in what was typed, so it waits for one more line.
    void pause() { type(""); }

    Play play() const { return play_; }

private:
    void type(const std::string& line) {
        play_.steps.push_back({play_.transcript, line});
        play_.transcript.append(line).append("\n");
        typed_.append(line).append("\n");
    }

    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string typed_;
    std::size_t at_ = 0;
    Play play_;
};

// The story on the page, with the expected texts; empty when the lines run out before the
// pause, as the input then needs its end to reach one.
std::optional<Play> playOnPage(const hero::testing::TranscriptCase& c,
                               std::vector<std::string> lines) {
    using namespace hero::testing;
    Page page(std::move(lines));
    bool failed = false;
    bool ranOut = false;
    // Whether a read may take its value: none after a failure, nor past the last line.
    const auto startRead = [&] {
        ranOut = ranOut || (!failed && !page.startRead());
        failed = failed || ranOut;
        return !failed;
    };
    const auto readChoice = [&] {
        std::optional<std::int32_t> value;
        if (startRead()) {
            value = page.choice();
            failed = !value;
        }
        return value;
    };

    std::string name;
    std::string weapon;
    page.show(namePrompt);
    if (startRead()) {
        name = page.word();
    }
    page.show(weaponPrompt);
    if (startRead()) {
        weapon = page.word();
    }
    page.show(opening(name));
    std::string ending = walkAway + villagersLost;
    Ending reached = Ending::walkedAway;
    if (readChoice() == 1) {
        page.show(village);
        ending = villagersLost;
        reached = Ending::villagersLost;
        if (readChoice() == 1) {
            page.show(dilemmaScene(name, weapon));
            const bool attack = readChoice() == 1;
            ending = attack ? attackGoblin : saveGirl;
            reached = attack ? Ending::attackGoblin : Ending::saveGirl;
        }
    }
    if (ranOut) {
        return std::nullopt;
    }
    if (name != c.fields.name || weapon != c.fields.weapon || reached != c.fields.ending) {
        std::fprintf(stderr, "the page's reading of %s differs from its expected story\n", c.label);
        std::exit(1);
    }
    page.show(ending);
    page.show(pausePrompt);
    page.pause();
    return page.play();
}

bool typable(std::string_view input) {
    return !input.empty() && input.back() == '\n' &&
           input.find_first_of(std::string_view("\0\r", 2)) == std::string_view::npos;
}

std::vector<std::string> linesOf(std::string_view input) {
    std::vector<std::string> lines;
    for (std::size_t end = input.find('\n'); end != std::string_view::npos;
         end = input.find('\n')) {
        lines.emplace_back(input.substr(0, end));
        input.remove_prefix(end + 1);
    }
    return lines;
}

std::string json(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted.append({'\\', c});
        } else if (static_cast<unsigned char>(c) < 0x20) {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", c);
            quoted.append(escaped.data());
        } else {
            quoted.push_back(c);
        }
    }
    return quoted + "\"";
}

std::string json(const Play& play) {
    std::string text = "{\"steps\": [";
    for (std::size_t i = 0; i < play.steps.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::string("{\"shown\": ") + json(play.steps[i].shown) +
                ", \"typed\": " + json(play.steps[i].typed) + "}";
    }
    return text + "], \"transcript\": " + json(play.transcript) + "}";
}

}  // namespace

// With no argument, lists the cases a page can play, one label a line; with labels, prints those
// cases as a JSON array.
int main(int argc, char** argv) {
    const std::vector<std::string_view> wanted(argv + 1, argv + argc);
    std::string cases;
    for (const auto& c : hero::testing::transcriptCases()) {
        if (!typable(c.fields.input)) {
            continue;
        }
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), c.label) == wanted.end()) {
            continue;
        }
        std::string oneLine = c.fields.input.substr(0, c.fields.input.size() - 1);
        std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
        const auto stepByStep = playOnPage(c, linesOf(c.fields.input));
        const auto typedAhead = playOnPage(c, {oneLine});
        if (!stepByStep || !typedAhead) {
            continue;
        }
        if (wanted.empty()) {
            std::printf("%s\n", c.label);
            continue;
        }
        cases += std::string(cases.empty() ? "" : ",\n") + "{\"label\": " + json(c.label) +
                 ", \"stepByStep\": " + json(*stepByStep) +
                 ", \"typedAhead\": " + json(*typedAhead) + "}";
    }
    if (!wanted.empty()) {
        std::printf("[%s]\n", cases.c_str());
    }
    return 0;
}
