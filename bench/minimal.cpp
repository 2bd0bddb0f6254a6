// The yardstick for start-up cost: the least a C++ console program does, printing one line.
#include <iostream>

int main() {
    std::cout << "Enter your hero's name:\n";
    return 0;
}
