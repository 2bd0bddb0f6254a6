/*
 * Drives a Console over in-memory streams and checks what its reads store, leave unread or throw,
 * and at which moment its output is shown. The two tables build a fresh console for each row, read
 * once and compare the value, the stream's fail state and the rest of the input. The later tests
 * put small stream buffers of their own under the streams: one that throws when its bytes run out,
 * one that keeps flushed text apart from waiting text, and one that refuses every write. A
 * TestHost goes with each console: its onAwaiting callback hears of each wait, and a function
 * given to its constructor takes the place of the prompted pause.
 */
#include "console.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "table.hpp"
#include "test_host.hpp"

namespace hero {
namespace {

using namespace std::string_literals;
using testing::ByLabel;
using testing::Row;
using testing::TestHost;

// Reads through the stream's buffer, not through the stream, so blanks are kept and the
// end-of-input state left by an earlier read does not matter. It uses up the input, so a second
// call would return an empty string.
std::string unread(std::istream& in) {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One row of the number table. A row that names no `left` expects the read to have used up the
// input; for a read that fails, `left` is not compared.
struct Choice {
    std::string input;
    std::optional<std::int32_t> stored;  // empty: the read fails
    std::string left{};                  // what stays unread after a read that succeeds
};

class ReadChoice : public ::testing::TestWithParam<Row<Choice>> {};

TEST_P(ReadChoice, StoresOnlyAWholeNumberThatFitsAndLeavesTheRest) {
    const Choice& c = GetParam().fields;
    std::istringstream in(c.input);
    std::ostringstream out;
    TestHost host;
    Console console(in, out, host);

    // No row stores 42, so a read that fails yet writes something shows. The standard extraction
    // does write then: 0 where there is no number, the nearest limit where the number is too
    // large.
    constexpr std::int32_t before = 42;
    std::int32_t choice = before;
    console.readChoice(choice);

    if (c.stored) {
        EXPECT_EQ(choice, *c.stored);
        // fail(), not good(): with the input "1" the read meets the end while looking for another
        // digit, which sets the end-of-input state although the number is whole.
        EXPECT_FALSE(in.fail());
        EXPECT_EQ(unread(in), c.left);
    } else {
        EXPECT_EQ(choice, before) << "a failed read must keep the value";
        EXPECT_TRUE(in.fail());
    }
}

constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

// The limits come in pairs: 2147483647 is stored and 2147483648 fails, and likewise -2147483648
// and -2147483649. Numbers are decimal and end at the first character that cannot go on with them,
// so "0x1" stores 0 and leaves "x1", and "1.5" stores 1 and leaves ".5". A sign counts only with a
// digit right after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadChoice,
    ::testing::Values(Row<Choice>{"one", {.input = "1", .stored = 1}},
                      Row<Choice>{"two_with_line", {.input = "2\n", .stored = 2, .left = "\n"}},
                      Row<Choice>{"plus_sign", {.input = "+1", .stored = 1}},
                      Row<Choice>{"minus_sign", {.input = "-1 ", .stored = -1, .left = " "}},
                      Row<Choice>{"leading_zeros", {.input = "0001", .stored = 1}},
                      Row<Choice>{"zero", {.input = "0", .stored = 0}},
                      Row<Choice>{"max", {.input = "2147483647", .stored = int32Max}},
                      Row<Choice>{"one_past_max", {.input = "2147483648", .stored = std::nullopt}},
                      Row<Choice>{"min", {.input = "-2147483648", .stored = int32Min}},
                      Row<Choice>{"one_past_min", {.input = "-2147483649", .stored = std::nullopt}},
                      Row<Choice>{"far_too_big",
                                  {.input = "99999999999999999999999", .stored = std::nullopt}},
                      Row<Choice>{"trailing_letter", {.input = "1x", .stored = 1, .left = "x"}},
                      Row<Choice>{"decimal_point", {.input = "1.5", .stored = 1, .left = ".5"}},
                      Row<Choice>{"hex_prefix", {.input = "0x1", .stored = 0, .left = "x1"}},
                      Row<Choice>{"each_whitespace_first",
                                  {.input = " \t\n\v\f\r7 8", .stored = 7, .left = " 8"}},
                      Row<Choice>{"word", {.input = "one", .stored = std::nullopt}},
                      Row<Choice>{"bare_sign", {.input = "+", .stored = std::nullopt}},
                      Row<Choice>{"sign_then_blank", {.input = "- 1", .stored = std::nullopt}},
                      Row<Choice>{"two_signs", {.input = "+-1", .stored = std::nullopt}},
                      Row<Choice>{"empty", {.input = "", .stored = std::nullopt}},
                      Row<Choice>{"only_whitespace", {.input = " \n\t", .stored = std::nullopt}}),
    ByLabel{});

struct Word {
    std::string input;
    std::optional<std::string> stored;  // empty: the read fails
    std::string left{};                 // what stays unread after a read that succeeds
};

class ReadWord : public ::testing::TestWithParam<Row<Word>> {};

TEST_P(ReadWord, TakesOneWhitespaceDelimitedRunOfAnyBytes) {
    const Word& c = GetParam().fields;
    std::istringstream in(c.input);
    std::ostringstream out;
    TestHost host;
    Console console(in, out, host);

    std::string word = "before";
    console.readWord(word);

    if (c.stored) {
        EXPECT_EQ(word, *c.stored);
        EXPECT_FALSE(in.fail());
        EXPECT_EQ(unread(in), c.left);
    } else {
        EXPECT_EQ(word, "before") << "a failed read must keep the content";
        EXPECT_TRUE(in.fail());
    }
}

// The row with a NUL needs the `s` suffix on its literals: a plain literal turned into a string
// would stop at the first NUL and be empty. Its bytes above 0x7f must count as part of the word,
// so the read ends only at the line break, which stays unread like every other blank after a word.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadWord,
    ::testing::Values(
        Row<Word>{"plain", {.input = "Ann", .stored = "Ann"}},
        Row<Word>{"stops_at_blank",
                  {.input = "Sir Lancelot", .stored = "Sir", .left = " Lancelot"}},
        Row<Word>{"each_whitespace_first",
                  {.input = " \t\n\v\f\rAnn\r\n", .stored = "Ann", .left = "\r\n"}},
        Row<Word>{"punctuation_and_digits", {.input = "x-1.5!?'\"", .stored = "x-1.5!?'\""}},
        Row<Word>{
            "nul_and_8_bit_bytes",
            {.input = "\0\xff\xe9\x80\xa0z\n"s, .stored = "\0\xff\xe9\x80\xa0z"s, .left = "\n"}},
        Row<Word>{"empty", {.input = "", .stored = std::nullopt}},
        Row<Word>{"only_whitespace", {.input = "  \n\t\n", .stored = std::nullopt}}),
    ByLabel{});

TEST(ReadAfterFailure, FailsAtOnceWithoutConsumingAndKeepsEveryValue) {
    // The first read stops at the "x" and fails. A later readWord that ignored the failure would
    // find "x" there and store it, so it is the word "kept" that shows the failure lasts.
    std::istringstream in("x 1 Ann");
    std::ostringstream out;
    TestHost host;
    Console console(in, out, host);

    std::int32_t first = 5;
    console.readChoice(first);
    ASSERT_EQ(first, 5);

    std::int32_t second = 6;
    std::string word = "kept";
    console.readChoice(second);
    console.readWord(word);
    EXPECT_EQ(second, 6);
    EXPECT_EQ(word, "kept");
    EXPECT_TRUE(in.fail());
}

// The first read succeeds although it runs into the end of the input; only the read after it, with
// nothing left to take, fails and leaves the 9 alone.
TEST(ReadAfterFailure, InputEndingRightAfterAValueFailsTheNextRead) {
    std::istringstream in("1");
    std::ostringstream out;
    TestHost host;
    Console console(in, out, host);

    std::int32_t first = 0;
    std::int32_t second = 9;
    console.readChoice(first);
    console.readChoice(second);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 9);
}

