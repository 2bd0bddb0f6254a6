#include "program_under_test.hpp"

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "expected_story.hpp"

namespace hero::testing {
namespace {

bool hasBareLineFeed(std::string_view output) {
    for (std::size_t at = output.find('\n'); at != std::string_view::npos;
         at = output.find('\n', at + 1)) {
        if (at == 0 || output[at - 1] != '\r') {
            return true;
        }
    }
    return false;
}

// A Windows program starts with the "MZ" of its DOS header, whatever its file is called. A program
// named without a path (found on PATH) is this machine's own.
bool isWindowsProgram(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<char, 2> magic{};
    return file.read(magic.data(), magic.size()) && magic == std::array{'M', 'Z'};
}

}  // namespace

const ProgramUnderTest& ProgramUnderTest::get() {
    static const ProgramUnderTest program = [] {
        ProgramUnderTest p;
        if (const char* wrapper = std::getenv("HERO_TEST_RUN_UNDER"); wrapper != nullptr) {
            std::istringstream words(wrapper);
            for (std::string word; words >> word;) {
                p.command_.push_back(word);
            }
        }
        const char* named = std::getenv("HERO_TEST_PROGRAM");
        p.command_.emplace_back(named != nullptr && *named != 0 ? named : HERO_PROGRAM);
        p.windows_ = isWindowsProgram(p.command_.back());
        return p;
    }();
    return program;
}

std::string ProgramUnderTest::asWritten(std::string_view output) const {
    if (!windows_) {
        return std::string(output);
    }
    std::string text;
    text.reserve(output.size());
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (!(output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n')) {
            text.push_back(output[i]);
        }
    }
    return text;
}

bool ProgramUnderTest::isStoryThenPause(std::string_view output, std::string_view story,
                                        PauseState state) const {
    if (!windows_) {
        const std::string prompt = pausePromptAfter(story);
        if (!output.starts_with(story)) {
            return false;
        }
        output.remove_prefix(story.size());
        return output.starts_with(prompt) &&
               output.substr(prompt.size()) == (state == PauseState::done ? "\n" : "");
    }
    if (hasBareLineFeed(output)) {
        return false;  // text mode ends every line with CRLF; anything else is not that program
    }
    // The interpreter's own pause text, on a line of its own: one line that asks to continue,
    // ended once it is over.
    const std::string written = asWritten(output);
    const std::string before = std::string(story) + pauseLineStart(story);
    if (!std::string_view(written).starts_with(before)) {
        return false;
    }
    std::string_view pause = std::string_view(written).substr(before.size());
    if (state == PauseState::done && pause.ends_with('\n')) {
        pause.remove_suffix(1);
    }
    return pause.find('\n') == std::string_view::npos &&
           pause.find("continue") != std::string_view::npos;
}

}  // namespace hero::testing
