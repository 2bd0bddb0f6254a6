// The yardstick for long words: a plain reading of the story's two words with the standard
// library, as anyone would write it. It reads the name and the weapon from standard input into
// strings, copies each once (as the goblin scene takes its copies), and writes the name seven
// times and the weapon once, as the story's longest path does.

#include <iostream>
#include <string>

int main() {
    std::ios::sync_with_stdio(false);
    std::string name;
    std::string weapon;
    std::cin >> name >> weapon;
    const std::string nameCopy = name;
    const std::string weaponCopy = weapon;
    for (int i = 0; i < 4; ++i) {
        std::cout << name;
    }
    for (int i = 0; i < 3; ++i) {
        std::cout << nameCopy;
    }
    std::cout << weaponCopy << '\n';
    return 0;
}
