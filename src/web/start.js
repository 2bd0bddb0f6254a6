"use strict";
// The last script of the page: that it runs says that the page arrived to its end. It checks
// that the page's own scripts and style are as the build wrote them (their SHA-256, in the
// hero-digest meta element; a script a host adds is none of them), where the browser can tell
// (Web Crypto, which an http:// page on another host lacks), and runs the scripts once the first
// screen is painted: until then the player already sees the first prompt and the field, and
// what they type is kept (early.js); unpacking, compiling and setting up the story would
// otherwise hold the first paint back, by a tenth of a second on a slow phone. A task queued
// from the frame's animation callback runs after that frame is painted. Each script runs as the
// page's own inline scripts do, in order, sharing their global names.
// Where the page is damaged, this says so itself, as early.js may be the damaged part: only the
// sentence at the top stays.
async function scriptsAsBuilt() {
  if (!globalThis.crypto?.subtle) {
    return true;
  }
  const own = "#hero-early, #hero-style, script.hero-script, #hero-start";
  const texts = [...document.querySelectorAll(own)].map((element) => element.textContent);
  const digest = await crypto.subtle.digest("SHA-256",
                                            new TextEncoder().encode(texts.join("\0")));
  const hex = [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, "0"));
  return hex.join("") === document.querySelector('meta[name="hero-digest"]')?.content;
}

function saysDamaged() {
  document.querySelector("main")?.remove();
  const said = document.getElementById("hero-damaged");
  if (said) {
    said.hidden = false;
    said.focus();
  } else {
    document.body.textContent = "{{{ DAMAGED_PAGE }}}";
  }
}

if (typeof pageDamaged !== "function") {
  saysDamaged();
} else {
  // The field takes typing from the first frame on.
  document.getElementById("answer").focus();
  requestAnimationFrame(() => setTimeout(async () => {
    if (!await scriptsAsBuilt()) {
      saysDamaged();
      return;
    }
    for (const kept of document.querySelectorAll("script.hero-script")) {
      const script = document.createElement("script");
      script.text = kept.text;
      document.body.append(script);
    }
  }));
}
