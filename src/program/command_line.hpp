#pragma once

#include <optional>
#include <span>

namespace hero::program {

// Answers the command line the program was started with: --help and --version are answered on
// standard output, anything else but nothing at all is a usage error told on standard error.
// Returns the status to exit with, or none when the story is to play (no argument).
std::optional<int> answerCommandLine(std::span<char* const> arguments);

}  // namespace hero::program
