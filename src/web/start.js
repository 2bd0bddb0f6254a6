"use strict";
// The page's scripts (script.hero-script, kept as text) run once the first screen is painted:
// until then the player already sees the first prompt and the field, and what they type is kept
// (early.js); unpacking, compiling and setting up the story would otherwise hold the first
// paint back, by a tenth of a second on a slow phone. A task queued from the frame's animation
// callback runs after that frame is painted. Each script runs as the page's own inline scripts
// do, in order, sharing their global names.
// The field takes typing from the first frame on.
document.getElementById("answer").focus();
requestAnimationFrame(() => setTimeout(() => {
  for (const kept of document.querySelectorAll("script.hero-script")) {
    const script = document.createElement("script");
    script.text = kept.text;
    document.body.append(script);
  }
}));
