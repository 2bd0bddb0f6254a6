// Writes the page: page.html with, where a file's name stands in three braces (`{{{ page.css }}}`),
// that file from beside it; the program's WebAssembly where `{{{ WASM }}}` stands, its JavaScript
// where `{{{ SCRIPT }}}` stands, and its first screen where `{{{ FIRST_SCREEN }}}` stands. So the
// page is one file that fetches nothing and shows the story's first prompt as soon as it is read,
// before the program has even compiled.
//
// The WebAssembly goes in gzipped and in base64, inside a script element that is not
// JavaScript: the HTML parser passes over it and no script engine parses it, and the page
// unpacks it with the browser's own DecompressionStream. Given the whole page at once (from
// disk, or a fast host), Chromium decodes all of it before it parses any, so the first prompt
// waits for a time that follows the page's size: packed, the WebAssembly's text is 40% of what
// it was unpacked, and the page half its size. A host that gzips the page sends about as many
// bytes as before.
//
// The page is ASCII throughout (checked here): every charset a host may declare reads it alike,
// and a browser decodes ASCII nearly twice as fast as text with other characters in it.
//
// The first screen is what the program itself writes before it first waits for the player: the
// program built for node is run here up to that wait.
//
// The story's summary and description, where `{{{ SUMMARY }}}` and `{{{ DESCRIPTION }}}` stand, are
// those of cmake/About.cmake, handed in by the build.
//
// What a damaged page says, where `{{{ DAMAGED_PAGE }}}` stands (at the top of the page, and in the
// scripts); and where `{{{ DIGEST }}}` stands, the SHA-256 of the page's scripts and style as
// written here, which start.js checks before it runs them.
//
// Usage: node make_page.js page.html program.js program.wasm program-for-node.js out.html summary
//        description
"use strict";
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");
const { execFileSync } = require("node:child_process");

const [pageFile, scriptFile, wasmFile, nodeScriptFile, outFile, summary, description] =
  process.argv.slice(2);
const wasm = fs.readFileSync(wasmFile);
const program = fs.readFileSync(scriptFile, "utf8");

// What the program writes before its first read, as text.
function firstScreen() {
  const createHero = require(path.resolve(nodeScriptFile));
  const written = [];
  return new Promise((resolve, reject) => {
    createHero({
      heroShow: (bytes) => written.push(Buffer.from(bytes)),
      heroNextLine: () => {
        resolve(Buffer.concat(written).toString("utf8"));
        return new Promise(() => {});  // the program waits here for good
      },
      heroAhead: () => 0,
      // Its WebAssembly, beside it, handed over: this Emscripten's node glue would fetch it.
      instantiateWasm: (imports, receive) => {
        const own = fs.readFileSync(nodeScriptFile.replace(/\.js$/, ".wasm"));
        WebAssembly.instantiate(own, imports).then(({ instance }) => receive(instance), reject);
        return {};
      },
    }).then((story) => story.ccall("main", "number", ["number", "number"], [0, 0],
                                   { async: true }))
      .then(() => reject(new Error(`${nodeScriptFile} ended without waiting for the player`)),
            reject);
  });
}

const damagedPage =
  "This page could not start the story: its file is damaged. Get a fresh copy of it.";

// The page's own scripts' and style's texts (early.js, the style, the hero-script ones,
// start.js), in the order they stand, as a browser's textContent reads them, each after a NUL
// but the first, for their SHA-256; not the WebAssembly's, which gzip checks as it unpacks.
function ownDigest(page) {
  const texts = [];
  const own = /id="hero-(early|style|start)"|class="hero-script"/;
  for (const [, , attributes, text] of
    page.matchAll(/<(script|style)\b([^>]*)>([\s\S]*?)<\/\1>/g)) {
    if (/[\r\0]/.test(text)) {
      throw new Error("a script or style of the page holds a carriage return or a NUL, which a " +
                      "browser reads otherwise");
    }
    if (own.test(attributes)) {
      texts.push(text);
    }
  }
  return crypto.createHash("sha256").update(texts.join("\0"), "ascii").digest("hex");
}

// Gzipped by Debian's gzip (-n: no name, no time), which gives the same bytes on every builder;
// node's own zlib is another from one node to the next.
const gzip = (bytes) => execFileSync("gzip", ["-n", "-9", "-c"], { input: bytes,
                                                                  maxBuffer: 1 << 30 });

// As HTML text, in ASCII like the rest of the page, so that it reads alike in any charset.
const html = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
  .replace(/[^\x00-\x7f]/gu, (character) => `&#${character.codePointAt(0)};`);

// Text that goes inside a script or style element, which "</script" or "</style" would end.
function inside(element, file, text) {
  if (text.toLowerCase().includes(`</${element}`)) {
    throw new Error(`${file} holds "</${element}", which would end its element`);
  }
  return text;
}

(async () => {
  let page = fs.readFileSync(pageFile, "utf8");
  const replace = (marker, text) => {
    if (page.split(marker).length !== 2) {
      throw new Error(`${pageFile} must hold ${marker} once`);
    }
    page = page.replace(marker, () => text);
  };
  for (const [, name] of page.matchAll(/\{\{\{ ([\w-]+\.(?:js|css)) \}\}\}/g)) {
    const file = path.join(path.dirname(pageFile), name);
    replace(`{{{ ${name} }}}`,
            inside(name.endsWith(".css") ? "style" : "script", file, fs.readFileSync(file, "utf8")));
  }
  replace("{{{ WASM }}}", gzip(wasm).toString("base64"));
  replace("{{{ SCRIPT }}}", `<script type="text/plain" class="hero-script">\n` +
                            `${inside("script", scriptFile, program)}\n</script>`);
  replace("{{{ FIRST_SCREEN }}}", html(await firstScreen()));
  replace("{{{ SUMMARY }}}", html(summary));
  replace("{{{ DESCRIPTION }}}", html(description));
  page = page.replaceAll("{{{ DAMAGED_PAGE }}}", () => damagedPage);
  replace("{{{ DIGEST }}}", ownDigest(page));
  const other = /[^\x00-\x7f]/.exec(page);
  if (other) {
    throw new Error(`the page holds U+${other[0].codePointAt(0).toString(16).toUpperCase()}, ` +
                    "where it must be ASCII throughout");
  }
  fs.writeFileSync(outFile, page, "ascii");
  process.exit(0);  // the program's first wait never ends
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
