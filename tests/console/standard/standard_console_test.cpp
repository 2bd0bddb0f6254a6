#include "standard_console.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>

#include "expected_story.hpp"
#include "scripted_input.hpp"

namespace hero {
namespace {

using testing::pausePrompt;

using testing::Piece;
using testing::ScriptedInput;

// The platform's calls over a script of the player's typing; pieces that arrived early arrived,
// and were echoed, before the pause's prompt was written. What the console writes is kept.
class FakePlatform {
public:
    FakePlatform(std::deque<Piece> typing, bool terminal, bool echoesOnOutput)
        : input(std::move(typing)), terminal_(terminal), echoesOnOutput_(echoesOnOutput) {}

    PlatformCalls calls() {
        return {.readInput = [this](std::span<char> into) { return input.read(into); },
                .writeOutput =
                    [this](std::span<const char> bytes) {
                        output.append(bytes.begin(), bytes.end());
                        return true;
                    },
                .inputReady = [this] { return input.arrived(); },
                .pauseCommand = {},
                .inputIsTerminal = [this] { return terminal_; },
                .inputEchoesOnOutput = [this] { return echoesOnOutput_; }};
    }

    ScriptedInput input;
    std::string output;

private:
    bool terminal_;
    bool echoesOnOutput_;
};

struct PromptLineCase {
    const char* label;
    std::deque<Piece> typing;
    bool terminal;
    bool echoesOnOutput;
    bool programEndsTheLine;  // else the echo of the player's Enter does
    bool inputEnds;           // the pause ends at the end of the input, not at an Enter
};

void PrintTo(const PromptLineCase& c, std::ostream* os) { *os << c.label; }

class PromptLine : public ::testing::TestWithParam<PromptLineCase> {};

// The story reads a name, a weapon and an answer, writes its ending and pauses: the pause writes
// its prompt, skips the rest of the answer's line, takes the next line, and ends the prompt's
// line unless the player's Enter was echoed as a line break onto the output after the prompt.
TEST_P(PromptLine, EndsThePromptsLineUnlessTheEchoOfEnterDidAfterIt) {
    const PromptLineCase& c = GetParam();
    FakePlatform platform(c.typing, c.terminal, c.echoesOnOutput);
    {
        StandardConsole standard(platform.calls());
        Console& console = standard.console();
        std::string name;
        std::string weapon;
        std::int32_t answer = 0;
        console.readWord(name);
        console.readWord(weapon);
        console.readChoice(answer);
        EXPECT_EQ(name + weapon + std::to_string(answer), "Zedclub2");
        console.write("The end.");
        console.pause();
    }
    EXPECT_EQ(platform.output, "The end." + pausePrompt + (c.programEndsTheLine ? "\n" : ""));
    EXPECT_EQ(platform.input.waited(), c.inputEnds);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, PromptLine,
    ::testing::Values(
        PromptLineCase{
            "pipe_enter_with_the_answer", {{"Zed club 2\n\n", true}}, false, false, true, false},
        PromptLineCase{
            "pipe_enter_later", {{"Zed club 2\n", true}, {"\n", false}}, false, false, true, false},
        PromptLineCase{"pipe_carriage_return_is_no_enter",
                       {{"Zed club 2\n", true}, {"\r", false}},
                       false,
                       false,
                       true,
                       true},
        PromptLineCase{"pipe_input_ends", {{"Zed club 2\n", true}}, false, false, true, true},
        PromptLineCase{"terminal_enter_after_the_prompt",
                       {{"Zed club 2\n", true}, {"\n", false}},
                       true,
                       true,
                       false,
                       false},
        PromptLineCase{"terminal_enter_typed_ahead",
                       {{"Zed club 2\n", true}, {"\n", true}},
                       true,
                       true,
                       true,
                       false},
        PromptLineCase{"terminal_enter_on_the_answers_line",
                       {{"Zed club 2\n\n", true}},
                       true,
                       true,
                       true,
                       false},
        PromptLineCase{"raw_terminal_carriage_return_after_the_prompt",
                       {{"Zed club 2\r", true}, {"\r", false}},
                       true,
                       true,
                       true,
                       false},
        PromptLineCase{"raw_terminal_carriage_returns_typed_ahead",
                       {{"Zed club 2\r\r", true}},
                       true,
                       true,
                       true,
                       false},
        PromptLineCase{"terminal_with_the_output_elsewhere",
                       {{"Zed club 2\n", true}, {"\n", false}},
                       true,
                       false,
                       true,
                       false},
        PromptLineCase{"terminal_input_ends", {{"Zed club 2\n", true}}, true, true, true, true}),
    [](const auto& run) { return std::string(run.param.label); });

// Where the platform has a pause command of its own, the pause is that command alone: the
// console writes nothing of its own and reads nothing.
TEST(PlatformPause, RunsThePlatformsCommandOnceInsteadOfItsOwn) {
    FakePlatform platform({{"Zed club 2\n\n", true}}, true, true);
    PlatformCalls calls = platform.calls();
    int commands = 0;
    calls.pauseCommand = [&] {
        ++commands;
        EXPECT_EQ(platform.output, "The end.") << "the story's output goes first";
    };
    std::string rest;
    {
        StandardConsole standard(calls);
        standard.console().write("The end.");
        standard.console().pause();
        std::string name;
        standard.console().readWord(name);
        standard.console().readWord(rest);
    }
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(platform.output, "The end.");
    EXPECT_EQ(rest, "club") << "the input is the story's still";
}

}  // namespace
}  // namespace hero
