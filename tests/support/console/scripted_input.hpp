#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "platform.hpp"

namespace hero::testing {

// A piece of the player's input: its bytes ("" is the end of the input, which a pipe reports to
// every read after it, and a terminal once for each Ctrl-D), and whether it had arrived early,
// before the moment a test looks at (the pause's prompt, say), or comes only later. A piece may
// instead be a read that fails.
struct Piece {
    Piece(std::string text, bool arrivedEarly = true)  // NOLINT(*-explicit-*): a script's lines
        : bytes(std::move(text)), early(arrivedEarly) {}
    Piece(const char* text, bool arrivedEarly = true)  // NOLINT(*-explicit-*): a script's lines
        : Piece(std::string(text), arrivedEarly) {}

    static Piece failedRead(std::errc cause) {
        Piece piece("");
        piece.failure = std::make_error_code(cause);
        return piece;
    }

    std::string bytes;
    bool early;
    std::error_code failure{};
};

// Standard input as a script: each read hands over what is left of the next piece, as it
// arrived. Once the script is over, a read would wait for the player; the fake notes that and
// reports the end instead, so that a test can tell waiting from ending.
class ScriptedInput {
public:
    explicit ScriptedInput(std::deque<Piece> pieces) : pieces_(std::move(pieces)) {}

    // As a ReadSome: at least one byte, none at the end of the input, or a failure.
    platform::ReadResult read(std::span<char> into) {
        ++reads_;
        if (pieces_.empty()) {
            waited_ = true;
            return {};
        }
        if (const std::error_code failure = pieces_.front().failure) {
            pieces_.pop_front();
            return {.failure = failure};
        }
        std::string& piece = pieces_.front().bytes;
        const std::size_t count = std::min(piece.size(), into.size());
        piece.copy(into.data(), count);
        piece.erase(0, count);
        if (count == 0 || piece.empty()) {
            pieces_.pop_front();
        }
        return {.size = count};
    }

    // What a read would take without waiting: the bytes of the pieces that arrived early.
    [[nodiscard]] std::size_t arrived() const {
        std::size_t bytes = 0;
        for (const Piece& piece : pieces_) {
            bytes += piece.early ? piece.bytes.size() : 0;
        }
        return bytes;
    }

    // Whether a read found the script over: in a program it would have waited for the player.
    [[nodiscard]] bool waited() const { return waited_; }

    // How many reads were asked of the script.
    [[nodiscard]] int reads() const { return reads_; }

private:
    std::deque<Piece> pieces_;
    bool waited_ = false;
    int reads_ = 0;
};

}  // namespace hero::testing
