// The built program with standard streams that are not there or that break: it must neither crash
// nor hang. It plays the story to its end whatever becomes of its output, and exits with status
// 0 only when the whole story reached the output; else with 1, saying why on standard error.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <tuple>

#include "child_process.hpp"
#include "program_under_test.hpp"

namespace hero::testing {
namespace {

enum class Input { closed, devNull, answers };
enum class Output { closed, devNull, devFull, readerGone };

// The descriptor the program gets as that stream; none stands for a closed stream.
UniqueFd open(Input kind) {
    switch (kind) {
        case Input::devNull:
            return UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        case Input::answers:
            return fileWith("Ann axe 1 1 1\n");
        case Input::closed:
            break;
    }
    return {};
}

UniqueFd open(Output kind) {
    switch (kind) {
        case Output::devNull:
            return UniqueFd(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        case Output::devFull:
            return UniqueFd(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        case Output::readerGone: {
            std::array<int, 2> fds{};
            if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
                return {};
            }
            ::close(fds[0]);
            return UniqueFd(fds[1]);
        }
        case Output::closed:
            break;
    }
    return {};
}

class BrokenStreams : public ::testing::TestWithParam<std::tuple<Input, Output>> {};

TEST_P(BrokenStreams, NeitherCrashNorHangAndExitOneOnlyWhenTheOutputFailed) {
    const auto [inputKind, outputKind] = GetParam();
    const UniqueFd input = open(inputKind);
    const UniqueFd output = open(outputKind);
    const UniqueFd errors = fileWith("");
    ASSERT_EQ(input.get() < 0, inputKind == Input::closed);
    ASSERT_EQ(output.get() < 0, outputKind == Output::closed);

    const ProgramUnderTest& program = ProgramUnderTest::get();
    const std::optional<int> status = runWithStreams(program.command(), input.get(), output.get(),
                                                     milliseconds(20000), errors.get());
    if (inputKind == Input::closed && outputKind == Output::closed && !program.runsDirectly()) {
        // What runs the program here (Wine) opens files of its own, which take the numbers of
        // the two closed streams: the program's output may land in one of them.
        EXPECT_TRUE(status == 0 || status == 1);
    } else if (outputKind == Output::devNull) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(contentsOf(errors), "");
    } else {
        EXPECT_EQ(status, 1);
        const std::string said = contentsOf(errors);
        EXPECT_TRUE(said.starts_with("hero: could not write the story: ") && said.ends_with("\n") &&
                    std::count(said.begin(), said.end(), '\n') == 1)
            << said;
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Input, Output>>& run) {
    constexpr std::array inputs{"stdin_closed", "stdin_dev_null", "stdin_answers"};
    constexpr std::array outputs{"stdout_closed", "stdout_dev_null", "stdout_dev_full",
                                 "stdout_reader_gone"};
    return std::string(inputs.at(static_cast<std::size_t>(std::get<0>(run.param)))) + "_" +
           outputs.at(static_cast<std::size_t>(std::get<1>(run.param)));
}

INSTANTIATE_TEST_SUITE_P(Streams, BrokenStreams,
                         ::testing::Combine(::testing::Values(Input::closed, Input::devNull,
                                                              Input::answers),
                                            ::testing::Values(Output::closed, Output::devNull,
                                                              Output::devFull, Output::readerGone)),
                         caseName);

}  // namespace
}  // namespace hero::testing
