#pragma once

// The inputs the whole story is played on from start to end, each with the name, weapon and
// ending it must give: run on the built program, and typed into the web page where they can be.

#include <ostream>
#include <string>
#include <vector>

#include "expected_story.hpp"

namespace hero::testing {

struct TranscriptCase {
    const char* label;
    std::string input;
    std::string name;
    std::string weapon;
    Ending ending;
};

// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const TranscriptCase& c, std::ostream* os) { *os << c.label; }

inline const std::vector<TranscriptCase>& transcriptCases() {
    using namespace std::string_literals;
    static const std::string longName(std::size_t{1} << 20, 'n');
    static const std::vector<TranscriptCase> cases{
        TranscriptCase{"attack_goblin", "Ann\nsword\n1\n1\n1\n", "Ann", "sword",
                       Ending::attackGoblin},
        TranscriptCase{"save_girl", "Ann\nsword\n1\n1\n2\n", "Ann", "sword", Ending::saveGirl},
        TranscriptCase{"villagers_lost", "Ann\nsword\n1\n2\n", "Ann", "sword",
                       Ending::villagersLost},
        TranscriptCase{"walked_away", "Ann\nsword\n2\n", "Ann", "sword", Ending::walkedAway},
        TranscriptCase{"answers_typed_ahead", "Ann sword 1 1 1\n", "Ann", "sword",
                       Ending::attackGoblin},
        TranscriptCase{"name_of_two_words", "Sir Lancelot\n1\n1\n2\n", "Sir", "Lancelot",
                       Ending::saveGirl},
        TranscriptCase{"signs_and_zeros_read_as_one", "Ann sword +1 01 0001\n", "Ann", "sword",
                       Ending::attackGoblin},
        TranscriptCase{"one_then_letter_fails_the_next", "Ann sword 1x 1 1\n", "Ann", "sword",
                       Ending::villagersLost},
        TranscriptCase{"decimal_fails_the_next", "Ann sword 1\n1.5\n1\n", "Ann", "sword",
                       Ending::saveGirl},
        TranscriptCase{"first_answer_zero", "Ann sword 0 1 1\n", "Ann", "sword",
                       Ending::walkedAway},
        TranscriptCase{"first_answer_seven", "Ann sword 7\n", "Ann", "sword", Ending::walkedAway},
        TranscriptCase{"first_answer_negative", "Ann sword -1\n", "Ann", "sword",
                       Ending::walkedAway},
        TranscriptCase{"first_answer_word", "Ann sword examine\n", "Ann", "sword",
                       Ending::walkedAway},
        TranscriptCase{"first_answer_past_32_bits", "Ann sword 4294967297 1 1\n", "Ann", "sword",
                       Ending::walkedAway},
        TranscriptCase{"village_answer_zero", "Ann sword 1 0\n", "Ann", "sword",
                       Ending::villagersLost},
        TranscriptCase{"every_kind_of_whitespace", "\r\n\t\v\fAnn\f\vsword\t\r\n 1\n\n1\r\n1",
                       "Ann", "sword", Ending::attackGoblin},
        TranscriptCase{"empty_input", "", "", "", Ending::walkedAway},
        TranscriptCase{"only_line_breaks", "\n\n\n", "", "", Ending::walkedAway},
        TranscriptCase{"ends_after_name", "Ann", "Ann", "", Ending::walkedAway},
        TranscriptCase{"ends_at_first_question", "Ann sword\n", "Ann", "sword", Ending::walkedAway},
        TranscriptCase{"ends_at_village_question", "Ann sword 1\n", "Ann", "sword",
                       Ending::villagersLost},
        TranscriptCase{"ends_at_goblin_question", "Ann sword 1 1\n", "Ann", "sword",
                       Ending::saveGirl},
        TranscriptCase{"nul_and_8_bit_bytes", "A\0\xff\xe9n\n\x80\0\n1 1 1\n"s, "A\0\xff\xe9n"s,
                       "\x80\0"s, Ending::attackGoblin},
        TranscriptCase{"long_name", longName + " sword 1 1 1\n", longName, "sword",
                       Ending::attackGoblin},
        // Zoë and 剣 in UTF-8: a word is its bytes, whatever they spell.
        TranscriptCase{"utf8_name_and_weapon", "Zo\xc3\xab\n\xe5\x89\xa3\n1\n1\n1\n", "Zo\xc3\xab",
                       "\xe5\x89\xa3", Ending::attackGoblin}};
    return cases;
}

}  // namespace hero::testing
