// Every allocation a run makes, failed in turn: a test build of the program (failing_new.cpp)
// fails the Nth, for every N up to as many as the whole run makes. Each time the program stops
// plainly, with the memory line and status 1, and what it wrote is a prefix of what the whole
// run writes: never an abort, a signal, or a story gone on with a cut word.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "expected_story.hpp"
#include "table.hpp"

namespace hero::testing {
namespace {

// Words longer than the input buffer, so that each grows, as it is read across reads, into
// room it asks for again and again, and its copy takes as much again.
const std::string name(std::size_t{70} << 10, 'n');
const std::string weapon(std::size_t{90} << 10, 'w');

struct Allocating {
    std::vector<std::string> arguments{};
    std::string input{};
    std::string output{};  // what the whole run writes on standard output
    std::string errors{};  // and on standard error
    int status = 0;
};

std::string story(Ending ending) { return storyThenPausePrompt(name, weapon, ending) + "\n"; }

const auto runs = ::testing::Values(
    Row<Allocating>{
        "attack_goblin",
        {.input = name + " " + weapon + " 1 1 1\n", .output = story(Ending::attackGoblin)}},
    Row<Allocating>{"save_girl",
                    {.input = name + " " + weapon + " 1 1 2\n", .output = story(Ending::saveGirl)}},
    Row<Allocating>{
        "villagers_lost",
        {.input = name + " " + weapon + " 1 2\n", .output = story(Ending::villagersLost)}},
    Row<Allocating>{"walked_away",
                    {.input = name + " " + weapon + " 2\n", .output = story(Ending::walkedAway)}},
    Row<Allocating>{"usage_error",
                    {.arguments = {"--" + name},
                     .errors = "hero: unknown option '--" + name +
                               "'\nTry 'hero --help' for more information.\n",
                     .status = 2}});

// Runs the test build with one setting of its own in the environment.
RunResult runWith(const char* setting, const std::string& value, const Allocating& run) {
    ::setenv(setting, value.c_str(), 1);  // NOLINT(concurrency-mt-unsafe): one thread
    std::vector<std::string> command{HERO_FAILING_PROGRAM};
    command.insert(command.end(), run.arguments.begin(), run.arguments.end());
    RunResult result = runWithInput(command, run.input, patience);
    ::unsetenv(setting);  // NOLINT(concurrency-mt-unsafe): one thread
    return result;
}

class EveryAllocation : public ::testing::TestWithParam<Row<Allocating>> {};

TEST_P(EveryAllocation, FailedInTurnStopsTheRunPlainlyWithAPrefixOfItsOutput) {
    const Allocating& c = GetParam().fields;
    const RunResult whole = runWith("HERO_TEST_COUNT_ALLOCATIONS", "1", c);
    ASSERT_EQ(whole.exitCode, c.status) << whole.errors;
    ASSERT_EQ(whole.output, c.output);
    ASSERT_TRUE(whole.errors.starts_with(c.errors)) << whole.errors;
    const int made = std::stoi(whole.errors.substr(c.errors.size()));
    ASSERT_GT(made, 0) << "the run must allocate, or this test shows nothing";

    for (int failing = 1; failing <= made; ++failing) {
        SCOPED_TRACE(::testing::Message() << "allocation " << failing << " of " << made);
        const RunResult run = runWith("HERO_TEST_FAIL_ALLOCATION", std::to_string(failing), c);
        ASSERT_EQ(run.exitCode, 1) << run.errors;
        ASSERT_EQ(run.errors, "hero: not enough memory to go on\n");
        ASSERT_TRUE(c.output.starts_with(run.output)) << run.output;
    }
    // Past the last allocation nothing fails: the run is whole again.
    const RunResult past = runWith("HERO_TEST_FAIL_ALLOCATION", std::to_string(made + 1), c);
    EXPECT_EQ(past.exitCode, c.status);
    EXPECT_EQ(past.output, c.output);
}

INSTANTIATE_TEST_SUITE_P(Runs, EveryAllocation, runs, ByLabel{});

}  // namespace
}  // namespace hero::testing
