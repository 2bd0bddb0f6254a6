#include "console/standard_console.hpp"

#include <iostream>

#include "console/platform.hpp"

namespace hero {

Console standardConsole() {
    platform::prepareProcess();
    // The C++ streams buffer on their own instead of going through C stdio a byte at a time.
    std::ios::sync_with_stdio(false);
    return Console(std::cin, std::cout, platform::pause);
}

}  // namespace hero
