#include "console/standard_console.hpp"
#include "story/hero.hpp"

int main() {
    hero::Console console = hero::standardConsole();
    hero::tellStory(console);
    return 0;
}