// A stream buffer's areas are pointers into its text, moved by arithmetic.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic)

// Input that hands over its bytes and then runs out of memory, as a word too long to hold does.
class InputThatRunsOutOfMemory : public std::streambuf {
public:
    // The whole text is the get area from the start, so the stream reads it without a call to this
    // class. The pointers lead into text_, which must therefore stay unchanged while the buffer is
    // in use.
    explicit InputThatRunsOutOfMemory(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // Called once the get area is used up. Returning end of file here would make the cut text look
    // like a whole word.
    int_type underflow() override { throw std::bad_alloc(); }

private:
    std::string text_;
};

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)

// A stream keeps what it read when memory runs out mid-word and only sets its bad state: the
// story would go on with a cut name. The console lets the exception out instead.
TEST(ReadOutOfMemory, TheExceptionPassesOutInsteadOfACutWordOrAFailedChoice) {
    // No blank follows "Lance", so the reader must ask for a sixth byte to learn whether the word
    // is over, and that request throws. "12" below works the same way: a third digit might follow.
    InputThatRunsOutOfMemory buffer("Lance");
    std::istream in(&buffer);
    std::ostringstream out;
    TestHost host;
    Console console(in, out, host);
    std::string word;
    EXPECT_THROW(console.readWord(word), std::bad_alloc);

    InputThatRunsOutOfMemory digits("12");
    std::istream numbers(&digits);
    Console choices(numbers, out, host);
    std::int32_t choice = 0;
    EXPECT_THROW(choices.readChoice(choice), std::bad_alloc);
}

// An output buffer that shows what has reached the console (been flushed) and what has not.
class ConsoleScreen : public std::streambuf {
public:
    std::string shown;
    std::string pending;

protected:
    // No put area is ever set, so every character comes through here or through xsputn and lands
    // in `pending`. not_eof keeps a call without a character from looking like a failure.
    int_type overflow(int_type ch) override {
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            pending.push_back(traits_type::to_char_type(ch));
        }
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending.append(text, static_cast<std::size_t>(count));
        return count;
    }
    // A flush of the stream ends up here, the only place where text moves from `pending` to
    // `shown`.
    int sync() override {
        shown += pending;
        pending.clear();
        return 0;
    }
};

