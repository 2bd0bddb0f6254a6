/*
 * Runs the village scene and the whole story over in-memory streams, and compares the text written
 * and the moments of pausing with what is expected. Each case builds a fresh Stage, whose console
 * writes to `out` and whose pause command notes the length of `out` at that moment. A pause is
 * thus checked by position: an entry equal to the final length means that no text followed it.
 */
#include "hero.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "expected_story.hpp"
#include "same_text.hpp"
#include "story.hpp"
#include "table.hpp"
#include "test_host.hpp"

namespace hero {
namespace {

// A console over in-memory streams whose pause, a command, records where in the output it ran.
struct Stage {
    // The pause command holds `this`, so a Stage has to stay where it was built. A pause after 40
    // bytes of output adds 40 to `pausedAt`.
    explicit Stage(const std::string& input)
        : in(input),
          host([this] { pausedAt.push_back(out.str().size()); }),
          console(in, out, host) {}

    // Members are built in this order: the console comes last because it is given the streams and
    // the host.
    std::istringstream in;
    std::ostringstream out;
    std::vector<std::size_t> pausedAt;
    testing::TestHost host;
    Console console;
};

struct TypedAnswer {
    const char* answer;
    std::int32_t result;
};

class Examine : public ::testing::TestWithParam<testing::Row<TypedAnswer>> {};

TEST_P(Examine, OnlyOneAttacksEverythingElseLosesTheVillageAfterOnePause) {
    const TypedAnswer& c = GetParam().fields;
    Stage stage(c.answer);
    const Hero hero1;

    EXPECT_EQ(hero1.examine(stage.console), c.result);

    if (c.result == 1) {
        EXPECT_TRUE(testing::sameText(stage.out.str(), testing::village))
            << "nothing is written after the prompt";
        EXPECT_TRUE(stage.pausedAt.empty());
    } else {
        EXPECT_TRUE(testing::sameText(stage.out.str(), testing::village + testing::villagersLost));
        // Comparing with a vector of one element checks the count and the place together: a second
        // pause, or text after the first, makes the two differ.
        EXPECT_EQ(stage.pausedAt, std::vector<std::size_t>{stage.out.str().size()});
    }
}

// A word that is no number and an empty input are expected to give 0, like a wrong number, while
// "+1" counts as 1.
INSTANTIATE_TEST_SUITE_P(
    Answers, Examine,
    ::testing::Values(testing::Row<TypedAnswer>{"one", {.answer = "1", .result = 1}},
                      testing::Row<TypedAnswer>{"plus_one", {.answer = "+1\n", .result = 1}},
                      testing::Row<TypedAnswer>{"two", {.answer = "2", .result = 0}},
                      testing::Row<TypedAnswer>{"zero", {.answer = "0", .result = 0}},
                      testing::Row<TypedAnswer>{"three", {.answer = "3", .result = 0}},
                      testing::Row<TypedAnswer>{"minus_one", {.answer = "-1", .result = 0}},
                      testing::Row<TypedAnswer>{"word", {.answer = "attack", .result = 0}},
                      testing::Row<TypedAnswer>{"nothing", {.answer = "", .result = 0}}),
    testing::ByLabel{});

TEST(Story, EveryBranchEndsWithExactlyOnePauseAfterItsLastText) {
    for (const testing::ToAnEnding& branch : testing::toEachEnding) {
        SCOPED_TRACE(branch.answers);
        Stage stage(std::string(branch.answers));
        tellStory(stage.console);
        // The console starts the pause on a line of its own.
        const std::string story = testing::storyUpToPause("Ann", "axe", branch.ending);
        EXPECT_TRUE(testing::sameText(stage.out.str(), story + testing::pauseLineStart(story)));
        EXPECT_EQ(stage.pausedAt, std::vector<std::size_t>{stage.out.str().size()});
    }
}

}  // namespace
}  // namespace hero
