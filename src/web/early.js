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
// parsed (the browser runs no script the file cuts off); when the page's scripts are not as the
// build wrote them (start.js checks); or when any of them fails. The page then says so in the
// place of everything else, and drops what was typed.
const damagedPage = "{{{ DAMAGED_PAGE }}}";
function pageDamaged() {
  earlyLines.length = 0;
  document.removeEventListener("submit", keepEarlyLine);
  const said = document.createElement("p");
  said.setAttribute("role", "alert");
  said.tabIndex = -1;
  said.textContent = damagedPage;
  const heading = document.querySelector("h1");
  (document.querySelector("main") ?? document.body).replaceChildren(...(heading ? [heading] : []),
                                                                    said);
  said.focus();
}
addEventListener("error", pageDamaged);
addEventListener("unhandledrejection", pageDamaged);
document.addEventListener("DOMContentLoaded", () => {
  if (typeof scriptsAsBuilt !== "function") {
    pageDamaged();
  }
});
