#pragma once

// The story's texts as the player must see them, written out independently of the program, so
// that any byte the program gets wrong shows up in a comparison.

#include <array>
#include <string>
#include <string_view>

namespace hero::testing {

enum class Ending { attackGoblin, saveGirl, villagersLost, walkedAway };

// The answers that take Ann, with her axe, to each ending, every one typed with its Enter.
struct ToAnEnding {
    std::string_view answers;
    Ending ending;
};
inline constexpr auto toEachEnding = std::to_array<ToAnEnding>({
    {"Ann axe 1 1 1\n", Ending::attackGoblin},
    {"Ann axe 1 1 2\n", Ending::saveGirl},
    {"Ann axe 1 2\n", Ending::villagersLost},
    {"Ann axe 2\n", Ending::walkedAway},
});

inline const std::string namePrompt = "Enter your hero's name:\n";
inline const std::string weaponPrompt = "Enter you weapon of choice:\n";
inline const std::string prompts = namePrompt + weaponPrompt;

inline std::string opening(std::string_view name) {
    std::string text;
    text.append("\nThe brave and fearless ")
        .append(name)
        .append(" was walking oneday in an open field. ");
    text.append("\nAs ").append(name).append(
        " walked over the horizion, he noticed trouble afoot. ");
    text.append("\nThe presence of danger could be felt around ")
        .append(name)
        .append("'s ankles. ");
    text.append("\nWhat should ").append(name).append(" do now. ");
    text.append("\nPress 1 to Examine or 2 to Ignore\n");
    return text;
}

inline const std::string village =
    "\nAs you look over the horizion you see a village. "
    "\nIt's an average looking village with rolling green hills. "
    "\nThe houses are made of straw and the walls are made of stone. "
    "\nAs you look furthur you see a group of goblins. "
    "\nThe goblins yell and prepare to attack the village. "
    "\nWhat is your next plan of action. "
    "Press 1 to Attack or 2 to Ignore.";

inline const std::string villagersLost =
    "You failed to attack and all of the villagers lose their lives\n";

inline std::string dilemmaScene(std::string_view name, std::string_view weapon) {
    std::string text;
    text.append("\nSo ").append(name).append(" decided to head toward the village.");
    text.append("\nThe hero equiped their ").append(weapon).append(" and made haste into battle.");
    text.append("\nYet, ").append(name).append(" was faced with a dilemina.");
    text.append("\nIn front of ").append(name).append(" was a goblin ready to attack.");
    text.append(
        "\nTo the right was a small girl laying unconscious on the ground."
        "\nThere is a rock that is about to fall on the small child."
        "\nWhat will you do now."
        "\nPress 1 to attack the goblin or 2 to save the girl.");
    return text;
}

inline const std::string attackGoblin =
    "\nIgnoring the girl and fending for your own life, you attack the goblin."
    "\nThe battle took long enough for the rock to impale the girl into the ground."
    "\nAlthough you win the fight, you feel bad about the death of the girl."
    "\nGathering yourself you press on to the next fight.";

inline const std::string saveGirl =
    "\nYou ignore the present danger and save the girl from the falling rock."
    "\nAs you save the girl you take a hit in the back from the goblin.";

inline const std::string walkAway = "\nYou feel uneasy about the situation and move along. ";

// What the POSIX pause writes before it waits.
inline const std::string pausePrompt = "Press Enter to continue . . . ";

// The pause starts a line of its own: a line break goes first where the text before it left its
// last line open, and nothing where it ended it.
inline std::string pauseLineStart(std::string_view text) {
    return text.empty() || text.ends_with('\n') ? "" : "\n";
}

// The pause's prompt after the given text, on a line of its own.
inline std::string pausePromptAfter(std::string_view text) {
    return pauseLineStart(text) + pausePrompt;
}

// Everything the story writes on the way to an ending, up to the pause.
inline std::string storyUpToPause(std::string_view name, std::string_view weapon, Ending ending) {
    std::string text = prompts + opening(name);
    switch (ending) {
        case Ending::attackGoblin:
            return text.append(village).append(dilemmaScene(name, weapon)).append(attackGoblin);
        case Ending::saveGirl:
            return text.append(village).append(dilemmaScene(name, weapon)).append(saveGirl);
        case Ending::villagersLost:
            return text.append(village).append(villagersLost);
        case Ending::walkedAway:
            return text.append(walkAway).append(villagersLost);
    }
    return text;
}

// The story up to the pause, then the prompt of the program's own pause.
inline std::string storyThenPausePrompt(std::string_view name, std::string_view weapon,
                                        Ending ending) {
    const std::string story = storyUpToPause(name, weapon, ending);
    return story + pausePromptAfter(story);
}

}  // namespace hero::testing
