#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace hero::testing {

using std::chrono::milliseconds;

// How long a test waits for the program to do what it should.
constexpr milliseconds patience(20000);
// How long a test waits for a program that moves words of tens of megabytes.
constexpr milliseconds bigWordPatience = 3 * patience;
// How long a program that should be waiting is watched, to make sure it does not go on.
constexpr milliseconds stillWaiting(300);

// Every wait given to the functions below is this many times longer: HERO_TEST_TIME_SCALE, set
// where the program runs under something that slows it (valgrind, Wine, qemu), or by hand on a
// busy machine; 1 when unset.
double timeScale();

// How a program ended: its exit status (128 and the signal's number where a signal ended it); or
// none, when it was still running after the time it was given, which a failed check then tells,
// with that time and the time scale it was given under.
class Exit {
public:
    Exit() = default;
    explicit Exit(int status) : status_(status) {}
    static Exit stillRunningAfter(milliseconds given) {
        Exit running;
        running.given_ = given;
        return running;
    }

    [[nodiscard]] const std::optional<int>& status() const { return status_; }
    explicit operator bool() const { return status_.has_value(); }
    friend bool operator==(const Exit& exit, int status) { return exit.status_ == status; }
    friend void PrintTo(const Exit& exit, std::ostream* out) {
        if (exit.status_) {
            *out << "status " << *exit.status_;
        } else {
            *out << "still running after " << exit.given_.count() << " ms (time scale "
                 << timeScale() << ")";
        }
    }

private:
    std::optional<int> status_;
    milliseconds given_{};
};

// What fills the output pipe before the program starts (outputPipeFull).
constexpr char filledWith = 'f';

// How a driven program is connected: a pipe for each standard stream, or a new pseudo-terminal
// that echoes what is sent and shows each line break as CRLF, as a terminal does.
enum class Connection { pipes, terminal };

struct ChildOptions {
    Connection connection = Connection::pipes;
    // The program's standard input or output is left non-blocking (O_NONBLOCK), as another
    // program may leave it. At a terminal both streams are one file, so either flag sets both.
    bool nonblockingInput = false;
    bool nonblockingOutput = false;
    // A slow reader of the program's output: at most this many bytes a read, with a rest between.
    std::size_t readLimit = std::size_t{1} << 20;
    milliseconds restBetweenReads{0};
    // With pipes: the output pipe is full, of `filledWith` bytes that the test reads first, when
    // the program starts, so that its first write finds no room.
    bool outputPipeFull = false;
    // With pipes: the same for standard error, full and left non-blocking.
    bool nonblockingErrors = false;
    bool errorsPipeFull = false;
    // Room made at once for output this large, rather than grown into as it comes.
    std::size_t expectedOutput = 0;
    // With pipes: a descriptor (a file, say) to be the program's standard input instead of a
    // pipe from the test, which then sends nothing; and one to be its standard output, which the
    // test then does not read.
    int input = -1;
    int output = -1;
    // With a terminal: raw mode, as `stty raw` leaves it: each byte as typed, Enter as a
    // carriage return, no signals, output untranslated; echo stays on.
    bool rawTerminal = false;
    // With a terminal: the program's output goes to a pipe the test reads, and the terminal is
    // its input (and what it echoes there is not read).
    bool outputToPipe = false;
    // With a terminal: the same, to a second pseudo-terminal, which is not the program's
    // controlling terminal.
    bool outputToOtherTerminal = false;
    // With a terminal: the program's standard input, or output, is the terminal opened again as
    // /dev/tty, the name by which a process reaches its controlling terminal.
    bool inputThroughDevTty = false;
    bool outputThroughDevTty = false;
};

// What a finished run left behind.
struct RunResult {
    std::string output;
    std::string errors;
    Exit exitCode;
};

