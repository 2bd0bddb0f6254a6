#include "command_line.hpp"

#include <cstddef>
#include <string_view>

namespace hero::program {
namespace {

std::string usage(const platform::Calls& platform) {
    std::string help = "--help";
    if (!platform.helpOption.empty()) {
        help.append(" | ").append(platform.helpOption);
    }
    return "Usage: hero [" + help +
           " | --version]\n"
           "\n"
           "A short interactive story for the text console. Name a hero and a weapon, read how\n"
           "the hero comes upon trouble, and answer up to three questions by typing a number:\n"
           "1 for the first option, 2 (or anything else) for the second. Each of the four\n"
           "endings waits for " +
           std::string(platform.pauseEndsAt) +
           ". With no option, the story plays on standard input and\n"
           "output.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n"
           "\n"
           "The manual page tells more: man hero (on Windows, README.txt beside hero.exe).\n";
}

// Whether `bytes` starts with a UTF-8 sequence of a printable character (U+00A0 and up, not a
// C1 control); its length, or 0.
std::size_t printableSequenceAt(std::string_view bytes) {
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
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xc0U) != 0x80) {
            return 0;
        }
        code = (code << 6U) | (byte(at) & 0x3fU);
    }
    // Overlong forms, surrogates and what lies past Unicode are no characters; below U+00A0
    // are the controls.
    if (code < least || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff || code < 0xa0) {
        return 0;
    }
    return length;
}

// The argument between single quotes, as it can be shown on a terminal: printable ASCII and
// UTF-8 characters as they are; a control character, DEL, a C1 control, a byte of no character,
// a quote or a backslash as a C escape, so that no byte of it moves the cursor, sets a title or
// breaks the line.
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
        } else if ((length = printableSequenceAt(argument)) > 0) {
            shown.append(argument.substr(0, length));
        } else {
            length = 1;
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

}  // namespace

Request readCommandLine(std::span<char* const> arguments, const platform::Calls& platform) {
    // The program's own name comes first; "--" ends the options, and the story takes no other
    // argument, so it may stand alone.
    std::span<char* const> given = arguments.empty() ? arguments : arguments.subspan(1);
    if (!given.empty() && std::string_view(given.front()) == "--") {
        given = given.subspan(1);
        if (given.empty()) {
            return {};
        }
        return usageError("unexpected argument " + quoted(given.front()));
    }
    if (given.empty()) {
        return {};
    }
    if (given.size() > 1) {
        return usageError("too many arguments");
    }
    const std::string_view option = given.front();
    if (option == "--help" || option == "-h" ||
        (!platform.helpOption.empty() && option == platform.helpOption)) {
        return {.action = Request::Action::show, .text = usage(platform)};
    }
    if (option == "--version" || option == "-V") {
        return {.action = Request::Action::show, .text = "hero " HERO_VERSION "\n"};
    }
    if (option.starts_with('-')) {
        return usageError("unknown option " + quoted(option));
    }
    return usageError("unexpected argument " + quoted(option));
}

}  // namespace hero::program
