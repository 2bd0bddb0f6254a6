#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hero::testing {

// Whether the pause is over (its line ended) or still waiting with its prompt shown.
enum class PauseState { waiting, done };

// The program the end-to-end tests run: the native build; the Windows build under Wine when the
// environment variable HERO_TEST_WINDOWS_EXE names it; or the program HERO_TEST_PROGRAM names.
// HERO_TEST_RUN_UNDER may name a command to run it under.
class ProgramUnderTest {
public:
    static const ProgramUnderTest& get();

    const std::vector<std::string>& command() const { return command_; }

    // The output as the story wrote it: Windows text mode's CRLF line ends turned back into LF.
    std::string asWritten(std::string_view output) const;

    // Whether the output (as written) is exactly `story` followed by one pause in `state`. The
    // native pause is spelled out; the Windows interpreter's is its own text, one line that asks
    // to continue.
    bool isStoryThenPause(std::string_view output, std::string_view story, PauseState state) const;

private:
    std::vector<std::string> command_;
    bool windows_ = false;
};

}  // namespace hero::testing
