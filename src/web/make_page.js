// Writes the page: the shell with the program's WebAssembly where `{{{ WASM }}}` stands and its
// JavaScript where `{{{ SCRIPT }}}` stands, so the page is one file that fetches nothing.
//
// The WebAssembly goes in as text of one character per byte, inside a script element that is
// not JavaScript: the HTML parser passes over it and no script engine parses it. A byte is the
// character of that code (U+0000 to U+00FF), except the three that HTML would change there:
// NUL (replaced), CR (turned into LF) and `<` (which could end the element). Those, and the
// escape `&` itself, are written as `&` and the character 0x40 above the byte. Every character
// stays within U+00FF, which a browser keeps as one byte a character: the HTML is parsed twice
// as fast as with characters above it. gzip shrinks this text about as well as the bytes
// themselves; base64 would shrink a third worse.
//
// Usage: node make_page.js shell.html program.js program.wasm page.html
"use strict";
const fs = require("node:fs");

const [shellFile, scriptFile, wasmFile, pageFile] = process.argv.slice(2);
const escape = 0x26;  // &
const escaped = new Set([0x00, 0x0d, 0x3c, escape]);
const characters = [];
for (const byte of fs.readFileSync(wasmFile)) {
  characters.push(escaped.has(byte) ? String.fromCharCode(escape, byte + 0x40)
                                    : String.fromCharCode(byte));
}
const program = fs.readFileSync(scriptFile, "utf8");
if (program.includes("</script")) {
  throw new Error(`${scriptFile} holds "</script", which would end its element`);
}
let page = fs.readFileSync(shellFile, "utf8");
for (const [marker, text] of [["{{{ WASM }}}", characters.join("")],
                              ["{{{ SCRIPT }}}", `<script>\n${program}\n</script>`]]) {
  if (page.split(marker).length !== 2) {
    throw new Error(`${shellFile} must hold ${marker} once`);
  }
  page = page.replace(marker, () => text);
}
fs.writeFileSync(pageFile, page, "utf8");
