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
