#pragma once

#include "console/console.hpp"

namespace hero {

// The console over the process's standard input and output, with the platform's pause.
// Call once, at start.
Console standardConsole();

}  // namespace hero
