#pragma once

#include <functional>
#include <utility>

#include "console.hpp"

namespace hero::testing {

// A console's host for tests: the pause's facts a test sets, and, given a pause command, a pause
// by that command alone; what the story waits for, told to `onAwaiting`.
class TestHost final : public Console::Host {
public:
    explicit TestHost(std::function<void()> pauseCommand = {})
        : pauseCommand_(std::move(pauseCommand)) {
        facts.byCommand = pauseCommand_ != nullptr;
    }

    void awaiting(Awaited awaited) override {
        if (onAwaiting) {
            onAwaiting(awaited);
        }
    }
    PauseFacts pauseFacts() override { return facts; }
    void runPauseCommand() override { pauseCommand_(); }

    PauseFacts facts;
    std::function<void(Awaited)> onAwaiting;

private:
    std::function<void()> pauseCommand_;
};

}  // namespace hero::testing
