#pragma once

#include <cstdint>
#include <string>

#include "console.hpp"

namespace hero {

// The hero whose scenes tell the story after the opening. It holds no state: every scene works
// from its arguments alone and talks with the player through the console it is given.
class Hero {
public:
    // The village seen from afar. Returns 1 when the player chooses to attack, having written
    // nothing after the prompt; otherwise writes the villagers-lost ending, pauses, returns 0.
    std::int32_t examine(Console& console) const;

    // The goblin and the unconscious girl: writes one of two endings and pauses. The scene works
    // on its own copies of the hero's name and weapon.
    void dilemma(Console& console, std::string name, std::string weapon) const;

    // Walking away from the trouble: writes the scene's ending and pauses.
    void moveAlong(Console& console) const;
};

}  // namespace hero
