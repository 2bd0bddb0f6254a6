/*
 * Builds one read-only table on first use and hands the same table to each caller. The page
 * generator walks it, skips rows whose input cannot be typed or runs out before the pause, and
 * replays the rest through the reading model. It exits with status 1 when name, weapon or ending
 * disagree with the row, so the expectations here and the model must change together. A row's
 * label is also the argument that selects it there, so renaming one changes what a caller has to
 * pass.
 */
#pragma once

// The inputs the whole story is played on from start to end, each with the name, weapon and
// ending it must give: run on the built program, and typed into the web page where they can be.

#include <ostream>
#include <string>
#include <vector>

#include "expected_story.hpp"
#include "table.hpp"

namespace hero::testing {

// Rows fill this with designated initialisers, which must follow the order the fields are declared
// in: reordering them here breaks the table below.
struct Played {
    // The raw bytes, line breaks included. A final newline matters: "Ann sword 1 1 1" without one
    // would leave the last number waiting for more, and the page generator would skip the row.
    std::string input;
    // The first word of the input, not its first line: "Sir Lancelot" gives "Sir" here and leaves
    // "Lancelot" as the weapon. Empty when the input ends before a word begins.
    std::string name;
    std::string weapon;
    // Follows from which answers equal 1: a first answer that doesn't gives walkedAway, a second
    // villagersLost, a third saveGirl, and three ones attackGoblin. A failed read counts as not 1,
    // so "1 1" and then the end of the input gives saveGirl.
    Ending ending;
};

using TranscriptCase = Row<Played>;

// The reference stays good until the program's static objects are destroyed, so callers can loop
// over the rows without copying the megabyte name.
inline const std::vector<TranscriptCase>& transcriptCases() {
    using namespace std::string_literals;
    // 1,048,576 bytes, used for both the input and the expected name so the two can't drift apart.
    // It has to be declared before the table, which copies it while being built.
    static const std::string longName(std::size_t{1} << 20, 'n');
    // Bytes after a NUL survive only in literals with the s suffix; a plain one would end at "A".
    // A hex escape swallows every hex digit after it, so a letter from a to f can't directly
    // follow one. Numbers stop at the first byte that isn't a digit: "1x 1 1" answers 1, then
    // fails on the x, and the later ones are never read. 4294967297 is 2^32 + 1, which would pass
    // for 1 if cut to 32 bits, so that row expects walkedAway.
    static const std::vector<TranscriptCase> cases{
        Row<Played>{"attack_goblin",
                    {.input = "Ann\nsword\n1\n1\n1\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::attackGoblin}},
        Row<Played>{"save_girl",
                    {.input = "Ann\nsword\n1\n1\n2\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::saveGirl}},
        Row<Played>{"villagers_lost",
                    {.input = "Ann\nsword\n1\n2\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::villagersLost}},
        Row<Played>{"walked_away",
                    {.input = "Ann\nsword\n2\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::walkedAway}},
        Row<Played>{"answers_typed_ahead",
                    {.input = "Ann sword 1 1 1\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::attackGoblin}},
        Row<Played>{"name_of_two_words",
                    {.input = "Sir Lancelot\n1\n1\n2\n",
                     .name = "Sir",
                     .weapon = "Lancelot",
                     .ending = Ending::saveGirl}},
        Row<Played>{"signs_and_zeros_read_as_one",
                    {.input = "Ann sword +1 01 0001\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::attackGoblin}},
        Row<Played>{"one_then_letter_fails_the_next",
                    {.input = "Ann sword 1x 1 1\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::villagersLost}},
        Row<Played>{"decimal_fails_the_next",
                    {.input = "Ann sword 1\n1.5\n1\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::saveGirl}},
        Row<Played>{"first_answer_zero",
                    {.input = "Ann sword 0 1 1\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::walkedAway}},
        Row<Played>{"first_answer_seven",
                    {.input = "Ann sword 7\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::walkedAway}},
        Row<Played>{"first_answer_negative",
                    {.input = "Ann sword -1\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::walkedAway}},
        Row<Played>{"first_answer_word",
                    {.input = "Ann sword examine\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::walkedAway}},
        Row<Played>{"first_answer_past_32_bits",
                    {.input = "Ann sword 4294967297 1 1\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::walkedAway}},
        Row<Played>{"village_answer_zero",
                    {.input = "Ann sword 1 0\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::villagersLost}},
        Row<Played>{"every_kind_of_whitespace",
                    {.input = "\r\n\t\v\fAnn\f\vsword\t\r\n 1\n\n1\r\n1",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::attackGoblin}},
        Row<Played>{"empty_input",
                    {.input = "", .name = "", .weapon = "", .ending = Ending::walkedAway}},
        Row<Played>{"only_line_breaks",
                    {.input = "\n\n\n", .name = "", .weapon = "", .ending = Ending::walkedAway}},
        Row<Played>{"ends_after_name",
                    {.input = "Ann", .name = "Ann", .weapon = "", .ending = Ending::walkedAway}},
        Row<Played>{"ends_at_first_question",
                    {.input = "Ann sword\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::walkedAway}},
        Row<Played>{"ends_at_village_question",
                    {.input = "Ann sword 1\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::villagersLost}},
        Row<Played>{"ends_at_goblin_question",
                    {.input = "Ann sword 1 1\n",
                     .name = "Ann",
                     .weapon = "sword",
                     .ending = Ending::saveGirl}},
        Row<Played>{"nul_and_8_bit_bytes",
                    {.input = "A\0\xff\xe9n\n\x80\0\n1 1 1\n"s,
                     .name = "A\0\xff\xe9n"s,
                     .weapon = "\x80\0"s,
                     .ending = Ending::attackGoblin}},
        Row<Played>{"long_name",
                    {.input = longName + " sword 1 1 1\n",
                     .name = longName,
                     .weapon = "sword",
                     .ending = Ending::attackGoblin}},
        // Zoë and 剣 in UTF-8: a word is its bytes, whatever they spell.
        Row<Played>{"utf8_name_and_weapon",
                    {.input = "Zo\xc3\xab\n\xe5\x89\xa3\n1\n1\n1\n",
                     .name = "Zo\xc3\xab",
                     .weapon = "\xe5\x89\xa3",
                     .ending = Ending::attackGoblin}}};
    return cases;
}

}  // namespace hero::testing
