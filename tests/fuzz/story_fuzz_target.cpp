// Plays the whole story over the standard console, its buffers and the POSIX platform's reads
// and writes, on any input that arrives and leaves in any way, and checks the whole output and
// the run's result against the reading model, written apart from the program. The first rule a
// run breaks is its verdict: the fuzzer stops on it, the corpus test fails the seed's test.
//
// The fuzzer's first bytes are the run's settings (see Settings); the rest is the input. How the
// input arrives (pieces of 1..n bytes, EAGAIN and EINTR between them) and how the output is taken
// (partial writes, EAGAIN, EINTR) follow from a generator the settings seed.

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "console.hpp"
#include "expected_story.hpp"
#include "first_difference.hpp"
#include "fuzzed_story.hpp"
#include "posix_streams.hpp"
#include "reading_model.hpp"
#include "standard_console.hpp"
#include "story.hpp"

namespace {

using namespace hero::testing;

// The first rule a run broke, and where the output stood; empty while none is.
class Verdict {
public:
    void require(bool holds, const char* what, const std::string& output) {
        if (holds || !broken_.empty()) {
            return;
        }
        const std::string_view last =
            std::string_view(output).substr(output.size() > 80 ? output.size() - 80 : 0);
        broken_ = std::string("story broke a rule: ") + what + "\n--- after " +
                  std::to_string(output.size()) + " bytes of output, the last 80: " + escaped(last);
    }

    // The output is the story expected; else the first byte that differs.
    void requireOutput(const std::string& output, const std::string& expected) {
        if (const std::string difference = firstDifference(output, expected);
            !difference.empty() && broken_.empty()) {
            broken_ =
                "story broke a rule: the output is the story as the input reads\n--- the "
                "output " +
                difference;
        }
    }

    [[nodiscard]] const std::string& broken() const { return broken_; }

private:
    std::string broken_;
};

// The run's settings, from the fuzzer's first bytes (zeros where the data is shorter):
//   0  bit 0: the input is a terminal (whose Enter may be a carriage return)
//      bit 1: the terminal echoes what is typed onto the output
//      bit 2: the output fails (no room on the device) once it has taken bytes 3-4
//      bit 3: a read fails (an I/O error) once the input has given bytes 3-4
//      bit 4: a wait for input fails (poll's EINVAL) once the input has given bytes 3-4
//   1  the input buffer's size, 0 for 4 KiB (more than most inputs)
//   2  the output buffer's size, 0 for 4 KiB (more than most texts)
//   3  the bytes the output takes before it fails, a little-endian pair with byte 4
//   5  how much of the input has arrived when the story starts, in 255ths
//   6  the seed of the arrivals, refusals and interruptions
//   7  the largest piece a read or write moves, 0 for any
struct Settings {
    static constexpr std::size_t size = 8;
    // The console's own buffers are larger still, and cost a fuzzing run more than the story.
    static constexpr std::size_t largeBuffer = 4096;

    explicit Settings(std::span<const std::uint8_t> data) {
        std::array<std::uint8_t, size> bytes{};
        std::copy_n(data.begin(), std::min(data.size(), size), bytes.begin());
        terminal = (bytes[0] & 1U) != 0;
        echo = (bytes[0] & 2U) != 0;
        const std::size_t at = bytes[3] | (std::size_t{bytes[4]} << 8);
        if ((bytes[0] & 4U) != 0) {
            failAt = at;
        }
        if ((bytes[0] & 8U) != 0) {
            readFailsAt = at;
        }
        if ((bytes[0] & 16U) != 0) {
            waitFailsAt = at;
        }
        buffers.input = bytes[1] == 0 ? largeBuffer : bytes[1];
        buffers.output = bytes[2] == 0 ? largeBuffer : bytes[2];
        arrivedShare = bytes[5];
        seed = bytes[6];
        largestPiece = bytes[7] == 0 ? SIZE_MAX : bytes[7];
    }

    bool terminal = false;
    bool echo = false;
    std::optional<std::size_t> failAt;
    std::optional<std::size_t> readFailsAt;
    std::optional<std::size_t> waitFailsAt;
    hero::BufferSizes buffers;
    std::size_t arrivedShare = 0;
    unsigned seed = 0;
    std::size_t largestPiece = SIZE_MAX;
};

// Standard input and output as system calls see them. The input up to `arrived` is there from
// the start; the rest arrives as reads wait for it. Each call may be interrupted or refused
// first, and moves a piece of what it is asked to.
class FuzzedSystem final : public hero::platform::posix::SystemCalls {
public:
    FuzzedSystem(const Settings& settings, std::string_view input, Verdict& verdict)
        : settings_(settings),
          verdict_(verdict),
          input_(input),
          arrived_(input.size() * settings.arrivedShare / 255),
          random_(settings.seed) {}

