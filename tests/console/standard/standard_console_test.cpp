#include "standard_console.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <system_error>

#include "expected_story.hpp"
#include "fake_streams.hpp"
#include "pause_timings.hpp"
#include "same_text.hpp"
#include "scripted_input.hpp"
#include "story.hpp"
#include "table.hpp"

namespace hero {
namespace {

using testing::pausePrompt;

using testing::ByLabel;
using testing::Piece;
using testing::Row;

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
    testing::FakeStreams platform(c.typing, c.terminal, c.echoesOnOutput);
    {
        StandardConsole standard(platform, platform, {.input = c.inputBuffer});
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
        EXPECT_FALSE(standard.finish()) << "every read and write went through";
    }
    EXPECT_EQ(platform.output, "The end.\n" + pausePrompt + (c.programEndsTheLine ? "\n" : ""));
    EXPECT_EQ(platform.input.waited(), c.waitsForPlayer);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, PauseRule,
    ::testing::Values(
        Row<Pause>{"pipe_carriage_return_is_no_enter",
                   {.typing = {"Zed club 2\n", {"\r", false}}, .waitsForPlayer = true}},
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
        // The line feed of the answer's CR LF comes in a read of its own, after the answer's
        // line was taken: it still ends no line, and the pause waits for Enter.
        Row<Pause>{"raw_terminal_line_feed_of_the_answers_enter_arriving_later",
                   {.typing = {"Zed club 2\r", {"\n", false}, {"\r", false}},
                    .terminal = true,
                    .echoesOnOutput = true}},
        Row<Pause>{"raw_terminal_line_feed_of_the_answers_enter_then_nothing_yet",
                   {.typing = {"Zed club 2\r", {"\n", false}},
                    .terminal = true,
                    .echoesOnOutput = true,
                    .waitsForPlayer = true}},
        // Text between the answer's carriage return and a line feed: that line feed ends a line
        // of its own, and the pause.
        Row<Pause>{"raw_terminal_text_between_carriage_return_and_line_feed",
                   {.typing = {"Zed club 2\r", {"go\n", false}},
                    .terminal = true,
                    .echoesOnOutput = true,
                    .programEndsTheLine = false}},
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

class PauseOverAPipe : public ::testing::TestWithParam<Row<testing::PauseTiming>> {};

// The whole story over a pipe, its input arriving as the program's tests send it: the pause
// takes the line after the last answer's, and waits for the player where none has come yet.
TEST_P(PauseOverAPipe, TakesTheLineAfterTheLastAnswersLineWhetherItCameWithItOrLater) {
    const testing::PauseTiming& c = GetParam().fields;
    std::deque<Piece> typing;
    for (const std::string& piece : c.pieces) {
        typing.emplace_back(piece, typing.empty());
    }
    testing::FakeStreams platform(typing, false, false);
    {
        StandardConsole standard(platform, platform);
        tellStory(standard.console());
        EXPECT_FALSE(standard.finish());
    }
    EXPECT_TRUE(testing::sameText(
        platform.output, testing::storyThenPausePrompt(c.name, c.weapon, c.ending) + "\n"));
    EXPECT_EQ(platform.input.waited(), !c.endsByItself);
}

INSTANTIATE_TEST_SUITE_P(Timings, PauseOverAPipe, ::testing::ValuesIn(testing::pauseTimings),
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
    testing::FakeStreams platform({"\n"}, false, false);
    {
        StandardConsole standard(platform, platform, {.output = c.outputBuffer});
        standard.console().write(c.text);
        standard.console().pause();
    }
    EXPECT_TRUE(testing::sameText(platform.output, c.shown + pausePrompt + "\n"));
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

// The input ends, or a read fails, after the name: the story goes on alike, the pause included,
// and only what the console tells at the end differs. A failed read is not tried again.
struct InputEnd {
    Piece end;
    std::optional<StreamFailure> told{};
};

class EndOfInput : public ::testing::TestWithParam<Row<InputEnd>> {};

TEST_P(EndOfInput, AFailedReadPlaysAsTheEndOfTheInputAndIsToldAtTheEnd) {
    const InputEnd& c = GetParam().fields;
    testing::FakeStreams platform({"Zed", c.end}, false, false);
    StandardConsole standard(platform, platform);
    Console& console = standard.console();
    std::string name;
    std::string weapon = "none";
    std::int32_t answer = 0;
    console.readWord(name);
    console.readWord(weapon);
    console.readChoice(answer);
    const int readsBeforeThePause = platform.input.reads();
    console.write("The end.");
    console.pause();

    EXPECT_EQ(name + " " + weapon + " " + std::to_string(answer), "Zed none 0");
    EXPECT_EQ(platform.output, "The end.\n" + pausePrompt + "\n");
    const std::optional<StreamFailure> told = standard.finish();
    EXPECT_EQ(told.has_value(), c.told.has_value());
    if (told && c.told) {
        EXPECT_EQ(told->stream, c.told->stream);
        EXPECT_EQ(told->cause, c.told->cause);
        EXPECT_EQ(platform.input.reads(), readsBeforeThePause) << "no read after a failed one";
    }
}

INSTANTIATE_TEST_SUITE_P(
    AfterTheName, EndOfInput,
    ::testing::Values(Row<InputEnd>{"input_ends", {.end = ""}},
                      Row<InputEnd>{"read_fails",
                                    {.end = Piece::failedRead(std::errc::io_error),
                                     .told = StreamFailure{StreamFailure::Stream::input,
                                                           make_error_code(std::errc::io_error)}}}),
    ByLabel{});

// Once a write fails, nobody sees what the story writes or asks next: the whole story runs
// through without reading anything more, or waiting at the pause, or writing again, and the
// console tells the failure at the end. Where the platform has a pause command, it is not run
// either. The output fails at every byte of every ending up to the wait, the pause's line break
// and prompt included, with every answer but the pause's Enter typed.
TEST(FailedWrite, AtAnyByteStopsAllReadingAndThePauseAndIsToldAtTheEnd) {
    for (const testing::ToAnEnding& play : testing::toEachEnding) {
        for (const bool pauseCommand : {false, true}) {
            const std::string story = testing::storyUpToPause("Ann", "axe", play.ending);
            const std::string whole =
                pauseCommand ? story + testing::pauseLineStart(story)
                             : testing::storyThenPausePrompt("Ann", "axe", play.ending);
            for (std::size_t room = 0; room < whole.size(); ++room) {
                SCOPED_TRACE(::testing::Message()
                             << "the output failing after " << room << " bytes of " << play.answers
                             << (pauseCommand ? ", with a pause command" : ""));
                testing::FakeStreams platform({std::string(play.answers)});
                platform.room = room;
                platform.failure = std::make_error_code(std::errc::file_too_large);
                if (pauseCommand) {
                    platform.pauseCommand = [] {
                        ADD_FAILURE() << "no pause command run for no one";
                    };
                }
                StandardConsole standard(platform, platform);
                tellStory(standard.console());
                const std::optional<StreamFailure> told = standard.finish();

                EXPECT_FALSE(platform.input.waited()) << "the pause waits for no one";
                ASSERT_TRUE(told);
                EXPECT_EQ(told->stream, StreamFailure::Stream::output);
                EXPECT_EQ(told->cause, std::errc::file_too_large);
                ASSERT_TRUE(testing::sameText(platform.output, whole.substr(0, room)));
            }
        }
    }
}

// A read that failed, then a write: the first failure is the one told.
TEST(FailedRead, IsToldBeforeAWriteThatFailedAfterIt) {
    testing::FakeStreams platform({Piece::failedRead(std::errc::bad_file_descriptor)}, false,
                                  false);
    platform.failFrom = 0;
    StandardConsole standard(platform, platform);
    std::string name;
    standard.console().readWord(name);
    standard.console().write("The end.");
    standard.console().pause();
    const std::optional<StreamFailure> told = standard.finish();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->stream, StreamFailure::Stream::input);
    EXPECT_EQ(told->cause, std::errc::bad_file_descriptor);
}

// Where the platform has a pause command of its own, the pause is that command alone, on a line
// of its own: the console ends a line the story left open, and otherwise writes and reads
// nothing.
struct CommandPause {
    std::string text;
    std::string shownFirst;
};

class PlatformPause : public ::testing::TestWithParam<Row<CommandPause>> {};

TEST_P(PlatformPause, RunsThePlatformsCommandOnceOnALineOfItsOwn) {
    const CommandPause& c = GetParam().fields;
    testing::FakeStreams platform({{"Zed club 2\n\n", true}}, true, true);
    int commands = 0;
    platform.pauseCommand = [&] {
        ++commands;
        EXPECT_EQ(platform.output, c.shownFirst) << "the story's output goes first";
    };
    std::string rest;
    {
        StandardConsole standard(platform, platform);
        standard.console().write(c.text);
        standard.console().pause();
        std::string name;
        standard.console().readWord(name);
        standard.console().readWord(rest);
    }
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(platform.output, c.shownFirst);
    EXPECT_EQ(rest, "club") << "the input is the story's still";
}

INSTANTIATE_TEST_SUITE_P(
    AfterTheStory, PlatformPause,
    ::testing::Values(
        Row<CommandPause>{"line_left_open", {.text = "The end.", .shownFirst = "The end.\n"}},
        Row<CommandPause>{"line_ended", {.text = "The end.\n", .shownFirst = "The end.\n"}}),
    ByLabel{});

}  // namespace
}  // namespace hero
