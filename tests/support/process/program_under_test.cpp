/*
 * Builds the command line the tests run from the environment, and judges whether a program's
 * output is a given story followed by a pause. The command and the Windows flag are set once, on
 * first use, and every later check reads them. The full check first asks the prefix check whether
 * the output has gone astray, and only then whether it is complete. Native output is compared byte
 * for byte; Windows output has its line ends turned back to LF first, and its pause text is
 * matched loosely.
 */
#include "program_under_test.hpp"

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "expected_story.hpp"
#include "first_difference.hpp"

namespace hero::testing {
namespace {

// True for "a\r\nb\n", whose second line feed follows 'b'. A line feed at index 0 counts as bare,
// and testing that first keeps the index from going below zero.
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
    // A file that cannot be opened, or holds fewer than two bytes, fails the read and so counts as
    // not Windows.
    std::ifstream file(path, std::ios::binary);
    std::array<char, 2> magic{};
    return file.read(magic.data(), magic.size()) && magic == std::array{'M', 'Z'};
}

}  // namespace

const ProgramUnderTest& ProgramUnderTest::get() {
    // The environment is read only on the first call; later changes to it have no effect.
    static const ProgramUnderTest program = [] {
        ProgramUnderTest p;
        if (const char* wrapper = std::getenv("HERO_TEST_RUN_UNDER"); wrapper != nullptr) {
            std::istringstream words(wrapper);
            for (std::string word; words >> word;) {
                p.command_.push_back(word);
            }
        }
        const char* named = std::getenv("HERO_TEST_PROGRAM");
        // The program goes after the wrapper's words, so back() is the program itself and not what
        // it runs under. An empty variable counts as unset.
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
        // Only a CR directly before an LF is dropped: "a\r\r\n" becomes "a\r\n", and a CR that
        // ends the output stays.
        if (!(output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n')) {
            text.push_back(output[i]);
        }
    }
    return text;
}

::testing::AssertionResult ProgramUnderTest::isStoryThenPause(std::string_view output,
                                                              std::string_view story,
                                                              PauseState state) const {
    if (const std::string astray = astrayFromStoryThenPause(output, story, state);
        !astray.empty()) {
        return ::testing::AssertionFailure() << "the output " << astray;
    }
    if (!windows_) {
        // The output is already known to be a prefix of what is expected, so its length settles
        // the rest. A 10-byte story with its last line open needs 10 + 1 + 30 = 41 bytes while
        // waiting, 42 when done.
        return output.size() == story.size() + pausePromptAfter(story).size() +
                                    (state == PauseState::done ? 1 : 0)
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "the output stops short of the pause";
    }
    if (hasBareLineFeed(output)) {
        // Text mode ends every line with CRLF; anything else is not that program.
        return ::testing::AssertionFailure() << "the output has a line feed without a CR";
    }
    // The interpreter's own pause text, on a line of its own: one line that asks to continue,
    // ended once it is over.
    const std::string written = asWritten(output);
    const std::size_t before = story.size() + pauseLineStart(story).size();
    // Without this check, substr would throw when the output is shorter than the story.
    if (written.size() < before) {
        return ::testing::AssertionFailure() << "the output stops short of the pause";
    }
    std::string_view pause = std::string_view(written).substr(before);
    // While waiting, a line feed is left in place and fails the one-line test below.
    if (state == PauseState::done && pause.ends_with('\n')) {
        pause.remove_suffix(1);
    }
    if (pause.find('\n') == std::string_view::npos &&
        pause.find("continue") != std::string_view::npos) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "after the story, not one line that asks to continue: " << escaped(pause);
}

std::string ProgramUnderTest::astrayFromStoryThenPause(std::string_view output,
                                                       std::string_view story,
                                                       PauseState state) const {
    if (!windows_) {
        return offTheWayTo(output, std::string(story) + pausePromptAfter(story) +
                                       (state == PauseState::done ? "\n" : ""));
    }
    // Past the story and the line break before it, the interpreter's own pause text.
    const std::string written = asWritten(output);
    const std::string before = std::string(story) + pauseLineStart(story);
    // Past that point only the leading part is compared, since the interpreter's wording is not
    // known here; `state` plays no part.
    return written.size() <= before.size()
               ? offTheWayTo(written, before)
               : firstDifference(std::string_view(written).substr(0, before.size()), before);
}

}  // namespace hero::testing
