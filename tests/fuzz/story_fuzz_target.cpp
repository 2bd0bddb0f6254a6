// Plays the whole story on any input over in-memory streams and checks what every run must
// show: the two prompts first, one of the four endings last, and exactly one pause, after it.
// It also checks the whole output against a small model of how the player's input is read,
// written apart from the program.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "expected_story.hpp"
#include "story.hpp"

namespace {

void require(bool holds, const char* what, const std::string& output) {
    if (!holds) {
        std::fprintf(stderr, "story broke a rule: %s\n--- output (%zu bytes), last 300:\n%s\n",
                     what, output.size(),
                     output.substr(output.size() > 300 ? output.size() - 300 : 0).c_str());
        std::abort();
    }
}

// The reading rules, modelled directly on the input bytes.
class InputModel {
public:
    explicit InputModel(std::string_view input) : rest_(input) {}

    std::optional<std::string> word() {
        if (!startRead()) {
            return std::nullopt;
        }
        std::size_t length = 0;
        while (length < rest_.size() && !isSpace(rest_[length])) {
            ++length;
        }
        std::string taken(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return taken;
    }

    std::optional<std::int32_t> choice() {
        if (!startRead()) {
            return std::nullopt;
        }
        const bool negative = !rest_.empty() && rest_[0] == '-';
        if (!rest_.empty() && (rest_[0] == '-' || rest_[0] == '+')) {
            rest_.remove_prefix(1);
        }
        std::int64_t magnitude = 0;
        std::size_t digits = 0;
        for (; digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9'; ++digits) {
            magnitude = std::min<std::int64_t>(magnitude * 10 + (rest_[digits] - '0'),
                                               std::int64_t{1} << 40);
        }
        rest_.remove_prefix(digits);
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (digits == 0 || value < INT32_MIN || value > INT32_MAX) {
            failed_ = true;
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }

private:
    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // Fails once and for all when an earlier read failed or nothing but blanks is left.
    bool startRead() {
        while (!failed_ && !rest_.empty() && isSpace(rest_[0])) {
            rest_.remove_prefix(1);
        }
        failed_ = failed_ || rest_.empty();
        return !failed_;
    }

    std::string_view rest_;
    bool failed_ = false;
};

std::string modelledStory(std::string_view input) {
    using hero::testing::Ending;
    InputModel model(input);
    const std::string name = model.word().value_or("");
    const std::string weapon = model.word().value_or("");
    Ending ending = Ending::walkedAway;
    if (model.choice() == 1) {
        ending = Ending::villagersLost;
        if (model.choice() == 1) {
            ending = model.choice() == 1 ? Ending::attackGoblin : Ending::saveGirl;
        }
    }
    return hero::testing::storyUpToPause(name, weapon, ending);
}

bool endsInAnEnding(std::string_view output) {
    using namespace hero::testing;
    return output.ends_with(attackGoblin) || output.ends_with(saveGirl) ||
           output.ends_with(village + villagersLost) || output.ends_with(walkAway + villagersLost);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::size_t pauses = 0;
    std::size_t writtenAtPause = 0;
    hero::Console console(in, out, [&] {
        ++pauses;
        writtenAtPause = static_cast<std::size_t>(out.tellp());
    });

    hero::tellStory(console);

    const std::string output = out.str();
    require(output.starts_with(hero::testing::prompts), "the two prompts come first", output);
    require(endsInAnEnding(output), "the output ends with one of the four endings", output);
    require(pauses == 1, "exactly one pause runs", output);
    require(writtenAtPause == output.size(), "the pause runs after the last text", output);
    require(output == modelledStory(std::string_view(reinterpret_cast<const char*>(data), size)),
            "the output is the story as the input reads", output);
    return 0;
}
