// Writes the page: the shell with the program's WebAssembly where `{{{ WASM }}}` stands, its
// JavaScript where `{{{ SCRIPT }}}` stands, and its first screen where `{{{ FIRST_SCREEN }}}`
// stands, so the page is one file that fetches nothing and shows the story's first prompt as
// soon as it is read, before the program has even compiled.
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
// The first screen is what the program itself writes before it first waits for the player: it
// is run here, under node, up to that wait.
//
// Usage: node make_page.js shell.html program.js program.wasm page.html
"use strict";
const fs = require("node:fs");
const vm = require("node:vm");

const [shellFile, scriptFile, wasmFile, pageFile] = process.argv.slice(2);
const wasm = fs.readFileSync(wasmFile);
const program = fs.readFileSync(scriptFile, "utf8");

// What the program writes before its first read, as text.
function firstScreen() {
  vm.runInThisContext(`${program}\nglobalThis.createHero = createHero;`);
  const written = [];
  return new Promise((resolve, reject) => {
    createHero({
      heroShow: (bytes) => written.push(Buffer.from(bytes)),
      heroNextLine: () => {
        resolve(Buffer.concat(written).toString("utf8"));
        return new Promise(() => {});  // the program waits here for good
      },
      heroAhead: () => 0,
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(wasm, imports).then(({ instance }) => receive(instance), reject);
        return {};
      },
    }).then((story) => story.ccall("main", "number", ["number", "number"], [0, 0],
                                   { async: true }))
      .then(() => reject(new Error(`${scriptFile} ended without waiting for the player`)),
            reject);
  });
}

// As HTML text, in ASCII like the rest of the page, so that it reads alike in any charset.
const html = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
  .replace(/[^\x00-\x7f]/gu, (character) => `&#${character.codePointAt(0)};`);

(async () => {
  const escape = 0x26;  // &
  const escaped = new Set([0x00, 0x0d, 0x3c, escape]);
  const characters = [];
  for (const byte of wasm) {
    characters.push(escaped.has(byte) ? String.fromCharCode(escape, byte + 0x40)
                                      : String.fromCharCode(byte));
  }
  if (program.includes("</script")) {
    throw new Error(`${scriptFile} holds "</script", which would end its element`);
  }
  let page = fs.readFileSync(shellFile, "utf8");
  for (const [marker, text] of [["{{{ WASM }}}", characters.join("")],
                                ["{{{ SCRIPT }}}", `<script>\n${program}\n</script>`],
                                ["{{{ FIRST_SCREEN }}}", html(await firstScreen())]]) {
    if (page.split(marker).length !== 2) {
      throw new Error(`${shellFile} must hold ${marker} once`);
    }
    page = page.replace(marker, () => text);
  }
  fs.writeFileSync(pageFile, page, "utf8");
  process.exit(0);  // the program's first wait never ends
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
