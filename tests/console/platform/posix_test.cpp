// The POSIX platform's writes at their edges, on real pipes and signals: standard output is
// pointed at a pipe of one page for the length of each case. Nothing may be printed meanwhile,
// so each case checks its results once the test's own output is back.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <system_error>
#include <thread>

#include "platform.hpp"
#include "posix_streams.hpp"
#include "table.hpp"

namespace hero::platform {
namespace {

using testing::ByLabel;
using testing::Row;

using Clock = std::chrono::steady_clock;

// How long a case waits for what must happen at once.
constexpr std::chrono::seconds writePatience(20);

// Standard output as a pipe that holds one page, while the object lives.
class OutputPipe {
public:
    static constexpr int page = 4096;

    OutputPipe() {
        std::array<int, 2> ends{};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0 || ::fcntl(ends[1], F_SETPIPE_SZ, page) != page) {
            throw std::system_error(errno, std::generic_category(), "a pipe of one page");
        }
        reader_ = ends[0];
        writer_ = ends[1];
        static_cast<void>(std::fflush(stdout));
        saved_ = ::dup(STDOUT_FILENO);
        ::dup2(writer_, STDOUT_FILENO);
    }
    ~OutputPipe() {
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        ::close(writer_);
        closeReader();
    }
    OutputPipe(const OutputPipe&) = delete;
    OutputPipe& operator=(const OutputPipe&) = delete;
    OutputPipe(OutputPipe&&) = delete;
    OutputPipe& operator=(OutputPipe&&) = delete;

    // Fills the pipe but for `room` bytes, with a byte no test writes.
    void fillBut(int room) const {
        const std::string filler(static_cast<std::size_t>(page - room), '.');
        ASSERT_EQ(::write(writer_, filler.data(), filler.size()),
                  static_cast<ssize_t>(filler.size()));
    }

    void makeNonblocking() const { ::fcntl(writer_, F_SETFL, O_NONBLOCK); }

    // How many bytes the pipe holds.
    [[nodiscard]] int held() const {
        int bytes = 0;
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): ioctl is the only way to ask
        return ::ioctl(reader_, FIONREAD, &bytes) == 0 ? bytes : -1;
    }

