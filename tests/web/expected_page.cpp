// Prints, as JSON, what the web page must show for each transcript case a player can type
// (no NUL or carriage return, and no end of input needed: a page never ends its input). Each
// case is played two ways: a line at a time, each line typed once the page has shown the story
// up to the read that waits for it; and the whole input typed ahead on one line. For each line
// typed: the transcript the page must show before it. At the end: the whole transcript, the
// story's output with every typed line echoed where the player typed it, as a terminal shows it.
//
// The waits follow from the reading rules alone: a read waits when it runs out of what has been
// typed; a word or number ends inside its line, as every line ends with Enter.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expected_story.hpp"
#include "reading_model.hpp"
#include "transcript_cases.hpp"

namespace {

struct Step {
    std::string shown;  // the transcript before the line is typed
    std::string typed;  // the line, without its Enter
};

struct Play {
    std::vector<Step> steps;
    std::string transcript;
};

// The player at the page, typing the given lines one by one whenever the story's reading runs
// out of what was typed, and the transcript the page shows meanwhile.
class Page {
public:
    explicit Page(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    void show(std::string_view text) { play_.transcript.append(text); }

    // Types the next line, with its Enter; false when no line is left.
    bool typeNext(hero::testing::ReadingModel& reading) {
        if (next_ == lines_.size()) {
            return false;
        }
        const std::string& line = lines_[next_++];
        play_.steps.push_back({play_.transcript, line});
        play_.transcript.append(line).append("\n");
        reading.append(line + "\n");
        return true;
    }

    // The line the pause waits for: the player presses Enter; lines not typed yet never are.
    void lineForThePause() {
        lines_.resize(next_);
        lines_.emplace_back();
    }

    Play play() const { return play_; }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    Play play_;
};

// The story on the page, with the expected texts; empty when the lines run out before the
// pause, as the input then needs its end to reach one.
std::optional<Play> playOnPage(const hero::testing::TranscriptCase& c,
                               std::vector<std::string> lines) {
    using namespace hero::testing;
    Page page(std::move(lines));
    ReadingModel reading("", [&](ReadingModel& model) { return page.typeNext(model); });
    const ModelledPlay play = playModel(reading, [&](std::string_view text) { page.show(text); });
    if (reading.sawEnd()) {
        return std::nullopt;
    }
    if (play.name != c.fields.name || play.weapon != c.fields.weapon ||
        play.ending != c.fields.ending) {
        std::fprintf(stderr, "the page's reading of %s differs from its expected story\n", c.label);
        std::exit(1);
    }
    page.show(pausePromptAfter(page.play().transcript));
    page.lineForThePause();
    reading.skipLine("\n");
    reading.skipLine("\n");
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
