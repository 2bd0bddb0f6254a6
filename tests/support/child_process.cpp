/*
 * Runs a program as a child process and exchanges bytes with it under deadlines. The run functions
 * do a whole run in one call, while ChildProcess keeps the program open so that a test can
 * alternate send and readUntil. Pipes and given descriptors go through spawn, and a terminal goes
 * through forkpty. All of them collect the exit status through reap, which can succeed once per
 * child, so ChildProcess stores the result.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace hero::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so it must be called before another library call can change it.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

struct Pipe {
    int read = -1;
    int write = -1;
};

// Close-on-exec keeps the test's own ends out of the child. A child that inherited the write end
// of its own input would never see that input end.
Pipe makePipe() {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
        fail("pipe2");
    }
    // Large transcripts move in fewer, larger steps; the default size is fine where this fails.
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    return {fds[0], fds[1]};
}

// The command's words as exec wants them, ended by a null pointer.
std::vector<char*> argumentsOf(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) {
        // The pointers refer to the strings in command, which must outlive the returned vector.
        // The cast only satisfies exec's signature.
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// Starts the command with the given descriptors as its standard input and output; -1 leaves that
// stream closed.
pid_t spawn(const std::vector<std::string>& command, int childIn, int childOut) {
    // The program may leave before it has read all its input; the test must not die of that.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));

    posix_spawn_file_actions_t actions{};
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 loses the close-on-exec flag, so the program keeps descriptors 0 and 1
    // while the originals vanish at exec. Standard error is not listed and stays the test's own.
    for (const auto& [from, to] : {std::pair{childIn, STDIN_FILENO}, {childOut, STDOUT_FILENO}}) {
        if (from < 0) {
            posix_spawn_file_actions_addclose(&actions, to);
        } else {
            posix_spawn_file_actions_adddup2(&actions, from, to);
        }
    }
    // An ignored signal stays ignored across exec: the program must start with its own default.
    posix_spawnattr_t attributes{};
    posix_spawnattr_init(&attributes);
    sigset_t defaults{};
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv = argumentsOf(command);
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error instead of setting errno, so the value is stored there for
    // fail to read.
    if (error != 0) {
        errno = error;
        fail("posix_spawnp");
    }
    return pid;
}

// Stops at 0 because poll takes a negative timeout as a wait without end.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the child until the deadline; kills it when the deadline passes.
std::optional<int> reap(pid_t pid, Clock::time_point deadline, bool killLate) {
    for (;;) {
        int status = 0;
        // The status is asked for before the clock is looked at, so a child that has already
        // exited is reported even when the deadline has passed.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status)) {
                return WEXITSTATUS(status);
            }
            // A signal's number is added to 128, as shells do: a segmentation fault, signal 11,
            // gives 139.
            return 128 + WTERMSIG(status);
        }
        if (done < 0 && errno != EINTR) {
            fail("waitpid");
        }
        if (Clock::now() >= deadline) {
            // The blocking wait after the kill leaves no zombie. Without killLate the child runs
            // on and can be waited for again.
            if (killLate) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
            return std::nullopt;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
}

}  // namespace

RunResult runWithInput(const std::vector<std::string>& command, std::string_view input,
                       milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    Pipe in = makePipe();
    Pipe out = makePipe();
    const pid_t pid = spawn(command, in.read, out.write);
    ::close(in.read);
    ::close(out.write);
    ::fcntl(in.write, F_SETFL, O_NONBLOCK);

    RunResult result;
    std::vector<char> buffer(std::size_t{1} << 20);
    while (out.read >= 0 && Clock::now() < deadline) {
        // Closing the write end is what tells the program its input is over. Empty input gets here
        // on the first round.
        if (in.write >= 0 && input.empty()) {
            ::close(in.write);
            in.write = -1;
        }
        std::array<pollfd, 2> fds{{{out.read, POLLIN, 0}, {in.write, POLLOUT, 0}}};
        const nfds_t count = in.write >= 0 ? 2 : 1;
        if (::poll(fds.data(), count, remainingMs(deadline)) < 0 && errno != EINTR) {
            fail("poll");
        }
        // Once the writers are gone poll may report POLLHUP without POLLIN. Reading then still
        // yields what is left, and finally 0, which ends the loop.
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t got = ::read(out.read, buffer.data(), buffer.size());
            if (got > 0) {
                result.output.append(buffer.data(), static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(out.read);
                out.read = -1;
            }
        }
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            // The descriptor is non-blocking, so a full pipe takes part of the input or fails with
            // EAGAIN, and the rest waits for a later round while output keeps moving.
            const ssize_t put = ::write(in.write, input.data(), input.size());
            if (put > 0) {
                input.remove_prefix(static_cast<std::size_t>(put));
            } else if (errno != EAGAIN && errno != EINTR) {
                input = {};  // the program stopped reading; the rest of the input is not wanted
            }
        }
    }
    for (const int fd : {in.write, out.read}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // The same deadline covers the exit: a program that closes its output but runs on is killed,
    // and the output collected so far is still returned.
    result.exitCode = reap(pid, deadline, true);
    return result;
}

std::optional<int> runWithStreams(const std::vector<std::string>& command, int input, int output,
                                  milliseconds timeout) {
    const pid_t pid = spawn(command, input, output);
    return reap(pid, Clock::now() + timeout, true);
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, Connection connection) {
    if (connection == Connection::terminal) {
        // Everything the child needs is made before the fork.
        std::vector<char*> argv = argumentsOf(command);
        int controller = -1;
        pid_ = ::forkpty(&controller, nullptr, nullptr, nullptr);
        if (pid_ < 0) {
            fail("forkpty");
        }
        // If the command cannot be executed the child leaves with 127, which waitForExit returns.
        // Over pipes the same failure throws from spawn instead.
        if (pid_ == 0) {
            static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        // Two descriptors for the one terminal, so that closing the input side keeps reading.
        toChild_ = controller;
        fromChild_ = ::fcntl(controller, F_DUPFD_CLOEXEC, 0);
        return;
    }
    Pipe in = makePipe();
    Pipe out = makePipe();
    pid_ = spawn(command, in.read, out.write);
    ::close(in.read);
    ::close(out.write);
    // The child's ends are closed in the test by now. A write end left open here would keep the
    // output from ending when the program exits.
    toChild_ = in.write;
    fromChild_ = out.read;
}

ChildProcess::~ChildProcess() {
    closeInput();
    if (fromChild_ >= 0) {
        ::close(fromChild_);
    }
    // A stored exit code means the pid has been reaped and may belong to another process, so it
    // must not be signalled. Otherwise the deadline of now kills a child that is still running.
    if (!exitCode_) {
        reap(pid_, Clock::now(), true);
    }
}

// Blocks while the program's input is full. After closeInput the descriptor is -1, so sending more
// bytes throws.
void ChildProcess::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(toChild_, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("write to the program");
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

void ChildProcess::closeInput() {
    if (toChild_ >= 0) {
        ::close(toChild_);
        toChild_ = -1;
    }
}

// Returns false alike for a timeout, the end of the output and a failed read.
bool ChildProcess::readSome(milliseconds timeout) {
    pollfd fd{fromChild_, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(timeout.count()));
    if (ready <= 0) {
        return false;
    }
    std::array<char, 4096> buffer{};
    const ssize_t got = ::read(fromChild_, buffer.data(), buffer.size());
    if (got <= 0) {
        return false;
    }
    output_.append(buffer.data(), static_cast<std::size_t>(got));
    return true;
}

bool ChildProcess::readUntil(const std::function<bool(const std::string&)>& done,
                             milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // The condition is tested before reading, so text that has already arrived satisfies it
    // without a wait. On failure output_ keeps what was read.
    while (!done(output_)) {
        if (Clock::now() >= deadline || !readSome(milliseconds(remainingMs(deadline)))) {
            return false;
        }
    }
    return true;
}

std::optional<int> ChildProcess::waitForExit(milliseconds timeout) {
    // An empty result is not final: a later call waits again, whereas a stored code is returned at
    // once.
    if (!exitCode_) {
        exitCode_ = reap(pid_, Clock::now() + timeout, false);
    }
    return exitCode_;
}

}  // namespace hero::testing
