/*
 * Starts a program on pipes, on given descriptors or in a pseudo-terminal, and drives it without
 * letting either side block the other. Input is queued in `pending_`, and `step` does one round of
 * poll that sends what the program will take and collects what it wrote. The waiting methods call
 * `step` until their condition holds or a deadline passes, so queued input moves on only while one
 * of these calls runs. A descriptor of -1 means closed or absent throughout, and the exit status
 * is kept once collected, because the system hands it out a single time.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "first_difference.hpp"

extern char** environ;  // NOLINT(readability-redundant-declaration): unistd.h's, by POSIX

namespace hero::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Takes the cause from errno, so it has to be called before anything else can change errno.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

// Both ends are close-on-exec, so a child keeps just the copies made for its standard streams. If
// it inherited the write end of its own input, it would never see that input end.
Pipe makePipe() {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
        fail("pipe2");
    }
    // Large transcripts move in fewer, larger steps; the default size is fine where this fails.
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

namespace {

void setNonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Fills the pipe of `filledWith` bytes, to the last byte it holds.
void fill(int fd) {
    // Nonblocking mode is what ends the loops below: a full pipe refuses the write instead of
    // stopping the test. The old flags are put back because they belong to the pipe end itself and
    // the child's copy would share them.
    const int flags = ::fcntl(fd, F_GETFL);
    setNonblocking(fd);
    // A page at a time, then the last bytes one by one: a write of a page or less goes in whole
    // or not at all.
    const std::string filler(4096, filledWith);
    for (const std::size_t size : {filler.size(), std::size_t{1}}) {
        while (::write(fd, filler.data(), size) > 0) {
        }
    }
    ::fcntl(fd, F_SETFL, flags);
}

// The terminal on `fd` in raw mode as `stty raw` sets it, echo left as it was.
void makeRaw(int fd) {
    termios settings{};
    ::tcgetattr(fd, &settings);
    // With ICRNL off, Enter reaches the program as a carriage return, not as a newline.
    settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | BRKINT | ISTRIP);
    // Without output processing, a newline is no longer shown as CRLF.
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // Without ICANON, bytes are handed over before a line is complete; without ISIG, Ctrl-C is an
    // ordinary byte. ECHO is left out of the mask, which keeps the echo as it was.
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN);
    // A read waits for one byte, with no time limit, and then returns what is there.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &settings);
}

// The command's words as exec wants them, ended by a null pointer.
std::vector<char*> argumentsOf(const std::vector<std::string>& command) {
    // The pointers lead into the strings of `command`, which must outlive the result and stay
    // unchanged.
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) {
        // exec takes char* const[], yet changes nothing.
        argv.push_back(const_cast<char*>(word.c_str()));  // NOLINT(*-const-cast)
    }
    argv.push_back(nullptr);
    return argv;
}

// Starts the command with the given descriptors as its standard streams: -1 leaves that stream
// closed, `inheritedStream` leaves it the test's own.
pid_t spawn(const std::vector<std::string>& command, int childIn, int childOut, int childErrors) {
    // The program may leave before it has read all its input; the test must not die of that.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));

    posix_spawn_file_actions_t actions{};
    posix_spawn_file_actions_init(&actions);
    for (const auto& [from, to] : {std::pair{childIn, STDIN_FILENO},
                                   {childOut, STDOUT_FILENO},
                                   {childErrors, STDERR_FILENO}}) {
        // The copy made by dup2 is not close-on-exec, so it survives into the program while the
        // descriptor it came from does not.
        if (from == -1) {
            posix_spawn_file_actions_addclose(&actions, to);
        } else if (from != inheritedStream) {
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
    // posix_spawnp returns its error instead of setting errno, so it is stored there for `fail`.
    // The attributes and actions are released first, on success and failure alike.
    if (error != 0) {
        errno = error;
        fail("posix_spawnp");
    }
    return pid;
}

// A wait given to a function here, as long as it is under the time scale.
milliseconds scaled(milliseconds timeout) {
    // The scale is a double, so the product is cast back to whole milliseconds: 300 ms at a scale
    // of 2.5 becomes 750 ms.
    return std::chrono::duration_cast<milliseconds>(timeout * timeScale());
}

// When a wait of `timeout` given by a test ends, at this run's pace.
Clock::time_point deadlineAfter(milliseconds timeout) { return Clock::now() + scaled(timeout); }

// A deadline already past gives 0, which makes poll return at once; a negative number would make
// it wait without end. The upper bound, about 12 days, keeps the value within an int.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, 1 << 30));
}

// The child's exit status once it has exited (128 plus the signal when a signal ended it).
std::optional<int> exitStatusIfDone(pid_t pid) {
    // With WNOHANG, waitpid returns 0 while the child still runs, which gives an empty result. An
    // exit with 3 gives 3, and an end by SIGKILL (9) gives 137. Success also reaps the child, so a
    // second call could not find the status again.
    int status = 0;
    pid_t done = -1;
    do {
        done = ::waitpid(pid, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done != pid) {
        return std::nullopt;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// SIGKILL cannot be caught or ignored, so the blocking wait that follows is for a child on its way
// out. Without that wait it would remain as a zombie.
void killAndReap(pid_t pid) noexcept {
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Setting -1 makes a second call harmless and tells the other methods that this stream is gone.
void closeFd(int& fd) noexcept {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

// The variable is read on the first successful call and the result kept, so later changes to the
// environment have no effect. Unset or empty means 1.
double timeScale() {
    static const double scale = [] {
        const char* given = std::getenv("HERO_TEST_TIME_SCALE");
        if (given == nullptr || *given == 0) {
            return 1.0;
        }
        char* end = nullptr;
        const double value = std::strtod(given, &end);
        // Text left after the number, as in "2x", is refused. The range is tested by negation so
        // that "nan", which strtod accepts, is refused too: every comparison with it is false.
        if (*end != 0 || !(value >= 1.0 && value <= 1000.0)) {
            throw std::invalid_argument(std::string("HERO_TEST_TIME_SCALE is a number from 1 to "
                                                    "1000, not ") +
                                        given);
        }
        return value;
    }();
    return scale;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// `gone` takes the old descriptor and closes it on leaving the block. Without the test for
// self-assignment, an object moved onto itself would lose its descriptor.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        UniqueFd gone(release());
        fd_ = other.release();
    }
    return *this;
}

// The caller becomes the owner and must close the descriptor; the destructor then finds -1 and
// does nothing.
int UniqueFd::release() { return std::exchange(fd_, -1); }

// Returns an open file holding `bytes`, placed at its start. Its name is removed as soon as it
// exists, so the file vanishes with its last descriptor even if the test dies. The offset is
// rewound because a child given this descriptor shares it and would otherwise begin at the end.
UniqueFd fileWith(std::string_view bytes) {
    const char* folder = std::getenv("TMPDIR");
    std::string path =
        std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") + "/hero-test-XXXXXX";
    UniqueFd file(::mkostemp(path.data(), O_CLOEXEC));
    if (file.get() < 0) {
        fail("mkostemp");
    }
    ::unlink(path.c_str());
    // A write may take just part of the bytes, so the rest is offered again until none is left.
    while (!bytes.empty()) {
        const ssize_t put = ::write(file.get(), bytes.data(), bytes.size());
        if (put <= 0) {
            fail("write to a file");
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    ::lseek(file.get(), 0, SEEK_SET);
    return file;
}

// The read end closes when `pipe` goes out of scope, so a write to the returned end fails with
// EPIPE, or raises SIGPIPE where that is not ignored.
UniqueFd pipeWithNoReader() {
    Pipe pipe = makePipe();
    return std::move(pipe.write);
}

// Reads by position with pread, which leaves alone the offset shared with a program that writes to
// the same open file. A read error ends the contents just as the end of the file does.
std::string contentsOf(const UniqueFd& file) {
    std::string contents;
    std::array<char, 4096> buffer{};
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(file.get(), buffer.data(), buffer.size(), at);
        if (got <= 0) {
            return contents;
        }
        contents.append(buffer.data(), static_cast<std::size_t>(got));
        at += got;
    }
}

// `readLimit` caps how much a single read can take, up to 1 MiB: a limit of 1 makes the output
// arrive byte by byte.
ChildProcess::ChildProcess(const std::vector<std::string>& command, const ChildOptions& options)
    : options_(options),
      readBuffer_(std::min<std::size_t>(options.readLimit, std::size_t{1} << 20)) {
    output_.reserve(options.expectedOutput);
    if (options.connection == Connection::terminal) {
        // Everything the child needs is made before the fork.
        std::vector<char*> argv = argumentsOf(command);
        const bool nonblocking = options.nonblockingInput || options.nonblockingOutput;
        Pipe out = options.outputToPipe ? makePipe() : Pipe{};
        // This gives the program an output that is a terminal, but a different one from its input;
        // the test reads the controlling side.
        if (options.outputToOtherTerminal) {
            int otherController = -1;
            int otherTerminal = -1;
            if (::openpty(&otherController, &otherTerminal, nullptr, nullptr, nullptr) != 0) {
                fail("openpty");
            }
            ::fcntl(otherController, F_SETFD, FD_CLOEXEC);
            ::fcntl(otherTerminal, F_SETFD, FD_CLOEXEC);
            out = {UniqueFd(otherController), UniqueFd(otherTerminal)};
        }
        int controller = -1;
        // The child wakes with the new terminal as its three standard streams and as its
        // controlling terminal; the test keeps the other side in `controller`.
        pid_ = ::forkpty(&controller, nullptr, nullptr, nullptr);
        if (pid_ < 0) {
            fail("forkpty");
        }
        if (pid_ == 0) {
            static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
            // The three streams are copies of one open terminal, so the flag set through standard
            // input holds for each stream still on it.
            if (nonblocking) {
                setNonblocking(STDIN_FILENO);
            }
            if (options.rawTerminal) {
                makeRaw(STDIN_FILENO);
            }
            if (options.outputToPipe || options.outputToOtherTerminal) {
                ::dup2(out.write.get(), STDOUT_FILENO);
            }
            // Opening /dev/tty reaches the controlling terminal that forkpty set up, through an
            // open file of its own that shares no flags with the other streams. Exit status 126
            // reports that this failed, 127 that the program could not be started.
            if (options.inputThroughDevTty || options.outputThroughDevTty) {
                const int tty = ::open("/dev/tty", O_RDWR);
                if (tty < 0) {
                    ::_exit(126);
                }
                ::dup2(tty, options.inputThroughDevTty ? STDIN_FILENO : STDOUT_FILENO);
                ::close(tty);
            }
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::fcntl(controller, F_SETFD, FD_CLOEXEC);
        toChild_ = controller;
        // `out` keeps its write end, which closes at the end of this block. If the test held it
        // open, the output would not end when the program does.
        if (options.outputToPipe || options.outputToOtherTerminal) {
            fromChild_ = out.read.release();
        } else {
            // Two descriptors for the one terminal, so that closing the input side keeps reading.
            fromChild_ = ::fcntl(controller, F_DUPFD_CLOEXEC, 0);
        }
    } else {
        // Ends that are not released below close with this block. That matters for the child's
        // ends: the output can end only once the test no longer holds a write end of it.
        Pipe in = makePipe();
        Pipe out = makePipe();
        Pipe errors = makePipe();
        // The mode is set before the spawn and reaches the program because its copy refers to the
        // same open pipe end.
        if (options.nonblockingInput) {
            setNonblocking(in.read.get());
        }
        if (options.outputPipeFull) {
            fill(out.write.get());
        }
        if (options.errorsPipeFull) {
            fill(errors.write.get());
        }
        if (options.nonblockingOutput) {
            setNonblocking(out.write.get());
        }
        if (options.nonblockingErrors) {
            setNonblocking(errors.write.get());
        }
        const bool fromFile = options.input >= 0;
        const bool toFile = options.output >= 0;
        pid_ = spawn(command, fromFile ? options.input : in.read.get(),
                     toFile ? options.output : out.write.get(), errors.write.get());
        // With a descriptor of the caller's as input, there is nothing to send to: `toChild_`
        // stays -1 and queued bytes go nowhere. Output to a given descriptor is likewise not
        // collected in `output_`.
        toChild_ = fromFile ? -1 : in.write.release();
        fromChild_ = toFile ? -1 : out.read.release();
        errorsFromChild_ = errors.read.release();
    }
    // The test never blocks on the program's input: what it does not take yet waits in pending_.
    if (toChild_ >= 0) {
        setNonblocking(toChild_);
    }
}

ChildProcess::~ChildProcess() {
    for (int* fd : {&toChild_, &fromChild_, &errorsFromChild_}) {
        closeFd(*fd);
    }
    // Once the child has been reaped, its process id may belong to another process, so it must not
    // be signalled again.
    if (!exitCode_) {
        killAndReap(pid_);
    }
}

// Queues the bytes and makes one round without waiting. What the program does not take now goes
// out during later calls that step.
void ChildProcess::send(std::string_view bytes) {
    pending_.append(bytes);
    step(Clock::now());
}

// Just marks the input for closing: `step` closes it at the start of a round that finds nothing
// pending, so bytes queued earlier still arrive.
void ChildProcess::closeInput() {
    closeWhenSent_ = true;
    step(Clock::now());
}

// One round of poll, waiting no later than the deadline. Returns false, without waiting, when no
// descriptor is left to watch; a caller that loops must then pause by itself.
bool ChildProcess::step(Clock::time_point deadline) {
    if (toChild_ >= 0 && pending_.empty() && closeWhenSent_) {
        closeFd(toChild_);
    }
    std::array<pollfd, 3> fds{};
    nfds_t count = 0;
    // The input side is watched only while bytes are pending. An idle pipe with room is always
    // writable, and poll would return at once each time, turning the wait into a busy loop.
    for (const auto& [fd, events] : {std::pair{fromChild_, POLLIN},
                                     {errorsFromChild_, POLLIN},
                                     {pending_.empty() ? -1 : toChild_, POLLOUT}}) {
        if (fd >= 0) {
            fds.at(count++) = {fd, static_cast<short>(events), 0};
        }
    }
    if (count == 0) {
        return false;
    }
    // After an interruption `revents` is still 0 everywhere, so the loop below skips each entry
    // and the caller tries again.
    if (::poll(fds.data(), count, remainingMs(deadline)) < 0 && errno != EINTR) {
        fail("poll");
    }
    for (const pollfd& ready : std::span(fds.data(), count)) {
        if (ready.revents == 0) {
            continue;
        }
        if (ready.fd == toChild_) {
            const ssize_t put = ::write(toChild_, pending_.data(), pending_.size());
            if (put > 0) {
                // The program may take part of what is offered; the rest stays at the front for
                // the next round.
                pending_.erase(0, static_cast<std::size_t>(put));
            } else if (errno != EAGAIN && errno != EINTR) {
                pending_.clear();  // the program stopped reading; the rest is not wanted
                closeFd(toChild_);
            }
            continue;
        }
        const bool isOutput = ready.fd == fromChild_;
        int& fd = isOutput ? fromChild_ : errorsFromChild_;
        const ssize_t got = ::read(fd, readBuffer_.data(), readBuffer_.size());
        if (got > 0) {
            (isOutput ? output_ : errors_)
                .append(readBuffer_.data(), static_cast<std::size_t>(got));
            if (isOutput && options_.restBetweenReads.count() > 0) {
                std::this_thread::sleep_for(options_.restBetweenReads);
            }
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            closeFd(fd);  // the output ended (a terminal says EIO once the program has gone)
        }
    }
    return true;
}

// The status is kept here because the system gives it once. After that, further calls do not touch
// the process id.
bool ChildProcess::reap() {
    if (!exitCode_) {
        exitCode_ = exitStatusIfDone(pid_);
    }
    return exitCode_.has_value();
}

::testing::AssertionResult ChildProcess::readUntil(
    const std::function<bool(const std::string&)>& done, milliseconds timeout,
    const std::function<std::string(const std::string&)>& astray) {
    const auto deadline = deadlineAfter(timeout);
    // The condition is tested before the end of output and the deadline, so output that already
    // satisfies it counts even with no time left.
    while (!done(output_)) {
        // The optional `astray` can name a reason why waiting longer is pointless, and the failure
        // is then reported at once instead of at the timeout.
        if (const std::string why = astray ? astray(output_) : ""; !why.empty()) {
            return ::testing::AssertionFailure() << "the output " << why;
        }
        if (fromChild_ < 0) {
            return ::testing::AssertionFailure()
                   << "the output ended first, after " << output_.size() << " bytes, ending "
                   << escaped(std::string_view(output_).substr(
                          output_.size() > 80 ? output_.size() - 80 : 0));
        }
        if (Clock::now() >= deadline) {
            return ::testing::AssertionFailure()
                   << "nothing more came in " << timeout.count() << " ms (scaled by " << timeScale()
                   << "), after " << output_.size() << " bytes, ending "
                   << escaped(std::string_view(output_).substr(
                          output_.size() > 80 ? output_.size() - 80 : 0));
        }
        step(deadline);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ChildProcess::readUntilExactly(const std::string& expected,
                                                          milliseconds timeout) {
    // The output only grows, so once it runs past `expected` the two can never be equal again.
    // After each miss `offTheWayTo` is asked for a reason to stop early.
    return readUntil([&](const std::string& output) { return output == expected; }, timeout,
                     [&](const std::string& output) { return offTheWayTo(output, expected); });
}

// Waits without reading or sending, unlike the other waits, so the program's output piles up
// unread. True means that it ran through the whole time, which is not scaled here.
bool ChildProcess::leaveAlone(milliseconds time) {
    if (reap()) {
        return false;
    }
    // A pidfd becomes readable when the process ends, so poll can wait for the exit without
    // reaping the child; its status stays there for `reap`.
    const UniqueFd exited(static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)));
    if (exited.get() < 0) {
        fail("pidfd_open");
    }
    pollfd watch{exited.get(), POLLIN, 0};
    const auto deadline = Clock::now() + time;
    int ready = 0;
    while ((ready = ::poll(&watch, 1, remainingMs(deadline))) < 0 && errno == EINTR) {
    }
    return ready == 0;
}

// Counts the bytes still held by the system, which are not yet in `output_`. The output must still
// be open.
std::size_t ChildProcess::unreadOutput() const {
    int unread = 0;
    if (::ioctl(fromChild_, FIONREAD, &unread) < 0) {
        fail("FIONREAD");
    }
    return static_cast<std::size_t>(unread);
}

std::size_t ChildProcess::outputPipeCapacity() const {
    const int capacity = ::fcntl(fromChild_, F_GETPIPE_SZ);
    if (capacity < 0) {
        fail("F_GETPIPE_SZ");
    }
    return static_cast<std::size_t>(capacity);
}

milliseconds ChildProcess::cpuTime() const {
    // /proc/<pid>/stat: after the command's name in parentheses, the state is the first field
    // and the user and kernel times, in clock ticks, the 12th and 13th.
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    // The last closing parenthesis is searched for because the command's name may itself hold
    // spaces and parentheses.
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
        fail("/proc/<pid>/stat");
    }
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    for (int skipped = 0; skipped < 11; ++skipped) {
        fields >> field;
    }
    long long user = 0;
    long long kernel = 0;
    fields >> user >> kernel;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    // Multiplying first keeps parts of a second: at 100 ticks per second, 7 user and 3 kernel
    // ticks give 100 ms.
    return milliseconds((user + kernel) * 1000 / ticksPerSecond);
}

// `rchar` counts what the whole process has read by read calls on any descriptor, including files
// read while it started, not just its standard input.
std::size_t ChildProcess::bytesRead() const {
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    for (std::string key; io >> key;) {
        if (key == "rchar:") {
            std::size_t bytes = 0;
            io >> bytes;
            return bytes;
        }
    }
    fail("/proc/<pid>/io");
}

bool ChildProcess::waitUntilRead(std::size_t bytes, milliseconds timeout) {
    const auto deadline = deadlineAfter(timeout);
    constexpr milliseconds slice(10);
    while (bytesRead() < bytes) {
        if (Clock::now() >= deadline) {
            return false;
        }
        // Nothing wakes poll when the program reads, so the count is looked at again every 10 ms
        // at the latest, while input and output keep moving.
        step(std::min(deadline, Clock::now() + slice));
    }
    return true;
}

Exit ChildProcess::waitForExit(milliseconds timeout) {
    const auto deadline = deadlineAfter(timeout);
    constexpr milliseconds slice(10);
    while (!reap() && Clock::now() < deadline) {
        // An exit does not wake poll by itself, so each round is cut to 10 ms. With no stream left
        // to watch, `step` returns at once and the sleep keeps the loop from spinning.
        if (!step(std::min(deadline, Clock::now() + slice))) {
            std::this_thread::sleep_for(slice);
        }
    }
    // What the program wrote before it left is read to its end.
    while (exitCode_ && (fromChild_ >= 0 || errorsFromChild_ >= 0) && Clock::now() < deadline) {
        // Bytes can remain in the pipes after the exit. The deadline still applies, because
        // another process holding a write end would keep the output from ending.
        step(deadline);
    }
    return exitCode_ ? Exit(*exitCode_) : Exit::stillRunningAfter(scaled(timeout));
}

RunResult runWithInput(const std::vector<std::string>& command, std::string_view input,
                       milliseconds timeout, const ChildOptions& options) {
    ChildProcess child(command, options);
    child.send(input);
    child.closeInput();
    RunResult result;
    // On a timeout the result says so, and the destructor of `child` kills the program on return;
    // what it had written until then is still handed back.
    result.exitCode = child.waitForExit(timeout);
    result.output = std::move(child.output_);
    result.errors = std::move(child.errors_);
    return result;
}

// The program works directly on the caller's descriptors and nothing is read here, so whatever it
// writes must find room elsewhere. No ChildProcess owns this process, so it is killed and reaped
// here at the timeout.
Exit runWithStreams(const std::vector<std::string>& command, int input, int output,
                    milliseconds timeout, int errors) {
    const pid_t pid = spawn(command, input, output, errors);
    const auto deadline = deadlineAfter(timeout);
    for (;;) {
        if (const std::optional<int> status = exitStatusIfDone(pid)) {
            return Exit(*status);
        }
        if (Clock::now() >= deadline) {
            killAndReap(pid);
            return Exit::stillRunningAfter(scaled(timeout));
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
}

}  // namespace hero::testing
