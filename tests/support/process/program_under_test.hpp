#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace hero::testing {

// Whether the pause is over (its line ended) or still waiting with its prompt shown.
enum class PauseState { waiting, done };

// The program the end-to-end tests run. HERO_TEST_PROGRAM names it when it is not the native
// build: an installed hero found on PATH, or hero.exe. HERO_TEST_RUN_UNDER names what it runs
// under, words split at blanks: a memory checker, or wine for hero.exe.
class ProgramUnderTest {
public:
    static const ProgramUnderTest& get();

    [[nodiscard]] const std::vector<std::string>& command() const { return command_; }

    // The Windows build: its output is in text mode and its pause is the interpreter's.
    [[nodiscard]] bool isWindows() const { return windows_; }

    // The program runs by itself, under nothing, so the process limits and descriptor flags a
    // test sets are its own.
    [[nodiscard]] bool runsDirectly() const { return command_.size() == 1; }

    // The program runs under valgrind, which makes it many times slower and reads files of its
    // own while it runs.
    [[nodiscard]] bool underValgrind() const {
        return !runsDirectly() && command_.front().ends_with("valgrind");
    }

    // The output as the story wrote it: Windows text mode's CRLF line ends turned back into LF.
    [[nodiscard]] std::string asWritten(std::string_view output) const;

    // Whether the output (as written) is exactly `story` followed by one pause in `state`, on a
    // line of its own. The native pause is spelled out; the Windows interpreter's is its own
    // text, one line that asks to continue. A failure says where the output differs.
    [[nodiscard]] ::testing::AssertionResult isStoryThenPause(std::string_view output,
                                                              std::string_view story,
                                                              PauseState state) const;

    // Empty while the output can still become `story` followed by one pause in `state`; else
    // where it went astray (first_difference.hpp).
    [[nodiscard]] std::string astrayFromStoryThenPause(std::string_view output,
                                                       std::string_view story,
                                                       PauseState state) const;

private:
    std::vector<std::string> command_;
    bool windows_ = false;
};

}  // namespace hero::testing
