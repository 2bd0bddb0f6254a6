#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

// Where a text first differs from the one expected, told in a line: the byte's offset, and the
// bytes around it in both, escaped, so that a failure says where without megabytes of text.
namespace hero::testing {

// The bytes as they can be shown in a line: printable ASCII as it is, the rest escaped.
inline std::string escaped(std::string_view bytes) {
    std::string shown = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '"' || c == '\\') {
            shown.append(1, '\\').append(1, c);
        } else if (byte >= 0x20 && byte < 0x7f) {
            shown += c;
        } else {
            constexpr std::string_view digits = "0123456789abcdef";
            shown.append("\\x").append(1, digits[byte >> 4U]).append(1, digits[byte & 0xfU]);
        }
    }
    return shown + "\"";
}

// Empty when `actual` is `expected`; else where it first differs, or which is longer.
inline std::string firstDifference(std::string_view actual, std::string_view expected) {
    if (actual == expected) {
        return "";
    }
    const auto at = static_cast<std::size_t>(std::distance(
        actual.begin(),
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first));
    constexpr std::size_t around = 24;
    const std::size_t from = at > around ? at - around : 0;
    const auto near = [&](std::string_view text) {
        return escaped(text.substr(std::min(from, text.size()), at - from + around));
    };
    return "differs at byte " + std::to_string(at) + " (" + std::to_string(actual.size()) +
           " bytes, " + std::to_string(expected.size()) + " expected): from byte " +
           std::to_string(from) + ", " + near(actual) + " where " + near(expected) +
           " was expected";
}

// Empty while `actual` can still become `expected` as more arrives (it is a beginning of it);
// else where it went astray.
inline std::string offTheWayTo(std::string_view actual, std::string_view expected) {
    return expected.starts_with(actual) ? "" : firstDifference(actual, expected);
}

}  // namespace hero::testing
