// The built program driven over pipes as a player would: every prompt must be readable before
// the program waits for its answer, and the pause must wait for the player.

#include <gtest/gtest.h>

#include <string>

#include "child_process.hpp"
#include "expected_story.hpp"

namespace hero::testing {
namespace {

constexpr milliseconds patience(10000);
// How long a program that should be waiting is watched to make sure it does not go on.
constexpr milliseconds stillWaiting(300);

const std::string pausePrompt = "Press Enter to continue . . . ";

// Plays up to the pause, answering each prompt only once it has been read.
void playToPause(ChildProcess& hero) {
    ASSERT_TRUE(hero.readUntilEndsWith("Enter your hero's name:\n", patience)) << hero.output();
    hero.send("Ann\n");
    ASSERT_TRUE(hero.readUntilEndsWith("Enter you weapon of choice:\n", patience));
    hero.send("axe\n");
    ASSERT_TRUE(hero.readUntilEndsWith("Press 1 to Examine or 2 to Ignore\n", patience));
    hero.send("1\n");
    ASSERT_TRUE(hero.readUntilEndsWith("Press 1 to Attack or 2 to Ignore.", patience));
    hero.send("1\n");
    ASSERT_TRUE(
        hero.readUntilEndsWith("Press 1 to attack the goblin or 2 to save the girl.", patience));
    hero.send("2\n");
    ASSERT_TRUE(hero.readUntilEndsWith(pausePrompt, patience)) << hero.output();
    EXPECT_EQ(hero.output(), storyUpToPause("Ann", "axe", Ending::saveGirl) + pausePrompt);
}

TEST(Interactive, EachPromptIsShownBeforeItsAnswerAndThePauseWaitsForALine) {
    ChildProcess hero({HERO_PROGRAM});
    playToPause(hero);
    ASSERT_FALSE(hero.waitForExit(stillWaiting)) << "the pause must wait for the player";

    hero.send("\n");
    EXPECT_EQ(hero.waitForExit(patience), 0);
    EXPECT_TRUE(hero.readUntilEndsWith(pausePrompt + "\n", patience));
}

TEST(Interactive, ClosingTheInputAtThePauseEndsTheProgramWithZero) {
    ChildProcess hero({HERO_PROGRAM});
    playToPause(hero);
    hero.closeInput();
    EXPECT_EQ(hero.waitForExit(patience), 0);
}

TEST(Interactive, AnswersTypedAheadOrAFailedReadDoNotEndThePause) {
    for (const char* line : {"Ann axe 1 1 1\n", "Ann axe 1 x\n"}) {
        SCOPED_TRACE(line);
        ChildProcess hero({HERO_PROGRAM});
        ASSERT_TRUE(hero.readUntilEndsWith("Enter your hero's name:\n", patience));
        hero.send(line);
        ASSERT_TRUE(hero.readUntilEndsWith(pausePrompt, patience)) << hero.output();
        EXPECT_FALSE(hero.waitForExit(stillWaiting)) << "the pause must wait for a new line";
        hero.send("\n");
        EXPECT_EQ(hero.waitForExit(patience), 0);
    }
}

}  // namespace
}  // namespace hero::testing
