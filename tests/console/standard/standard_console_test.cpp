#include "standard_console.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <system_error>

#include "expected_story.hpp"
#include "scripted_input.hpp"
#include "table.hpp"

namespace hero {
namespace {

using testing::pausePrompt;

using testing::ByLabel;
using testing::Piece;
using testing::Row;
using testing::ScriptedInput;

// The platform's calls over a script of the player's typing; pieces that arrived early arrived,
// and were echoed, before the pause's prompt was written. What the console writes is kept.
class FakePlatform {
public:
    FakePlatform(std::deque<Piece> typing, bool terminal, bool echoesOnOutput)
        : input(std::move(typing)), terminal_(terminal), echoesOnOutput_(echoesOnOutput) {}

    platform::Calls calls() {
        return {.readInput = [this](std::span<char> into) { return input.read(into); },
                .writeOutput =
                    [this](std::span<const char> bytes) {
                        output.append(bytes.begin(), bytes.end());
                        return std::error_code{};
                    },
                .inputReady = [this] { return input.arrived(); },
                .inputIsTerminal = [this] { return terminal_; },
                .inputEchoesOnOutput = [this] { return echoesOnOutput_; }};
    }

    ScriptedInput input;
    std::string output;

private:
    bool terminal_;
    bool echoesOnOutput_;
};

struct Pause {
    std::deque<Piece> typing{};
    bool terminal = false;
    bool echoesOnOutput = false;
    std::size_t inputBuffer = BufferSizes{}.input;
    // What the pause does: ends the prompt's line itself (else the echo of the player's Enter
    // does), and waits for the player, having found no line to take.
    bool programEndsTheLine = true;
    bool waitsForPlayer = false;
};

class PauseRule : public ::testing::TestWithParam<Row<Pause>> {};

// The story reads a name, a weapon and an answer, writes its ending and pauses: the pause writes
// its prompt, skips the rest of the answer's line, takes the next line, and ends the prompt's
// line unless the player's Enter was echoed as a line break onto the output after the prompt.
// Where the Enter comes after the prompt on a terminal that echoes onto the output, the prompt's
// line shows whether the pause took a line or met the end of the input.
TEST_P(PauseRule, TakesTheNextLineAndEndsThePromptsLineUnlessTheEchoOfEnterDid) {
    const Pause& c = GetParam().fields;
    FakePlatform platform(c.typing, c.terminal, c.echoesOnOutput);
    {
        StandardConsole standard(platform.calls(), {.input = c.inputBuffer});
        Console& console = standard.console();
        std::string name;
        std::string weapon;
        std::int32_t answer = 0;
        console.readWord(name);
        console.readWord(weapon);
        console.readChoice(answer);
        ASSERT_FALSE(platform.input.waited()) << "the story's own reads had their input";
        console.write("The end.");
        console.pause();
        EXPECT_FALSE(standard.finish()) << "every write went out";
    }
    EXPECT_EQ(platform.output, "The end.\n" + pausePrompt + (c.programEndsTheLine ? "\n" : ""));
    EXPECT_EQ(platform.input.waited(), c.waitsForPlayer);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, PauseRule,
    ::testing::Values(
        Row<Pause>{"pipe_enter_with_the_answer", {.typing = {"Zed club 2\n\n"}}},
        Row<Pause>{"pipe_enter_later", {.typing = {"Zed club 2\n", {"\n", false}}}},
        Row<Pause>{"pipe_carriage_return_is_no_enter",
                   {.typing = {"Zed club 2\n", {"\r", false}}, .waitsForPlayer = true}},
        Row<Pause>{"pipe_enter_not_yet_typed",
                   {.typing = {"Zed club 2\n"}, .waitsForPlayer = true}},
        Row<Pause>{"pipe_answers_typed_ahead",
                   {.typing = {"Ann sword 2 2 2\n"}, .waitsForPlayer = true}},
        Row<Pause>{"pipe_failed_answer", {.typing = {"Zed club x\n"}, .waitsForPlayer = true}},
        Row<Pause>{"terminal_enter_after_the_prompt",
                   {.typing = {"Zed club 2\n", {"\n", false}},
                    .terminal = true,
                    .echoesOnOutput = true,
                    .programEndsTheLine = false}},
        Row<Pause>{"terminal_every_word_apart",
                   {.typing = {"Zed\n", "club\n", "2\n", {"\n", false}},
                    .terminal = true,
                    .echoesOnOutput = true,
                    .programEndsTheLine = false}},
        Row<Pause>{"terminal_failed_answer_then_enter",
                   {.typing = {"Zed club x\n", {"\n", false}},
                    .terminal = true,
                    .echoesOnOutput = true,
                    .programEndsTheLine = false}},
        Row<Pause>{"terminal_rest_of_line_longer_than_the_buffer",
                   {.typing = {"Zed club 2 " + std::string(300, 'r') + "\n", {"\n", false}},
                    .terminal = true,
                    .echoesOnOutput = true,
                    .inputBuffer = 64,
                    .programEndsTheLine = false}},
        Row<Pause>{"terminal_enter_typed_ahead",
                   {.typing = {"Zed club 2\n", "\n"}, .terminal = true, .echoesOnOutput = true}},
        Row<Pause>{"terminal_enter_on_the_answers_line",
                   {.typing = {"Zed club 2\n\n"}, .terminal = true, .echoesOnOutput = true}},
        Row<Pause>{
            "raw_terminal_carriage_return_after_the_prompt",
            {.typing = {"Zed club 2\r", {"\r", false}}, .terminal = true, .echoesOnOutput = true}},
        // Enter sent as CR LF, as a telnet-like client sends it in raw mode: one line end.
        Row<Pause>{"raw_terminal_carriage_return_and_line_feed_then_nothing_yet",
                   {.typing = {"Zed club 2\r\n"},
                    .terminal = true,
                    .echoesOnOutput = true,
                    .waitsForPlayer = true}},
        Row<Pause>{"raw_terminal_carriage_return_and_line_feed_after_the_prompt",
                   {.typing = {"Zed club 2\r\n", {"\r\n", false}},
                    .terminal = true,
                    .echoesOnOutput = true}},
        Row<Pause>{"raw_terminal_carriage_returns_typed_ahead",
                   {.typing = {"Zed club 2\r\r"}, .terminal = true, .echoesOnOutput = true}},
        Row<Pause>{"terminal_with_the_output_elsewhere",
                   {.typing = {"Zed club 2\n", {"\n", false}}, .terminal = true}},
        Row<Pause>{"terminal_enter_not_yet_typed",
                   {.typing = {"Zed club 2\n"},
                    .terminal = true,
                    .echoesOnOutput = true,
                    .waitsForPlayer = true}},
        Row<Pause>{
            "terminal_input_ends_after_the_answer",
            {.typing = {"Zed club 2\n", {"", false}}, .terminal = true, .echoesOnOutput = true}},
        Row<Pause>{
            "terminal_input_ends_on_the_answers_line",
            {.typing = {"Zed club 2", "", {"", false}}, .terminal = true, .echoesOnOutput = true}},
        // The story's read met the end, yet the input goes on (a terminal after Ctrl-D): that
        // line is over, and the pause takes the next.
        Row<Pause>{"terminal_end_met_by_the_story_then_enter",
                   {.typing = {"Zed club 2", "", {"\n", false}},
                    .terminal = true,
                    .echoesOnOutput = true,
                    .programEndsTheLine = false}},
        Row<Pause>{"terminal_end_met_by_the_story_then_nothing_yet",
                   {.typing = {"Zed club 2", ""},
                    .terminal = true,
                    .echoesOnOutput = true,
                    .waitsForPlayer = true}}),
    ByLabel{});

struct LineStart {
    std::string text;  // the story's last text before the pause
    std::size_t outputBuffer = BufferSizes{}.output;
    std::string shown;  // what shows before the prompt
};

class PausePrompt : public ::testing::TestWithParam<Row<LineStart>> {};

// The pause's prompt starts a line of its own: after a text that left its line open, the pause
// ends that line first; after one that ended it, no blank line comes between. That holds for a
// text still in the buffer and for one written past it.
TEST_P(PausePrompt, StartsALineOfItsOwnWithNoBlankLineBefore) {
    const LineStart& c = GetParam().fields;
    FakePlatform platform({"\n"}, false, false);
    {
        StandardConsole standard(platform.calls(), {.output = c.outputBuffer});
        standard.console().write(c.text);
        standard.console().pause();
    }
    EXPECT_EQ(platform.output, c.shown + pausePrompt + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    AfterTheStory, PausePrompt,
    ::testing::Values(
        Row<LineStart>{"line_left_open", {.text = "The end.", .shown = "The end.\n"}},
        Row<LineStart>{"line_ended", {.text = "The end.\n", .shown = "The end.\n"}},
        Row<LineStart>{"nothing_written", {.text = "", .shown = ""}},
        Row<LineStart>{"line_left_open_past_the_buffer",
                       {.text = "The end.", .outputBuffer = 4, .shown = "The end.\n"}},
        Row<LineStart>{"line_ended_past_the_buffer",
                       {.text = "The end.\n", .outputBuffer = 4, .shown = "The end.\n"}}),
    ByLabel{});

// Once a write fails, the story plays on to its end over the same input, writing nothing more;
// the console then tells the first failure.
TEST(FailedWrite, IsToldAtTheEndWhileTheStoryReadsItsInputAsBefore) {
    FakePlatform platform({"Zed club 2\n", {"\n", false}, "rest"}, false, false);
    platform::Calls calls = platform.calls();
    int writes = 0;
    calls.writeOutput = [&](std::span<const char> /*bytes*/) {
        ++writes;
        return std::make_error_code(std::errc::broken_pipe);
    };
    StandardConsole standard(calls);
    Console& console = standard.console();
    std::string name;
    std::string weapon;
    std::int32_t answer = 0;
    console.write("Enter your hero's name:");
    console.readWord(name);
    console.readWord(weapon);
    console.readChoice(answer);
    console.write("The end.");
    console.pause();
    std::string rest;
    console.readWord(rest);

    EXPECT_EQ(name + weapon + std::to_string(answer), "Zedclub2");
    EXPECT_EQ(rest, "rest") << "the pause took the line after the answer's, as ever";
    EXPECT_EQ(standard.finish(), std::errc::broken_pipe);
    EXPECT_EQ(writes, 1) << "nothing is written once the output has failed";
}

// Where the platform has a pause command of its own, the pause is that command alone: the
// console writes nothing of its own and reads nothing.
TEST(PlatformPause, RunsThePlatformsCommandOnceInsteadOfItsOwn) {
    FakePlatform platform({{"Zed club 2\n\n", true}}, true, true);
    platform::Calls calls = platform.calls();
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
