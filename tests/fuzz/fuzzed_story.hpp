#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hero::testing {

// Plays the whole story on a fuzzer's input: its first 8 bytes the run's settings, the rest the
// player's input (story_fuzz_target.cpp). Returns the first rule the run broke, with where, or
// nothing when the story kept every rule.
std::string playFuzzedStory(std::span<const std::uint8_t> bytes);

}  // namespace hero::testing
