#pragma once

// What differs between the platforms the story runs on. Exactly one implementation file is
// built, chosen by the build for the target platform.
namespace hero::platform {

// Readies the process for talking through its standard streams; called once at start.
void prepareProcess();

// The pause at an ending: returns once the player has had the chance to read what was
// written. Any failure is ignored. The caller has flushed its own stream already.
void pause();

}  // namespace hero::platform