    // What a read would take now without waiting.
    [[nodiscard]] std::size_t ready() const { return arrived_ > at_ ? arrived_ - at_ : 0; }

    [[nodiscard]] std::size_t arrived() const { return arrived_; }
    [[nodiscard]] const std::string& output() const { return output_; }
    // How much input had been read when the output first went past `story` bytes (the pause's
    // prompt), if it did: what the first write asked to go past them found.
    [[nodiscard]] std::optional<std::size_t> readAtPrompt(std::size_t story) const {
        const auto past = std::find_if(writes_.begin(), writes_.end(),
                                       [&](const auto& write) { return write.first > story; });
        return past == writes_.end() ? std::nullopt : std::optional(past->second);
    }
    // Where the input failed, a read or a wait for it, and why; if it did.
    [[nodiscard]] std::optional<std::size_t> inputFailedAt() const { return inputFailedAt_; }
    [[nodiscard]] std::errc inputFailure() const { return inputFailure_; }

private:
    // Interrupted by a signal, or told to wait (a non-blocking descriptor): each now and then.
    bool refused() {
        switch (random_() % 8) {
            case 0:
                errno = EINTR;
                return true;
            case 1:
                errno = EAGAIN;
                return true;
            default:
                return false;
        }
    }

    std::size_t piece(std::size_t most) {
        return std::min(most, 1 + random_() % std::min<std::size_t>(settings_.largestPiece, 4096));
    }

    // The system calls, as the streams make them.
    ssize_t read(int fd, void* into, std::size_t size) override {
        require(fd == 0 && size > 0, "reads standard input into room");
        require(!inputFailedAt_, "nothing is read after a read failed");
        require(!failed_, "nothing is read, the pause's line included, after a write failed");
        if (settings_.readFailsAt && at_ >= *settings_.readFailsAt) {
            return failInput(std::errc::io_error);
        }
        if (refused()) {
            return -1;
        }
        if (at_ == input_.size()) {
            return 0;
        }
        std::size_t count = piece(std::min(size, input_.size() - at_));
        const std::size_t upTo = std::min(settings_.readFailsAt.value_or(SIZE_MAX),
                                          settings_.waitFailsAt.value_or(SIZE_MAX));
        if (at_ < upTo) {
            count = std::min(count, upTo - at_);  // the failure comes at its byte, not past it
        }
        std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(at_), count,
                    static_cast<char*>(into));
        at_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(int fd, const void* bytes, std::size_t size) override {
        require(fd == 1 && size > 0, "writes something to standard output");
        require(!failed_, "nothing is written after a write failed");
        writes_.emplace_back(output_.size() + size, at_);
        if (refused()) {
            return -1;
        }
        std::size_t room = size;
        if (settings_.failAt) {
            if (output_.size() == *settings_.failAt) {
                failed_ = true;
                errno = ENOSPC;
                return -1;
            }
            room = std::min(room, *settings_.failAt - output_.size());
        }
        const std::size_t count = piece(room);
        output_.append(static_cast<const char*>(bytes), count);
        return static_cast<ssize_t>(count);
    }

    int poll(pollfd* fds, nfds_t count, int /*timeout*/) override {
        require(count == 1, "waits for one stream");
        require(!failed_ || fds->fd != 0, "nothing is waited for after a write failed");
        if (random_() % 4 == 0) {
            errno = EINTR;
            return -1;
        }
        if (fds->fd == 0 && settings_.waitFailsAt && at_ >= *settings_.waitFailsAt) {
            return failInput(std::errc::invalid_argument);
        }
        fds->revents = fds->events;
        return 1;
    }

    int failInput(std::errc why) {
        inputFailedAt_ = at_;
        inputFailure_ = why;
        errno = static_cast<int>(why);
        return -1;
    }

    void require(bool holds, const char* what) const { verdict_.require(holds, what, output_); }

    const Settings& settings_;
    Verdict& verdict_;
    std::string_view input_;
    std::size_t arrived_;
    std::minstd_rand random_;
    std::size_t at_ = 0;
    std::string output_;
    bool failed_ = false;
    // For each write asked for: where the output would end, and how much input had been read.
    std::vector<std::pair<std::size_t, std::size_t>> writes_;
    std::optional<std::size_t> inputFailedAt_;
    std::errc inputFailure_{};
};

// The console's host, with the facts of the run's settings: a terminal or not, echoing or not,
// and what has arrived that is not read yet.
class FuzzedHost final : public hero::Console::Host {
public:
    FuzzedHost(const FuzzedSystem& system, const Settings& settings)
        : system_(system), settings_(settings) {}

