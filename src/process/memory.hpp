#pragma once

// How this process gets its memory, set once at start-up before the story runs.
namespace hero::process {

void prepareMemory();

}  // namespace hero::process
