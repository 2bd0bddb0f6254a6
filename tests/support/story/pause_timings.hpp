#pragma once

// How the player's input reaches the pause over a pipe, for every suite that plays it: the
// program over real pipes, and the standard console over a script of the same pieces.

#include <string>
#include <vector>

#include "expected_story.hpp"
#include "table.hpp"

namespace hero::testing {

struct PauseTiming {
    // The first piece holds the answers; each later one arrives once the story shows the pause.
    std::vector<std::string> pieces;
    const char* name;
    const char* weapon;
    Ending ending;
    bool endsByItself = false;  // else the pause waits until a new line comes
    bool posixOnly = false;  // the Windows interpreter reads its own handle, not the story's input
};

// The pause skips the rest of the line the last answer was on, then takes the next line, from
// what the story has read ahead first: the same input ends it at once, or makes it wait,
// however it arrives.
inline const std::vector<Row<PauseTiming>> pauseTimings{
    {"enter_with_the_last_answer",
     {.pieces = {"Zed club 2\n\n"},
      .name = "Zed",
      .weapon = "club",
      .ending = Ending::walkedAway,
      .endsByItself = true,
      .posixOnly = true}},
    {"enter_after_the_last_answer",
     {.pieces = {"Zed club 2\n", "\n"},
      .name = "Zed",
      .weapon = "club",
      .ending = Ending::walkedAway,
      .endsByItself = true}},
    {"no_enter_yet",
     {.pieces = {"Zed club 2\n"}, .name = "Zed", .weapon = "club", .ending = Ending::walkedAway}},
    {"answers_typed_ahead",
     {.pieces = {"Ann sword 2 2 2\n"},
      .name = "Ann",
      .weapon = "sword",
      .ending = Ending::walkedAway}},
    {"all_three_answers_typed_ahead",
     {.pieces = {"Ann axe 1 1 1\n"},
      .name = "Ann",
      .weapon = "axe",
      .ending = Ending::attackGoblin}},
    {"failed_first_answer",
     {.pieces = {"Zed club x\n"}, .name = "Zed", .weapon = "club", .ending = Ending::walkedAway}},
    {"failed_village_answer",
     {.pieces = {"Ann axe 1 x\n"},
      .name = "Ann",
      .weapon = "axe",
      .ending = Ending::villagersLost}},
};

}  // namespace hero::testing