    hero::PauseFacts pauseFacts() override {
        return {.carriageReturnEndsLine = settings_.terminal,
                .echoesOnOutput = settings_.echo,
                .arrivedBeyondStream = system_.ready()};
    }

private:
    const FuzzedSystem& system_;
    const Settings& settings_;
};

// Where the player ended a line in the input, in order, each at the byte Enter put there
// first: a line feed, and at a terminal a carriage return (Enter in raw mode), with a line feed
// straight after it as part of the same Enter (a telnet-like client's CR LF).
std::vector<std::size_t> enterPresses(const std::string& input, bool terminal) {
    std::vector<std::size_t> presses;
    for (std::size_t at = 0; at < input.size(); ++at) {
        if (input[at] == '\n' || (terminal && input[at] == '\r')) {
            presses.push_back(at);
            if (input[at] == '\r' && at + 1 < input.size() && input[at + 1] == '\n') {
                ++at;
            }
        }
    }
    return presses;
}

// What a player sees after the pause's prompt. The pause waits for the Enter after the one that
// ended the last answer's line (where the story met the end of the input, that line had ended);
// the input ending first ends it too. A line feed the terminal echoed onto the output once the
// prompt was there ended the prompt's line on screen; otherwise the program ends it.
//   readTo       how far the story's reads took the input
//   typedAhead   how much input had arrived when the prompt was written: typed, and echoed,
//                before it
std::string afterThePrompt(const std::string& input, const Settings& settings, std::size_t readTo,
                           bool sawEnd, std::size_t typedAhead) {
    const std::vector<std::size_t> presses = enterPresses(input, settings.terminal);
    auto enter = std::lower_bound(presses.begin(), presses.end(), readTo);
    if (!sawEnd && enter != presses.end()) {
        ++enter;  // the one that ended the answer's line
    }
    const bool echoedAfterPrompt =
        settings.echo && enter != presses.end() && input[*enter] == '\n' && *enter >= typedAhead;
    return echoedAfterPrompt ? "" : "\n";
}

}  // namespace

std::string hero::testing::playFuzzedStory(std::span<const std::uint8_t> bytes) {
    const Settings settings(bytes);
    const auto given = bytes.subspan(std::min(bytes.size(), Settings::size));
    const std::string input(given.begin(), given.end());

    Verdict verdict;
    FuzzedSystem streams(settings, input, verdict);
    hero::platform::posix::DescriptorStreams standard(streams);
    FuzzedHost host(streams, settings);
    std::optional<hero::StreamFailure> failure;
    {
        hero::StandardConsole console(standard, host, settings.buffers);
        hero::tellStory(console.console());
        failure = console.finish();
    }

    // A failed read, or a failed wait for input, is the end of the input where it came: the
    // story reads as the input up to there reads.
    ReadingModel reading(input.substr(0, streams.inputFailedAt().value_or(input.size())));
    const ModelledPlay play = playModel(reading);
    const std::string story = storyUpToPause(play.name, play.weapon, play.ending);

    const std::string& output = streams.output();
    // Whether the output fails before the end of the text.
    const auto failsWithin = [&](const std::string& text) {
        return settings.failAt && *settings.failAt < text.size();
    };
    std::string expected = story + pausePromptAfter(story);
    if (!failsWithin(expected)) {
        const std::optional<std::size_t> readAtPrompt = streams.readAtPrompt(story.size());
        verdict.require(readAtPrompt.has_value(), "the pause's prompt is written", output);
        expected += afterThePrompt(reading.input(), settings, reading.position(), reading.sawEnd(),
                                   std::max(streams.arrived(), readAtPrompt.value_or(0)));
    }
    const bool outputFails = failsWithin(expected);
    if (outputFails) {
        expected.resize(*settings.failAt);
    }
    // The first failure is reported: a failed read comes first whenever there is one, as no read
    // is made once a write has failed.
    if (streams.inputFailedAt()) {
        verdict.require(failure && failure->stream == hero::StreamFailure::Stream::input &&
                            failure->cause == streams.inputFailure(),
                        "the failed read is reported", output);
    } else if (outputFails) {
        verdict.require(failure && failure->stream == hero::StreamFailure::Stream::output &&
                            failure->cause == std::errc::no_space_on_device,
                        "the failed write is reported", output);
    } else {
        verdict.require(!failure, "a story written whole reports no failure", output);
    }
    verdict.requireOutput(output, expected);
    return verdict.broken();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const std::string broken = hero::testing::playFuzzedStory({data, size}); !broken.empty()) {
        static_cast<void>(std::fprintf(stderr, "%s\n", broken.c_str()));
        std::abort();
    }
    return 0;
}
