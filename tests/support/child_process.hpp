#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hero::testing {

using std::chrono::milliseconds;

// What a finished run left behind.
struct RunResult {
    std::string output;
    std::optional<int> exitCode;  // empty when the program did not exit by itself in time
};

// Runs the command with the given bytes on its standard input (closed after them) and collects
// its whole standard output. Input and output move together, so neither side can block the
// other however large they are. A run that outlasts the timeout is killed.
RunResult runWithInput(const std::vector<std::string>& command, std::string_view input,
                       milliseconds timeout);

// Runs the command with the given descriptors as its standard input and output (-1: closed) and
// returns its exit status; empty when it had to be killed at the timeout.
std::optional<int> runWithStreams(const std::vector<std::string>& command, int input, int output,
                                  milliseconds timeout);

// How a driven program is connected: a pipe each way, or a new pseudo-terminal that echoes what
// is sent and shows each line break as CRLF, as a terminal does.
enum class Connection { pipes, terminal };

// A program driven step by step, as a player at a console would.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& command,
                          Connection connection = Connection::pipes);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void send(std::string_view bytes);
    void closeInput();

    // Reads output until `done` holds for the program's whole output so far; false on timeout
    // or when the output ends first.
    bool readUntil(const std::function<bool(const std::string&)>& done, milliseconds timeout);

    // Waits for the program to exit by itself; empty when it is still running after `timeout`.
    std::optional<int> waitForExit(milliseconds timeout);

    const std::string& output() const { return output_; }

    // The descriptor that reads the program's output: with a terminal, its controlling side.
    int outputDescriptor() const { return fromChild_; }

private:
    bool readSome(milliseconds timeout);

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string output_;
    std::optional<int> exitCode_;
};

}  // namespace hero::testing
