/*
 * Plays the story's scenes on the console they are handed, branching on the number the player
 * types. The village scene returns its outcome so the caller can go on to the goblin, while the
 * other two finish the story themselves. An answer of 1 picks the attack; other numbers and a
 * failed read take the other branch. A path that ends the story pauses last.
 */
#include "hero.hpp"

#include <string_view>

namespace hero {
namespace {

// Shared by the two scenes that leave the village undefended. It carries no line end, so both
// follow it with endLine.
constexpr std::string_view villagersLost =
    "You failed to attack and all of the villagers lose their lives";

}  // namespace

std::int32_t Hero::examine(Console& console) const {
    console.write("\nAs you look over the horizion you see a village. ");
    console.write("\nIt's an average looking village with rolling green hills. ");
    console.write("\nThe houses are made of straw and the walls are made of stone. ");
    console.write("\nAs you look furthur you see a group of goblins. ");
    console.write("\nThe goblins yell and prepare to attack the village. ");
    console.write("\nWhat is your next plan of action. ");
    console.write("Press 1 to Attack or 2 to Ignore.");

    // A failed read keeps the old value, so with 0 here an answer such as "one" counts as not
    // attacking.
    std::int32_t helpAnswer = 0;
    console.readChoice(helpAnswer);
    // Leaves without pausing, since the story goes on.
    if (helpAnswer == 1) {
        return 1;
    }
    console.write(villagersLost);
    console.endLine();
    console.pause();
    return 0;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the scene owns its copies by design.
void Hero::dilemma(Console& console, std::string name, std::string weapon) const {
    console.write("\nSo ");
    console.write(name);
    console.write(" decided to head toward the village.");
    console.write("\nThe hero equiped their ");
    console.write(weapon);
    console.write(" and made haste into battle.");
    console.write("\nYet, ");
    console.write(name);
    console.write(" was faced with a dilemina.");
    console.write("\nIn front of ");
    console.write(name);
    console.write(" was a goblin ready to attack.");
    console.write("\nTo the right was a small girl laying unconscious on the ground.");
    console.write("\nThere is a rock that is about to fall on the small child.");
    console.write("\nWhat will you do now.");
    console.write("\nPress 1 to attack the goblin or 2 to save the girl.");

    // The answer stays on the prompt's line, and so does the ending: no line is ended here.
    std::int32_t goblinAnswer = 0;
    // If the village prompt was answered with 1x, that read took 1 and left x; this one then
    // fails, the answer stays 0 and the girl is saved.
    console.readChoice(goblinAnswer);
    if (goblinAnswer == 1) {
        console.write("\nIgnoring the girl and fending for your own life, you attack the goblin.");
        console.write(
            "\nThe battle took long enough for the rock to impale the girl into the ground.");
        console.write("\nAlthough you win the fight, you feel bad about the death of the girl.");
        console.write("\nGathering yourself you press on to the next fight.");
    } else {
        console.write("\nYou ignore the present danger and save the girl from the falling rock.");
        console.write("\nAs you save the girl you take a hit in the back from the goblin.");
    }
    // Pausing also shows text still waiting in the buffer, so the unfinished line appears first.
    console.pause();
}

void Hero::moveAlong(Console& console) const {
    console.write("\nYou feel uneasy about the situation and move along. ");
    // The player chose to ignore the trouble, so nobody defends the village.
    console.write(villagersLost);
    console.endLine();
    console.pause();
}

}  // namespace hero
