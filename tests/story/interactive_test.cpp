// The built program driven over pipes as a player would: every prompt must be readable before
// the program waits for its answer, and the pause must wait for the player.

#include <gtest/gtest.h>

#include <string>

#include "child_process.hpp"
#include "expected_story.hpp"
#include "program_under_test.hpp"

namespace hero::testing {
namespace {

constexpr milliseconds patience(20000);
// How long a program that should be waiting is watched to make sure it does not go on.
constexpr milliseconds stillWaiting(300);

const ProgramUnderTest& program = ProgramUnderTest::get();

// Reads until the output, as the story wrote it, is exactly `expected`.
bool readUntilShown(ChildProcess& hero, const std::string& expected) {
    return hero.readUntil(
        [&](const std::string& output) { return program.asWritten(output) == expected; }, patience);
}

bool readUntilPause(ChildProcess& hero, const std::string& story, PauseState state) {
    return hero.readUntil(
        [&](const std::string& output) { return program.isStoryThenPause(output, story, state); },
        patience);
}

// Plays to the pause, answering each question only once its prompt has been read.
void playToPause(ChildProcess& hero) {
    const std::string scene = prompts + opening("Ann") + village + dilemmaScene("Ann", "axe");
    ASSERT_TRUE(readUntilShown(hero, "Enter your hero's name:\n")) << hero.output();
    hero.send("Ann\n");
    ASSERT_TRUE(readUntilShown(hero, prompts)) << hero.output();
    hero.send("axe\n");
    ASSERT_TRUE(readUntilShown(hero, prompts + opening("Ann"))) << hero.output();
    hero.send("1\n");
    ASSERT_TRUE(readUntilShown(hero, prompts + opening("Ann") + village)) << hero.output();
    hero.send("1\n");
    ASSERT_TRUE(readUntilShown(hero, scene)) << hero.output();
    hero.send("2\n");
    ASSERT_TRUE(readUntilPause(hero, scene + saveGirl, PauseState::waiting)) << hero.output();
}

TEST(Interactive, EachPromptIsShownBeforeItsAnswerAndThePauseWaitsForALine) {
    ChildProcess hero(program.command());
    playToPause(hero);
    ASSERT_FALSE(hero.waitForExit(stillWaiting)) << "the pause must wait for the player";

    hero.send("\n");
    EXPECT_EQ(hero.waitForExit(patience), 0);
    EXPECT_TRUE(
        readUntilPause(hero, storyUpToPause("Ann", "axe", Ending::saveGirl), PauseState::done))
        << hero.output();
}

TEST(Interactive, ClosingTheInputAtThePauseEndsTheProgramWithZero) {
    ChildProcess hero(program.command());
    playToPause(hero);
    hero.closeInput();
    EXPECT_EQ(hero.waitForExit(patience), 0);
}

TEST(Interactive, AnswersTypedAheadOrAFailedReadDoNotEndThePause) {
    struct Line {
        const char* typed;
        Ending ending;
    };
    for (const Line& line : {Line{"Ann axe 1 1 1\n", Ending::attackGoblin},
                             Line{"Ann axe 1 x\n", Ending::villagersLost}}) {
        SCOPED_TRACE(line.typed);
        ChildProcess hero(program.command());
        ASSERT_TRUE(readUntilShown(hero, "Enter your hero's name:\n")) << hero.output();
        hero.send(line.typed);
        ASSERT_TRUE(
            readUntilPause(hero, storyUpToPause("Ann", "axe", line.ending), PauseState::waiting))
            << hero.output();
        EXPECT_FALSE(hero.waitForExit(stillWaiting)) << "the pause must wait for a new line";
        hero.send("\n");
        EXPECT_EQ(hero.waitForExit(patience), 0);
    }
}

}  // namespace
}  // namespace hero::testing
