// The built program driven over pipes as a player would: every prompt must be readable before
// the program waits for its answer, and the pause must wait for the player's next line, however
// the input arrives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.hpp"
#include "expected_story.hpp"
#include "first_difference.hpp"
#include "pause_timings.hpp"
#include "program_under_test.hpp"
#include "table.hpp"

namespace hero::testing {
namespace {

// Bound while this file's globals are initialised, so get() is called before main rather than
// inside a test.
const ProgramUnderTest& underTest = ProgramUnderTest::get();

// Reads until the output, as the story wrote it, is exactly `expected`; fails at the first byte
// that differs.
::testing::AssertionResult readUntilShown(ChildProcess& hero, const std::string& expected) {
    // Equality rather than a prefix match: if the program ran on and wrote the next text before it
    // had its answer, the output would no longer equal what is expected here.
    return hero.readUntil(
        [&](const std::string& output) { return underTest.asWritten(output) == expected; },
        patience,
        [&](const std::string& output) {
            // Gives up as soon as the output can no longer become the expected text, so a wrong
            // story need not use up the whole of `patience`.
            return offTheWayTo(underTest.asWritten(output), expected);
        });
}

::testing::AssertionResult readUntilPause(ChildProcess& hero, const std::string& story,
                                          PauseState state) {
    return hero.readUntil(
        [&](const std::string& output) {
            return static_cast<bool>(underTest.isStoryThenPause(output, story, state));
        },
        patience,
        [&](const std::string& output) {
            return underTest.astrayFromStoryThenPause(output, story, state);
        });
}

TEST(Interactive, EachPromptIsShownBeforeItsAnswerAndThePauseWaitsForALine) {
    ChildProcess hero(underTest.command());
    // Each expected text below is everything shown since the start, not just the newest part, so
    // it grows with every answer until `scene` is complete.
    const std::string scene = prompts + opening("Ann") + village + dilemmaScene("Ann", "axe");
    const std::string story = scene + saveGirl;
    ASSERT_TRUE(readUntilShown(hero, namePrompt));
    hero.send("Ann\n");
    ASSERT_TRUE(readUntilShown(hero, prompts));
    hero.send("axe\n");
    ASSERT_TRUE(readUntilShown(hero, prompts + opening("Ann")));
    hero.send("1\n");
    ASSERT_TRUE(readUntilShown(hero, prompts + opening("Ann") + village));
    hero.send("1\n");
    ASSERT_TRUE(readUntilShown(hero, scene));
    hero.send("2\n");
    ASSERT_TRUE(readUntilPause(hero, story, PauseState::waiting));
    // A false result means there was still no exit after `stillWaiting`; this has to be checked
    // before the line break below is sent, as that ends the pause.
    ASSERT_FALSE(hero.waitForExit(stillWaiting)) << "the pause must wait for the player";

    hero.send("\n");
    EXPECT_EQ(hero.waitForExit(patience), 0);
    EXPECT_TRUE(readUntilPause(hero, story, PauseState::done));
}

TEST(Interactive, ClosingTheInputAtThePauseEndsTheProgramWithZero) {
    ChildProcess hero(underTest.command());
    hero.send("Ann axe 2\n");
    // The input is closed only once the pause is showing, so its end is met by the pause and not
    // by a read of an answer.
    ASSERT_TRUE(readUntilPause(hero, storyUpToPause("Ann", "axe", Ending::walkedAway),
                               PauseState::waiting));
    hero.closeInput();
    EXPECT_EQ(hero.waitForExit(patience), 0);
}

class Pause : public ::testing::TestWithParam<Row<PauseTiming>> {};

// The input is never closed, so a pause that waits wrongly hangs.
TEST_P(Pause, TakesTheLineAfterTheLastAnswersLineWhetherItCameWithItOrLater) {
    const PauseTiming& c = GetParam().fields;
    if (c.posixOnly && underTest.isWindows()) {
        GTEST_SKIP() << "the Windows pause reads the interpreter's own handle";
    }
    const std::string story = storyUpToPause(c.name, c.weapon, c.ending);
    ChildProcess hero(underTest.command());
    // A row needs at least one piece, as front() of an empty list is undefined. With a single
    // piece the loop below does nothing.
    hero.send(c.pieces.front());
    for (std::size_t i = 1; i < c.pieces.size(); ++i) {
        // Holding each later piece back until the pause shows makes it arrive after the story has
        // taken its last answer.
        ASSERT_TRUE(readUntilPause(hero, story, PauseState::waiting));
        hero.send(c.pieces[i]);
    }
    // Where the pieces already hold the line that ends the pause, nothing more is sent, and a
    // pause that missed it fails at the wait for exit.
    if (!c.endsByItself) {
        ASSERT_TRUE(readUntilPause(hero, story, PauseState::waiting));
        ASSERT_FALSE(hero.waitForExit(stillWaiting)) << "the pause must wait for a new line";
        hero.send("\n");
    }
    EXPECT_EQ(hero.waitForExit(patience), 0) << "the pause did not end";
    EXPECT_TRUE(underTest.isStoryThenPause(hero.output(), story, PauseState::done));
}

// GoogleTest needs test names to be unique within a suite, so each row must have a label of its
// own.
INSTANTIATE_TEST_SUITE_P(Timings, Pause, ::testing::ValuesIn(pauseTimings), ByLabel{});

}  // namespace
}  // namespace hero::testing
