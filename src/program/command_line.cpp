#include "command_line.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "about.hpp"

namespace hero::program {
namespace {

std::string usage(const platform::Calls& platform) {
    std::string help = "-h | --help";
    if (!platform.helpOption.empty()) {
        help.append(" | ").append(platform.helpOption);
    }
    return "Usage: hero [" + help + " | -V | --version] [--]\n\n" + std::string(about::summary) +
           ".\n" + std::string(about::description) +
           "Type 1 for a question's first option, 2 (or anything else) for its second.\n"
           "Each of the four endings waits for " +
           std::string(platform.pauseEndsAt) +
           ".\n"
           "With no option, the story plays on standard input and output.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "  --             end the options\n"
           "\n" +
           std::string(platform.moreHelp) + "\n";
}

// A UTF-8 sequence of one character: how many bytes it takes, and the character.
struct Sequence {
    std::size_t length = 0;
    char32_t code = 0;
};

// The character `bytes` starts with, where they start with a UTF-8 sequence of one above the C1
// controls (U+00A0 and up); else a length of 0.
Sequence characterAt(std::string_view bytes) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned char lead = byte(0);
    // Each length has its lead bytes, and the least character it may hold: a smaller one in
    // more bytes is an overlong form, no character.
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fU;
        least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fU;
        least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07U;
        least = 0x10000;
    } else {
        return {};
    }
    if (bytes.size() < length) {
        return {};
    }
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xc0U) != 0x80) {
            return {};
        }
        code = (code << 6U) | (byte(at) & 0x3fU);
    }
    // Overlong forms, surrogates and what lies past Unicode are no characters; below U+00A0
    // are the controls.
    if (code < least || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff || code < 0xa0) {
        return {};
    }
    return {length, code};
}

// The characters that show nothing of their own but change how the text around them shows:
// Unicode's format characters (its general category Cf, as of Unicode 15.1: the bidirectional
// controls, zero-width characters, the byte order mark, the interlinear annotation controls, the
// soft hyphen...), the line and paragraph separators, and the whole block of tag characters.
// A terminal that lays out bidirectional text would show an argument reversed by one.
constexpr std::array<std::pair<char32_t, char32_t>, 22> invisibleCharacters{{
    {0x00ad, 0x00ad},   {0x0600, 0x0605},   {0x061c, 0x061c},   {0x06dd, 0x06dd},
    {0x070f, 0x070f},   {0x0890, 0x0891},   {0x08e2, 0x08e2},   {0x180e, 0x180e},
    {0x200b, 0x200f},   {0x2028, 0x202e},   {0x2060, 0x2064},   {0x2066, 0x206f},
    {0xfeff, 0xfeff},   {0xfff9, 0xfffb},   {0x110bd, 0x110bd}, {0x110cd, 0x110cd},
    {0x13430, 0x1343f}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0000, 0xe007f},
}};

bool isInvisible(char32_t code) {
    return std::any_of(
        invisibleCharacters.begin(), invisibleCharacters.end(),
        [code](const auto& range) { return code >= range.first && code <= range.second; });
}

// The argument between single quotes, as it can be shown on a terminal: printable ASCII and
// UTF-8 characters as they are; a control character, DEL, a C1 control, a byte of no character,
// a quote or a backslash as a C escape (\x1b, \'), and an invisible character (above) as its code
// point (\u{202e}), so that no byte of it moves the cursor, sets a title, breaks the line or
// turns the text around.
std::string quoted(std::string_view argument) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string shown = "'";
    while (!argument.empty()) {
        const auto byte = static_cast<unsigned char>(argument.front());
        std::size_t length = 1;
        if (byte == '\'' || byte == '\\') {
            shown.append(1, '\\').append(1, static_cast<char>(byte));
        } else if (byte >= 0x20 && byte < 0x7f) {
            shown.append(1, static_cast<char>(byte));
        } else if (const Sequence character = characterAt(argument); character.length > 0) {
            length = character.length;
            if (isInvisible(character.code)) {
                std::array<char, 8> hex{};
                const auto written = std::to_chars(hex.data(), std::to_address(hex.end()),
                                                   static_cast<std::uint32_t>(character.code), 16);
                shown.append("\\u{").append(hex.data(), written.ptr).append("}");
            } else {
                shown.append(argument.substr(0, length));
            }
        } else {
            shown.append("\\x").append(1, digits[byte >> 4U]).append(1, digits[byte & 0xfU]);
        }
        argument.remove_prefix(length);
    }
    return shown + "'";
}

Request usageError(const std::string& what) {
    return {.action = Request::Action::usageError,
            .text = "hero: " + what + "\nTry 'hero --help' for more information.\n"};
}

// The long options, each known by any beginning of its name, as GNU's getopt_long knows them
// (no two of these begin alike), and the short option each is.
constexpr std::array<std::pair<std::string_view, char>, 2> longOptions{
    {{"help", 'h'}, {"version", 'V'}}};

// Whether the argument is an option: "-" and a letter or more, or the platform's own way to ask
// for help ("/?" on Windows); "-" alone is an argument.
bool isOption(std::string_view argument, const platform::Calls& platform) {
    return (argument.size() >= 2 && argument.starts_with('-')) ||
           (!platform.helpOption.empty() && argument == platform.helpOption);
}

Request help(const platform::Calls& platform) {
    return {.action = Request::Action::show, .text = usage(platform)};
}

Request version() {
    return {.action = Request::Action::show, .text = "hero " + std::string(about::version) + "\n"};
}

// What one option asks for: a long one by any beginning of its name, a short one by its letter,
// the first letter of a bundle (-hV) deciding.
Request answer(std::string_view option, const platform::Calls& platform) {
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
        default:
            return usageError("unknown option " + quoted(std::string{'-', letter}));
    }
}

}  // namespace

Request readCommandLine(std::span<char* const> arguments, const platform::Calls& platform) {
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
