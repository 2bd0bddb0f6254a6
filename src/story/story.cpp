/*
 * Tells the story from the first prompt to an ending, reading the name and weapon before the
 * opening and leaving the endings and their pauses to the scenes.
 */
#include "story.hpp"

#include <cstdint>
#include <string>

#include "hero.hpp"

namespace hero {

void tellStory(Console& console) {
    std::string name;
    std::string weapon;
    std::int32_t help = 0;
    const Hero hero1;

    console.write("Enter your hero's name:");
    console.endLine();
    console.readWord(name);
    console.write("Enter you weapon of choice:");
    console.endLine();
    // A word stops at whitespace: after "Sir Lancelot" the name is Sir, and Lancelot is taken here
    // as the weapon.
    console.readWord(weapon);

    console.write("\nThe brave and fearless ");
    console.write(name);
    console.write(" was walking oneday in an open field. ");
    console.write("\nAs ");
    console.write(name);
    console.write(" walked over the horizion, he noticed trouble afoot. ");
    console.write("\nThe presence of danger could be felt around ");
    console.write(name);
    console.write("'s ankles. ");
    console.write("\nWhat should ");
    console.write(name);
    console.write(" do now. ");
    console.write("\nPress 1 to Examine or 2 to Ignore");
    console.endLine();

    console.readChoice(help);
    if (help == 1) {
        // Reuses the answer for the scene's result: 0 means the ending and its pause are already
        // done.
        help = hero1.examine(console);
        if (help == 1) {
            hero1.dilemma(console, name, weapon);
        }
    } else {
        hero1.moveAlong(console);
    }
}

}  // namespace hero
