#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "console.hpp"
#include "platform.hpp"
#include "scripted_input.hpp"

namespace hero::testing {

// The platform's streams over a script of the player's typing, and the console's host over them;
// pieces that arrived early arrived, and were echoed, before the moment a test looks at. Every
// write is kept as it was handed over (`writes`), and what got out (`output`): the output takes
// `room` bytes, and the write that goes past them fails with `failure`, as does every write from
// the `failFrom`th on (counted from 0). Nothing may be read or written once a write has failed.
// Given a `pauseCommand`, the pause is that command.
class FakeStreams : public platform::Streams, public Console::Host {
public:
    explicit FakeStreams(std::deque<Piece> typing = {}, bool isTerminal = false,
                         bool echoes = false)
        : input(std::move(typing)), terminal(isTerminal), echoesOnOutput(echoes) {}

    platform::ReadResult readInput(std::span<char> into) override {
        EXPECT_FALSE(failed_) << "nothing is read once the output has failed";
        return input.read(into);
    }

    std::error_code writeOutput(std::span<const char> bytes) noexcept override {
        EXPECT_FALSE(failed_) << "nothing is written once the output has failed";
        writes.emplace_back(bytes.begin(), bytes.end());
        const std::size_t taken = std::min(bytes.size(), room - std::min(room, output.size()));
        output.append(bytes.data(), taken);
        failed_ = taken < bytes.size() || writes.size() > failFrom;
        return failed_ ? failure : std::error_code{};
    }

    PauseFacts pauseFacts() override {
        return {.byCommand = pauseCommand != nullptr,
                .carriageReturnEndsLine = terminal,
                .echoesOnOutput = echoesOnOutput,
                .arrivedBeyondStream = input.arrived()};
    }
    void runPauseCommand() override { pauseCommand(); }

    ScriptedInput input;
    std::string output;
    std::vector<std::string> writes;
    std::size_t room = SIZE_MAX;
    std::size_t failFrom = SIZE_MAX;
    std::error_code failure = std::make_error_code(std::errc::no_space_on_device);
    bool terminal = false;
    bool echoesOnOutput = false;
    std::function<void()> pauseCommand;

private:
    bool failed_ = false;
};

}  // namespace hero::testing
