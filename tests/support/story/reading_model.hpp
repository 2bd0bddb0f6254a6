#pragma once

// How the story reads the player's input, modelled on the bytes alone, written apart from the
// program: every suite that predicts what a run shows reads the input through this one model.
//
// A read skips whitespace, then takes a word (a run of anything but whitespace) or a choice (an
// optional sign and decimal digits that must fit 32 bits); the byte after either is looked at
// and left. Once a read fails, every later read fails at once and takes nothing. The pause takes
// the rest of the line the last answer was on, then one more line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expected_story.hpp"

namespace hero::testing {

class ReadingModel {
public:
    // Asked for more input whenever reading runs out of it: appends some and returns true, or
    // returns false where the input has ended.
    using More = std::function<bool(ReadingModel&)>;

    explicit ReadingModel(std::string input, More more = {})
        : input_(std::move(input)), more_(std::move(more)) {}

    void append(std::string_view more) { input_.append(more); }

    [[nodiscard]] const std::string& input() const { return input_; }
    // How much of the input the reads have taken.
    [[nodiscard]] std::size_t position() const { return at_; }
    // Whether a read looked past the last byte there was: the input's end was seen.
    [[nodiscard]] bool sawEnd() const { return sawEnd_; }

    std::optional<std::string> word() {
        if (!startRead()) {
            return std::nullopt;
        }
        const std::size_t start = at_;
        while (available() && !isSpace(input_[at_])) {
            ++at_;
        }
        return input_.substr(start, at_ - start);
    }

    std::optional<std::int32_t> choice() {
        if (!startRead()) {
            return std::nullopt;
        }
        const bool negative = input_[at_] == '-';
        if (negative || input_[at_] == '+') {
            ++at_;
        }
        std::int64_t magnitude = 0;
        bool digits = false;
        for (; available() && input_[at_] >= '0' && input_[at_] <= '9'; ++at_) {
            digits = true;
            magnitude =
                std::min<std::int64_t>(magnitude * 10 + (input_[at_] - '0'), std::int64_t{1} << 40);
        }
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (!digits || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            failed_ = true;
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }

    // Takes the input up to and including the next of `lineEnds`; returns where that byte is,
    // nothing when the input ends first.
    std::optional<std::size_t> skipLine(std::string_view lineEnds) {
        for (;;) {
            const std::size_t end = input_.find_first_of(lineEnds, at_);
            if (end != std::string::npos) {
                at_ = end + 1;
                return end;
            }
            at_ = input_.size();
            if (!more_ || !more_(*this)) {
                sawEnd_ = true;
                return std::nullopt;
            }
        }
    }

private:
    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // Whether a byte is there to look at; looking past the last one asks for more.
    bool available() {
        while (at_ == input_.size()) {
            if (!more_ || !more_(*this)) {
                sawEnd_ = true;
                return false;
            }
        }
        return true;
    }

    // Skips whitespace; fails once and for all when an earlier read failed or the input ends.
    bool startRead() {
        if (failed_) {
            return false;
        }
        for (; available(); ++at_) {
            if (!isSpace(input_[at_])) {
                return true;
            }
        }
        failed_ = true;
        return false;
    }

    std::string input_;
    More more_;
    std::size_t at_ = 0;
    bool failed_ = false;
    bool sawEnd_ = false;
};

// What the story read on its way to an ending.
struct ModelledPlay {
    std::string name;
    std::string weapon;
    Ending ending = Ending::walkedAway;
};

// The story's reads over the model: the name, the weapon and up to three choices. `show` is
// given the story's text as it is written, each piece before the read that follows it.
inline ModelledPlay playModel(ReadingModel& input,
                              const std::function<void(std::string_view)>& show = {}) {
    const auto write = [&](std::string_view text) {
        if (show) {
            show(text);
        }
    };
    ModelledPlay play;
    write(namePrompt);
    play.name = input.word().value_or("");
    write(weaponPrompt);
    play.weapon = input.word().value_or("");
    write(opening(play.name));
    std::string ending = walkAway + villagersLost;
    if (input.choice() == 1) {
        write(village);
        ending = villagersLost;
        play.ending = Ending::villagersLost;
        if (input.choice() == 1) {
            write(dilemmaScene(play.name, play.weapon));
            const bool attack = input.choice() == 1;
            ending = attack ? attackGoblin : saveGirl;
            play.ending = attack ? Ending::attackGoblin : Ending::saveGirl;
        }
    }
    write(ending);
    return play;
}

}  // namespace hero::testing
