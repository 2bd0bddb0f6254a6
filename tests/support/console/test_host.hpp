#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "console.hpp"

namespace hero::testing {

// A console's host for tests: the pause a test gives (none: it returns at once), the input
// ahead it claims, and room asked for as it says (by default, made as asked).
class TestHost final : public Console::Host {
public:
    explicit TestHost(std::function<void()> onPause = {}) : onPause_(std::move(onPause)) {}

    void pause() override {
        if (onPause_) {
            onPause_();
        }
    }
    void awaiting(Answer answer) override {
        if (onAwaiting) {
            onAwaiting(answer);
        }
    }
    std::size_t inputAhead() override { return ahead; }
    void askForRoom(const Allocation& allocate) override {
        if (room) {
            room(allocate);
        } else {
            allocate();
        }
    }

    std::size_t ahead = 0;
    std::function<void(Answer)> onAwaiting;
    std::function<void(const Allocation&)> room;

private:
    std::function<void()> onPause_;
};

}  // namespace hero::testing
