// The built program with standard streams that are not there or that break: it must neither crash
// nor hang, and must still exit with status 0.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>

#include "child_process.hpp"
#include "program_under_test.hpp"

namespace hero::testing {
namespace {

// The values serve as indices in caseName, so the order here and in its name arrays must stay the
// same.
enum class Input { closed, devNull, answers };
enum class Output { closed, devNull, devFull, readerGone };

// Opens the descriptor the program gets as that stream; -1 stands for a closed stream.
struct Descriptor {
    // The open overloads leave this alone for the closed kinds, so -1 goes on to runWithStreams
    // and the destructor has nothing to close.
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

void open(Descriptor& d, Input kind) {
    if (kind == Input::devNull) {
        d.fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    } else if (kind == Input::answers) {
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
        ASSERT_TRUE(file);
        std::fputs("Ann axe 1 1 1\n", file.get());
        std::fflush(file.get());
        // The duplicate outlives the fclose at the end of this block and keeps the nameless file
        // alive. It shares the file offset, which stands at 14 after the write, so without the
        // seek back to 0 the program would meet the end of input at once.
        d.fd = ::fcntl(::fileno(file.get()), F_DUPFD_CLOEXEC, 0);
        ::lseek(d.fd, 0, SEEK_SET);
    }
}

void open(Descriptor& d, Output kind) {
    if (kind == Output::devNull) {
        d.fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    } else if (kind == Output::devFull) {
        // Opening this device succeeds, but writes to it fail with ENOSPC.
        d.fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    } else if (kind == Output::readerGone) {
        std::array<int, 2> fds{};
        ASSERT_EQ(::pipe2(fds.data(), O_CLOEXEC), 0);
        ::close(fds[0]);
        // With the read end closed, a write raises SIGPIPE, or fails with EPIPE where that signal
        // is ignored.
        d.fd = fds[1];
    }
}

class BrokenStreams : public ::testing::TestWithParam<std::tuple<Input, Output>> {};

TEST_P(BrokenStreams, NeitherCrashNorHangAndExitZero) {
    const auto [inputKind, outputKind] = GetParam();
    Descriptor input;
    Descriptor output;
    open(input, inputKind);
    open(output, outputKind);

    // A run killed at the timeout returns an empty optional, which is unequal to 0, so a hang
    // fails here just as a crash does.
    EXPECT_EQ(
        runWithStreams(ProgramUnderTest::get().command(), input.fd, output.fd, milliseconds(20000)),
        0);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Input, Output>>& run) {
    constexpr std::array inputs{"stdin_closed", "stdin_dev_null", "stdin_answers"};
    constexpr std::array outputs{"stdout_closed", "stdout_dev_null", "stdout_dev_full",
                                 "stdout_reader_gone"};
    // Input::answers and Output::devFull both have the value 2 and give
    // "stdin_answers_stdout_dev_full".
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
