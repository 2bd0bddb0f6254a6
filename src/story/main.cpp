#include "console/standard_console.hpp"
#include "story/hero.hpp"

int main() {
    hero::StandardConsole standard;
    hero::tellStory(standard.console());
    return 0;
}
