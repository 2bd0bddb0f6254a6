/*
 * Settles once which command the end-to-end tests run, then judges the output they collect from
 * it. The flag set along with the command decides whether line ends are converted and which form
 * of pause is accepted. The story check relies on the conversion, so it compares text with LF line
 * ends on either platform.
 */
#include "program_under_test.hpp"

#include <cstdlib>
#include <regex>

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

}  // namespace

const ProgramUnderTest& ProgramUnderTest::get() {
    // The environment is read on the first call only; later changes to it have no effect.
    static const ProgramUnderTest program = [] {
        ProgramUnderTest p;
        // An empty variable counts as unset.
        if (const char* exe = std::getenv("HERO_TEST_WINDOWS_EXE"); exe != nullptr && *exe != 0) {
            p.command_ = {"wine", exe};
            p.windows_ = true;
        } else {
            p.command_ = {HERO_PROGRAM};
        }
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
        // Drops only the CR directly before an LF: "a\r\r\n" becomes "a\r\n", and a final lone CR
        // stays.
        if (!(output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n')) {
            text.push_back(output[i]);
        }
    }
    return text;
}

bool ProgramUnderTest::isStoryThenPause(std::string_view output, std::string_view story,
                                        PauseState state) const {
    // Must precede the conversion, which erases the difference between CRLF and LF.
    if (windows_ && hasBareLineFeed(output)) {
        return false;  // text mode ends every line with CRLF; anything else is not that program
    }
    const std::string written = asWritten(output);
    if (!std::string_view(written).starts_with(story)) {
        return false;
    }
    const std::string pause = written.substr(story.size());
    if (!windows_) {
        const std::string prompt = "Press Enter to continue . . . ";
        return pause == (state == PauseState::done ? prompt + "\n" : prompt);
    }
    static const std::regex interpreterPrompt("[^\n]*continue[^\n]*");
    static const std::regex interpreterPause("[^\n]*continue[^\n]*\n?");
    // The whole remainder must match, so text on a second line fails.
    return std::regex_match(pause,
                            state == PauseState::done ? interpreterPause : interpreterPrompt);
}

}  // namespace hero::testing
