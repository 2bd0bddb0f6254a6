#pragma once

#include "console.hpp"

namespace hero {

// The whole story: asks for the hero's name and weapon, writes the opening, asks the first
// question and follows the chosen branch to an ending and its pause.
void tellStory(Console& console);

}  // namespace hero