// Before each read and the pause, whoever shows the player the question is told what the story
// waits for, once what was written is shown: at the pause, its prompt on a line of its own.
TEST(Awaiting, IsToldOfEachReadAndThePauseOnceThePromptIsShown) {
    // Holds a copy of the screen as it was at the moment of the call, so the comparison proves the
    // order: text is flushed first, then the wait is told.
    struct Told {
        Awaited awaited;
        std::string shown;
        bool operator==(const Told&) const = default;
    };
    ConsoleScreen screen;
    std::ostream out(&screen);
    // The first line break ends the answer's line and the second is the line the pause takes, so
    // nothing is left at the end.
    std::istringstream in("Ann 1\n\n");
    std::vector<Told> told;
    TestHost host;
    host.onAwaiting = [&](Awaited awaited) { told.push_back({awaited, screen.shown}); };
    Console console(in, out, host);
    std::string word;
    std::int32_t choice = 0;
    console.write("name:");
    console.readWord(word);
    console.write("Press 1 to Run or 2 to Hide");
    console.readChoice(choice);
    console.write("The end.");
    console.pause();
    // "The end." leaves its line open, so the pause writes a line break before its prompt. The
    // line break after the prompt is missing here and present in the final screen below, because
    // it is written only after the wait.
    EXPECT_EQ(told, (std::vector<Told>{{Awaited::word, "name:"},
                                       {Awaited::choice, "name:Press 1 to Run or 2 to Hide"},
                                       {Awaited::pause,
                                        "name:Press 1 to Run or 2 to Hide"
                                        "The end.\nPress Enter to continue . . . "}}));
    EXPECT_EQ(screen.shown,
              "name:Press 1 to Run or 2 to HideThe end.\nPress Enter to continue . . . \n");
    EXPECT_EQ(unread(in), "") << "the pause took the line after the answer's";
}

// An output that takes nothing: every write to it fails.
class BrokenScreen : public std::streambuf {
protected:
    // Returning end of file here, and a count of 0 from xsputn, is how a buffer tells its stream
    // that a write failed; the stream then sets its bad state.
    int_type overflow(int_type /*ch*/) override { return traits_type::eof(); }
    std::streamsize xsputn(const char* /*text*/, std::streamsize /*count*/) override { return 0; }
};

// Once a write has failed, nobody sees what the story asks: every read fails at once, reading
// nothing and keeping every value, and neither pause waits, however the streams under the
// console would have gone on.
TEST(AfterAFailedWrite, NothingIsReadAndThePauseDoesNotWait) {
    for (const bool byCommand : {false, true}) {
        BrokenScreen screen;
        std::ostream out(&screen);
        std::istringstream in("Ann 1\n\n");
        bool paused = false;
        // A null function leaves the host without a pause command, so the first round takes the
        // prompted pause and the second the command.
        TestHost host(byCommand ? std::function<void()>([&] { paused = true; }) : nullptr);
        bool toldOfAWait = false;
        host.onAwaiting = [&](Awaited /*awaited*/) { toldOfAWait = true; };
        Console console(in, out, host);
        console.write("Enter your hero's name:");
        std::string word = "kept";
        std::int32_t choice = 7;
        console.readWord(word);
        console.readChoice(choice);
        console.pause();
        EXPECT_EQ(word, "kept");
        EXPECT_EQ(choice, 7);
        EXPECT_FALSE(paused);
        EXPECT_FALSE(toldOfAWait) << "nobody is shown how to answer";
        // "Ann 1" and two line breaks make seven bytes, all still in the buffer.
        EXPECT_EQ(in.rdbuf()->in_avail(), 7) << "nothing of the input was taken";
    }
}

TEST(Output, WritesExactBytesAndShowsThemBeforeEveryWaitAndThePause) {
    ConsoleScreen screen;
    std::ostream out(&screen);
    std::istringstream in("Ann 1");
    std::string shownAtPause;
    // Copies the screen when the pause command runs, so a flush that came only afterwards would be
    // noticed. As the command replaces the prompted pause, the input needs no line after the "1".
    TestHost host([&] { shownAtPause = screen.shown; });
    Console console(in, out, host);

    // The `s` suffix keeps the leading NUL, and with it the whole prompt.
    const std::string prompt = "\0\xff name: "s;
    console.write(prompt);
    EXPECT_EQ(screen.shown, "") << "a written text waits in the buffer";

    std::string word;
    console.readWord(word);
    EXPECT_EQ(screen.shown, prompt) << "the prompt must be shown before the read waits";

    console.write("choice:");
    std::int32_t choice = 0;
    console.readChoice(choice);
    EXPECT_EQ(screen.shown, prompt + "choice:");

    console.write("line");
    console.endLine();
    EXPECT_EQ(screen.shown, prompt + "choice:line\n") << "ending a line shows it";

    console.write("last text");
    console.pause();
    // The pause itself added the line break after "last text", before it ran the command.
    EXPECT_EQ(shownAtPause, prompt + "choice:line\nlast text\n") << "on a line of its own";
    EXPECT_EQ(screen.pending, "");
}

}  // namespace
}  // namespace hero
