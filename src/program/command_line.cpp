#include "command_line.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace hero::program {
namespace {

// A usage error, as command-line programs conventionally exit on one.
constexpr int usageError = 2;

constexpr std::string_view usage =
    "Usage: hero [--help | --version]\n"
    "\n"
    "A short interactive story for the text console. Name a hero and a weapon, read how\n"
    "the hero comes upon trouble, and answer up to three questions by typing a number:\n"
    "1 for the first option, 2 (or anything else) for the second. Each of the four\n"
    "endings waits for Enter. With no option, the story plays on standard input and\n"
    "output.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "The manual page tells more: man hero (on Windows, README.txt beside hero.exe).\n";

// Writes the text on standard output; with status 1 and one line on standard error where
// that fails, as a story that cannot be written does.
int print(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
        std::fflush(stdout) == 0) {
        return EXIT_SUCCESS;
    }
    const std::string line =
        "hero: could not write: " + std::generic_category().message(errno) + "\n";
    static_cast<void>(std::fputs(line.c_str(), stderr));
    return EXIT_FAILURE;
}

int usageErrorFor(const std::string& what) {
    const std::string lines = "hero: " + what + "\nTry 'hero --help' for more information.\n";
    static_cast<void>(std::fputs(lines.c_str(), stderr));
    return usageError;
}

}  // namespace

std::optional<int> answerCommandLine(std::span<char* const> arguments) {
    if (arguments.size() <= 1) {
        return std::nullopt;
    }
    if (arguments.size() > 2) {
        return usageErrorFor("too many arguments");
    }
    const std::string_view option = arguments[1];
    if (option == "--help" || option == "-h") {
        return print(usage);
    }
    if (option == "--version" || option == "-V") {
        return print("hero " HERO_VERSION "\n");
    }
    if (option.starts_with('-')) {
        return usageErrorFor("unknown option '" + std::string(option) + "'");
    }
    return usageErrorFor("unexpected argument '" + std::string(option) + "'");
}

}  // namespace hero::program
