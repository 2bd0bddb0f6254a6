// The built program with standard streams that are not there or that break: it must neither crash
// nor hang, and must still exit with status 0.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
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

TEST_P(BrokenStreams, NeitherCrashNorHangAndExitZero) {
    const auto [inputKind, outputKind] = GetParam();
    const UniqueFd input = open(inputKind);
    const UniqueFd output = open(outputKind);
    ASSERT_EQ(input.get() < 0, inputKind == Input::closed);
    ASSERT_EQ(output.get() < 0, outputKind == Output::closed);

    EXPECT_EQ(runWithStreams(ProgramUnderTest::get().command(), input.get(), output.get(),
                             milliseconds(20000)),
              0);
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
