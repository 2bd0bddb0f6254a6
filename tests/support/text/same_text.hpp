#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "first_difference.hpp"

namespace hero::testing {

// Whether the text is the one expected; if not, the failure names the first byte that differs
// and a little around it, rather than the two texts whole.
inline ::testing::AssertionResult sameText(std::string_view actual, std::string_view expected) {
    if (const std::string difference = firstDifference(actual, expected); !difference.empty()) {
        return ::testing::AssertionFailure() << "the text " << difference;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace hero::testing
