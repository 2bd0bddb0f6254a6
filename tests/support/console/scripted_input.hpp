#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <utility>

namespace hero::testing {

// A piece of the player's input: its bytes ("" is the end of the input, which a pipe reports to
// every read after it, and a terminal once for each Ctrl-D), and whether it had arrived early,
// before the moment a test looks at (the pause's prompt, say), or comes only later.
struct Piece {
    Piece(std::string text, bool arrivedEarly = true)  // NOLINT(*-explicit-*): a script's lines
        : bytes(std::move(text)), early(arrivedEarly) {}
    Piece(const char* text, bool arrivedEarly = true)  // NOLINT(*-explicit-*): a script's lines
        : Piece(std::string(text), arrivedEarly) {}

    std::string bytes;
    bool early;
};

// Standard input as a script: each read hands over what is left of the next piece, as it
// arrived. Once the script is over, a read would wait for the player; the fake notes that and
// reports the end instead, so that a test can tell waiting from ending.
class ScriptedInput {
public:
    explicit ScriptedInput(std::deque<Piece> pieces) : pieces_(std::move(pieces)) {}

    // As a ReadSome: at least one byte, or 0 at the end of the input.
    std::size_t read(std::span<char> into) {
        if (pieces_.empty()) {
            waited_ = true;
            return 0;
        }
        std::string& piece = pieces_.front().bytes;
        const std::size_t count = std::min(piece.size(), into.size());
        piece.copy(into.data(), count);
        piece.erase(0, count);
        if (count == 0 || piece.empty()) {
            pieces_.pop_front();
        }
        return count;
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

private:
    std::deque<Piece> pieces_;
    bool waited_ = false;
};

}  // namespace hero::testing
