#include "command_line.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "about.hpp"

namespace hero::program {
namespace {

std::string usage(const platform::Conventions& platform) {
    // The ways to ask for help: -h and --help, and the platform's own.
    std::string synopsis = "-h | --help";
    std::string help = "-h, --help";
    if (!platform.helpOption.empty()) {
        synopsis.append(" | ").append(platform.helpOption);
        help.append(", ").append(platform.helpOption);
    }
    // The options' column: as wide as the widest name, and two blanks more.
    constexpr std::string_view versionOption = "-V, --version";
    const std::size_t column = std::max(help.size(), versionOption.size()) + 4;
    const auto option = [&](std::string_view name, std::string_view what) {
        std::string line = "  " + std::string(name);
        line.resize(column, ' ');
        return line.append(what).append("\n");
    };
    return "Usage: hero [" + synopsis + " | -V | --version] [--]\n\n" +
           std::string(about::summary) + ".\n" + std::string(about::description) +
           "Type 1 for a question's first option, 2 (or anything else) for its second.\n"
           "Each of the four endings waits for " +
           std::string(platform.pauseEndsAt) +
           ".\n"
           "With no option, the story plays on standard input and output.\n"
           "\n" +
           option(help, "show this help and exit") +
           option(versionOption, "show the version and exit") + option("--", "end the options") +
           "\n" + std::string(platform.moreHelp) + "\n";
}

// The argument between single quotes, as it can be shown on any terminal: printable ASCII as it
// is, and every other byte, a quote and a backslash as a C escape (\x1b, \xc3, \'), so that no
// byte of it moves the cursor, sets a title, breaks the line or turns the text around, whatever
// the terminal makes of the bytes beyond ASCII.
std::string quoted(std::string_view argument) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string shown = "'";
    for (const char character : argument) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte == '\'' || byte == '\\') {
            shown.append(1, '\\').append(1, character);
        } else if (byte >= 0x20 && byte < 0x7f) {
            shown.append(1, character);
        } else {
            shown.append("\\x").append(1, digits[byte >> 4U]).append(1, digits[byte & 0xfU]);
        }
    }
    return shown + "'";
}

Request usageError(const std::string& what) {
    return {.action = Request::Action::usageError,
            .text = "hero: " + what + "\nTry 'hero --help' for more information.\n"};
}

// The long options, each known by any beginning of its name, as GNU's getopt_long knows them
// (no two of these begin alike), and the short option each is.
constexpr auto longOptions =
    std::to_array<std::pair<std::string_view, char>>({{"help", 'h'}, {"version", 'V'}});

// Whether the argument is an option: "-" and a letter or more, or the platform's own way to ask
// for help ("/?" on Windows); "-" alone is an argument.
bool isOption(std::string_view argument, const platform::Conventions& platform) {
    return (argument.size() >= 2 && argument.starts_with('-')) ||
           (!platform.helpOption.empty() && argument == platform.helpOption);
}

Request help(const platform::Conventions& platform) {
    return {.action = Request::Action::show, .text = usage(platform)};
}

Request version() {
    return {.action = Request::Action::show, .text = "hero " + std::string(about::version) + "\n"};
}

// What one option asks for: a long one by any beginning of its name, a short one by its letter,
// the first letter of a bundle (-hV) deciding.
Request answer(std::string_view option, const platform::Conventions& platform) {
    if (!option.starts_with('-')) {
        return help(platform);  // the platform's own way
    }
    char letter = option[1];
    if (option.starts_with("--")) {
        const std::string_view name = option.substr(2, option.find('=') - 2);
        const auto* const known =
            std::find_if(longOptions.begin(), longOptions.end(),
                         [&](const auto& candidate) { return candidate.first.starts_with(name); });
        if (name.empty() || known == longOptions.end()) {
            return usageError("unknown option " + quoted(option));
        }
        if (name.size() + 2 < option.size()) {
            return usageError("option '--" + std::string(known->first) + "' takes no argument");
        }
        letter = known->second;
    }
    switch (letter) {
        case 'h':
            return help(platform);
        case 'V':
            return version();
        default: {
            // The letter is a character: beyond ASCII, its first byte and the bytes that
            // continue it in UTF-8 (10xxxxxx).
            std::size_t end = 2;
            while (end < option.size() &&
                   (static_cast<unsigned char>(option[end]) & 0xc0U) == 0x80U) {
                ++end;
            }
            return usageError("unknown option " + quoted(option.substr(0, end)));
        }
    }
}

}  // namespace

Request readCommandLine(std::span<char* const> arguments, const platform::Conventions& platform) {
    // The program's own name comes first. The options are taken in order, wherever they stand
    // among the other arguments, as GNU programs take theirs: the first option answered, or
    // wrong, decides; "--" ends the options. The story takes no other argument.
    std::span<char* const> given = arguments.empty() ? arguments : arguments.subspan(1);
    std::optional<std::string_view> firstOperand;
    bool optionsEnded = false;
    for (const std::string_view argument : given) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (optionsEnded || !isOption(argument, platform)) {
            firstOperand = firstOperand.value_or(argument);
        } else {
            return answer(argument, platform);
        }
    }
    if (firstOperand) {
        return usageError("unexpected argument " + quoted(*firstOperand));
    }
    return {};
}

}  // namespace hero::program
