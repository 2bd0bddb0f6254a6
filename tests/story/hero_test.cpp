#include "hero.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "expected_story.hpp"
#include "story.hpp"

namespace hero {
namespace {

using testing::Ending;

// A console over in-memory streams whose pause records where in the output it ran.
struct Stage {
    explicit Stage(const std::string& input)
        : in(input), console(in, out, [this] { pausedAt.push_back(out.str().size()); }) {}

    std::istringstream in;
    std::ostringstream out;
    std::vector<std::size_t> pausedAt;
    Console console;
};

struct ExamineCase {
    const char* label;
    const char* answer;
    std::int32_t result;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ExamineCase& c, std::ostream* os) { *os << c.label; }

class Examine : public ::testing::TestWithParam<ExamineCase> {};

TEST_P(Examine, OnlyOneAttacksEverythingElseLosesTheVillageAfterOnePause) {
    const ExamineCase& c = GetParam();
    Stage stage(c.answer);
    const Hero hero1;

    EXPECT_EQ(hero1.examine(stage.console), c.result);

    if (c.result == 1) {
        EXPECT_EQ(stage.out.str(), testing::village) << "nothing is written after the prompt";
        EXPECT_TRUE(stage.pausedAt.empty());
    } else {
        EXPECT_EQ(stage.out.str(), testing::village + testing::villagersLost);
        EXPECT_EQ(stage.pausedAt, std::vector<std::size_t>{stage.out.str().size()});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Examine,
    ::testing::Values(ExamineCase{"one", "1", 1}, ExamineCase{"plus_one", "+1\n", 1},
                      ExamineCase{"two", "2", 0}, ExamineCase{"zero", "0", 0},
                      ExamineCase{"three", "3", 0}, ExamineCase{"minus_one", "-1", 0},
                      ExamineCase{"word", "attack", 0}, ExamineCase{"nothing", "", 0}),
    [](const auto& run) { return std::string(run.param.label); });

TEST(Story, EveryBranchEndsWithExactlyOnePauseAfterItsLastText) {
    struct Branch {
        const char* input;
        Ending ending;
    };
    for (const Branch& branch :
         {Branch{"Ann axe 1 1 1", Ending::attackGoblin}, Branch{"Ann axe 1 1 2", Ending::saveGirl},
          Branch{"Ann axe 1 2", Ending::villagersLost}, Branch{"Ann axe 2", Ending::walkedAway}}) {
        SCOPED_TRACE(branch.input);
        Stage stage(branch.input);
        tellStory(stage.console);
        EXPECT_EQ(stage.out.str(), testing::storyUpToPause("Ann", "axe", branch.ending));
        EXPECT_EQ(stage.pausedAt, std::vector<std::size_t>{stage.out.str().size()});
    }
}

}  // namespace
}  // namespace hero