    // Reads `count` bytes as they come, for as long as the patience lasts.
    [[nodiscard]] std::string take(std::size_t count) const {
        std::string bytes(count, '\0');
        std::size_t got = 0;
        const auto deadline = Clock::now() + writePatience;
        while (got < count && Clock::now() < deadline) {
            pollfd ready{reader_, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) {
                continue;
            }
            const ssize_t n = ::read(reader_, &bytes[got], count - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        return bytes;
    }

    void closeReader() {
        if (reader_ >= 0) {
            ::close(reader_);
            reader_ = -1;
        }
    }

private:
    int reader_ = -1;
    int writer_ = -1;
    int saved_ = -1;
};

// Waits until `done` holds, at most the patience given; false if it never did.
template <class Condition>
bool waitFor(Condition done) {
    const auto deadline = Clock::now() + writePatience;
    while (!done()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// The state Linux shows for a thread of this process: 'S' while it sleeps in a call.
char stateOf(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string field;
    for (int i = 0; i < 3 && stat >> field; ++i) {
    }
    return field.empty() ? '?' : field.front();
}

const std::string theEnd = "The end.\n";

// Bytes that differ from their neighbours, so that one written twice or lost shows.
std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('a' + i % 23);
    }
    return bytes;
}

TEST(PosixWrite, AWriteThatTookOneByteGoesOnWithTheRest) {
    // A pipe with room for one byte takes one byte of a page and one byte more, then no more.
    const std::string text = patterned(OutputPipe::page + 1);
    std::error_code result;
    std::string arrived;
    bool tookOneByte = false;
    {
        OutputPipe pipe;
        pipe.fillBut(1);
        pipe.makeNonblocking();
        auto writing =
            std::async(std::launch::async, [&] { return standardStreams().writeOutput(text); });
        tookOneByte = waitFor([&] { return pipe.held() == OutputPipe::page; });
        arrived = pipe.take(OutputPipe::page - 1 + text.size());
        result = writing.get();
    }
    EXPECT_TRUE(tookOneByte);
    EXPECT_FALSE(result) << result.message();
    EXPECT_EQ(arrived.substr(std::min(arrived.size(), std::size_t{OutputPipe::page - 1})), text);
}

std::atomic<int> interruptions{0};

void countInterruption(int /*signal*/) { ++interruptions; }

TEST(PosixWrite, AWriteInterruptedByASignalGoesOn) {
    // A handler installed without SA_RESTART: a write waiting for room fails with EINTR.
    struct sigaction interrupting {};
    interrupting.sa_handler = countInterruption;
    struct sigaction before {};
    ::sigaction(SIGUSR1, &interrupting, &before);
    interruptions = 0;

    std::error_code result;
    std::string arrived;
    bool interruptedWhileWaiting = false;
    {
        OutputPipe pipe;
        pipe.fillBut(0);
        std::atomic<pid_t> writerId{0};
        std::promise<pthread_t> writerHandle;
        auto writing = std::async(std::launch::async, [&] {
            writerHandle.set_value(::pthread_self());
            writerId = ::gettid();
            return standardStreams().writeOutput(theEnd);
        });
        const pthread_t writer = writerHandle.get_future().get();
        // Once the writer sleeps in its write, the signal interrupts it there.
        interruptedWhileWaiting =
            waitFor([&] { return writerId != 0 && stateOf(writerId) == 'S'; }) &&
            ::pthread_kill(writer, SIGUSR1) == 0 && waitFor([] { return interruptions > 0; }) &&
            waitFor([&] { return stateOf(writerId) == 'S'; });
        arrived = pipe.take(OutputPipe::page + theEnd.size());
        result = writing.get();
    }
    ::sigaction(SIGUSR1, &before, nullptr);
    EXPECT_TRUE(interruptedWhileWaiting);
    EXPECT_EQ(interruptions, 1);
    EXPECT_FALSE(result) << result.message();
    EXPECT_EQ(arrived.substr(std::min(arrived.size(), std::size_t{OutputPipe::page})), theEnd);
}

TEST(PosixWrite, AFailedWriteIsToldWithItsCause) {
    const auto before = std::signal(SIGPIPE, SIG_IGN);
    std::error_code result;
    {
        OutputPipe pipe;
        pipe.closeReader();
        result = standardStreams().writeOutput(theEnd);
    }
    static_cast<void>(std::signal(SIGPIPE, before));
    EXPECT_EQ(result, std::errc::broken_pipe);
}

// A write that takes nothing and tells no error would be tried for ever: it fails, as an I/O
// error, once.
TEST(PosixWrite, AWriteThatTakesNothingFailsOnce) {
    class TakingNothing final : public posix::SystemCalls {
    public:
        ssize_t read(int /*fd*/, void* /*into*/, std::size_t /*size*/) override { return 0; }
        ssize_t write(int /*fd*/, const void* /*bytes*/, std::size_t /*size*/) override {
            ++writes;
            return 0;
        }
        int poll(pollfd* /*fds*/, nfds_t /*count*/, int /*timeout*/) override { return 1; }
        int writes = 0;
    } system;
    posix::DescriptorStreams streams(system);
    EXPECT_EQ(streams.writeOutput(theEnd), std::errc::io_error);
    EXPECT_EQ(system.writes, 1);
}

// A wait that cannot succeed ends the read or write that needed it, with its cause: poll failed,
// or found the descriptor invalid. The call is not tried again, which would only spin.
struct FailedWait {
    int pollResult;
    int pollError;
    short revents;
    std::errc told;
};

class PosixWait : public ::testing::TestWithParam<Row<FailedWait>> {};

TEST_P(PosixWait, ThatCannotSucceedFailsTheCallWithItsCause) {
    const FailedWait& c = GetParam().fields;
    // Every read and write would have to wait; the wait itself fails as the case says.
    class Refusing final : public posix::SystemCalls {
    public:
        explicit Refusing(const FailedWait& wait) : wait_(wait) {}
        ssize_t read(int /*fd*/, void* /*into*/, std::size_t /*size*/) override {
            ++calls;
            errno = EAGAIN;
            return -1;
        }
        ssize_t write(int /*fd*/, const void* /*bytes*/, std::size_t /*size*/) override {
            ++calls;
            errno = EAGAIN;
            return -1;
        }
        int poll(pollfd* fds, nfds_t /*count*/, int /*timeout*/) override {
            ++calls;
            fds->revents = wait_.revents;
            errno = wait_.pollError;
            return wait_.pollResult;
        }
        int calls = 0;

    private:
        const FailedWait& wait_;
    } system(c);
    posix::DescriptorStreams streams(system);
    std::array<char, 8> into{};
    const ReadResult read = streams.readInput(into);
    const std::error_code written = streams.writeOutput(theEnd);

    EXPECT_EQ(read.size, 0U);
    EXPECT_EQ(read.failure, c.told);
    EXPECT_EQ(written, c.told);
    EXPECT_EQ(system.calls, 4) << "each call tried once, and waited once";
}

INSTANTIATE_TEST_SUITE_P(Poll, PosixWait,
                         ::testing::Values(Row<FailedWait>{"fails",
                                                           {.pollResult = -1,
                                                            .pollError = EINVAL,
                                                            .revents = 0,
                                                            .told = std::errc::invalid_argument}},
                                           Row<FailedWait>{"out_of_memory",
                                                           {.pollResult = -1,
                                                            .pollError = ENOMEM,
                                                            .revents = 0,
                                                            .told = std::errc::not_enough_memory}},
                                           Row<FailedWait>{
                                               "finds_the_descriptor_invalid",
                                               {.pollResult = 1,
                                                .pollError = 0,
                                                .revents = POLLNVAL,
                                                .told = std::errc::bad_file_descriptor}}),
                         ByLabel{});

}  // namespace
}  // namespace hero::platform
