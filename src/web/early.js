"use strict";
// The player may answer the story's first screen before the page has all arrived, let alone its
// program. Until the story is ready, the lines entered are kept here, for it to take in order;
// the form is never sent anywhere (method "dialog" sends nothing outside a dialog either).
const earlyLines = [];
function keepEarlyLine(event) {
  event.preventDefault();
  const field = document.getElementById("answer");
  earlyLines.push(field.value);
  field.value = "";
}
document.addEventListener("submit", keepEarlyLine);

// A page file cut short or changed on its way must not take lines for a story that will not
// start. It is damaged when start.js, its last script, has not run by the time the whole file is
// parsed (the browser runs no script the file cuts off); when the page's scripts or style are
// not as the build wrote them (start.js checks, and says so itself); when any script fails; or
// when the story has not started seconds after the page was parsed and shown. The page then
// shows only the sentence at its top (#hero-damaged), and drops what was typed. page.js sets
// storyStarted.
const damagedPage = "{{{ DAMAGED_PAGE }}}";
let storyStarted = false;
const startWithin = 5000;
function pageDamaged() {
  earlyLines.length = 0;
  document.removeEventListener("submit", keepEarlyLine);
  document.querySelector("main")?.remove();
  const said = document.getElementById("hero-damaged");
  said.hidden = false;
  said.focus();
}
addEventListener("error", pageDamaged);
addEventListener("unhandledrejection", pageDamaged);
function unlessStarted() {
  if (document.hidden) {
    document.addEventListener("visibilitychange", () => setTimeout(unlessStarted, startWithin),
                              { once: true });
  } else if (!storyStarted) {
    pageDamaged();
  }
}
document.addEventListener("DOMContentLoaded", () => {
  if (typeof scriptsAsBuilt !== "function") {
    pageDamaged();
  } else {
    setTimeout(unlessStarted, startWithin);
  }
});

// Last, so that an early.js cut short leaves the page saying it is damaged: the sentence goes,
// and the answer row may show.
document.getElementById("hero-damaged")?.setAttribute("hidden", "");
document.documentElement.classList.add("hero-early");