// A program driven step by step, as a player at a console would. What is sent goes out while
// the output is read, so neither side can block the other however large they are. The program's
// standard error is collected apart (with pipes). A program still running when the object goes
// is killed.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& command,
                          const ChildOptions& options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&&) = delete;
    ChildProcess& operator=(ChildProcess&&) = delete;

    // Queues bytes for the program's input; they go out while the test reads or waits.
    void send(std::string_view bytes);
    // Closes the program's input once everything queued has gone out.
    void closeInput();

    // Reads output until `done` holds for the program's whole output so far. Fails as soon as
    // `astray` finds that the output can no longer get there (it says where it went astray, see
    // first_difference.hpp, and is empty while the output is on its way), when the output ends
    // first, or on timeout: a deadline is for a program that says nothing.
    ::testing::AssertionResult readUntil(
        const std::function<bool(const std::string&)>& done, milliseconds timeout,
        const std::function<std::string(const std::string&)>& astray = {});

    // Reads output until it is exactly `expected`, failing at the first byte that differs.
    ::testing::AssertionResult readUntilExactly(const std::string& expected, milliseconds timeout);

    // Waits for the program to exit by itself, reading its output meanwhile and then to its
    // end; none when it is still running after `timeout`.
    Exit waitForExit(milliseconds timeout);

    // Leaves the program alone for `time`, sending and reading nothing, so that a program with
    // much to say fills its output pipe; false when it exits meanwhile. Not scaled: it measures.
    bool leaveAlone(milliseconds time);

    // The output the program has written that the test has not read yet, and how much its
    // output pipe can hold (with pipes).
    [[nodiscard]] std::size_t unreadOutput() const;
    [[nodiscard]] std::size_t outputPipeCapacity() const;

    // The processor time the program has taken so far, in user and kernel mode together.
    [[nodiscard]] milliseconds cpuTime() const;

    // How many bytes the program has taken in by its reads so far, from any file (its loader's
    // included).
    [[nodiscard]] std::size_t bytesRead() const;

    // Goes on sending and reading until the program has read `bytes` in all (see bytesRead);
    // false on timeout.
    bool waitUntilRead(std::size_t bytes, milliseconds timeout);

    [[nodiscard]] const std::string& output() const { return output_; }
    [[nodiscard]] const std::string& errors() const { return errors_; }

    // With a terminal, its controlling side, while the input is open.
    [[nodiscard]] int terminalDescriptor() const { return toChild_; }

    [[nodiscard]] pid_t pid() const { return pid_; }

private:
    friend RunResult runWithInput(const std::vector<std::string>& command, std::string_view input,
                                  milliseconds timeout, const ChildOptions& options);

    using Clock = std::chrono::steady_clock;

    // One round of the loop: waits until a stream is ready or the deadline passes, then moves
    // what it can. False when there is nothing left to wait for.
    bool step(Clock::time_point deadline);
    bool reap();

    ChildOptions options_;
    std::vector<char> readBuffer_;
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    int errorsFromChild_ = -1;
    std::string pending_;
    bool closeWhenSent_ = false;
    std::string output_;
    std::string errors_;
    std::optional<int> exitCode_;
};

// Runs the command with the given bytes on its standard input, closed after them, and collects
// its whole standard output and error. A run that outlasts the timeout is killed.
RunResult runWithInput(const std::vector<std::string>& command, std::string_view input,
                       milliseconds timeout, const ChildOptions& options = {});

// A descriptor that stands for the test's own stream: the child's stays as the test's is.
constexpr int inheritedStream = -2;

// Runs the command with the given descriptors as its standard input, output and error (-1:
// closed; standard error by default the test's own) and returns its exit status; none when it
// had to be killed at the timeout.
Exit runWithStreams(const std::vector<std::string>& command, int input, int output,
                    milliseconds timeout, int errors = inheritedStream);

// A descriptor owned by the test: closed when the object goes, moved but never copied.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    int release();

private:
    int fd_ = -1;
};

// A new file of its own, unnamed (gone when closed), holding `bytes` and read from its start.
UniqueFd fileWith(std::string_view bytes);

// Everything the file holds, read from its start.
std::string contentsOf(const UniqueFd& file);

// A pipe's two ends, closed on exec; throws std::system_error when none can be had.
struct Pipe {
    UniqueFd read;
    UniqueFd write;
};
Pipe makePipe();

// The write end of a pipe whose read end is closed already: a write to it fails with EPIPE.
UniqueFd pipeWithNoReader();

}  // namespace hero::testing
