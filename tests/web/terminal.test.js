// The page's terminal (src/web/terminal.js) under node, over a transcript element and animation
// frames of the test's own: what it shows, when, and what it hands the story and the page.
// HERO_WEB_TERMINAL names the file.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");

// An element as the terminal uses one: appended text and echo spans, and their text.
class Element {
  constructor() {
    this.children = [];
    this.attributes = {};
    this.scrollTop = 0;
    this.scrollHeight = 0;
    this.appends = 0;
  }

  append(...nodes) {
    this.children.push(...nodes);
    this.appends++;
  }

  get textContent() {
    return this.children.map((node) => (typeof node === "string" ? node : node.textContent))
      .join("");
  }

  set textContent(text) {
    this.children = [text];
  }

  setAttribute(name, value) {
    this.attributes[name] = value;
  }
}

// Animation frames that come only when the test says so.
let frames = new Map();
let nextFrame = 1;
globalThis.requestAnimationFrame = (callback) => {
  frames.set(nextFrame, callback);
  return nextFrame++;
};
globalThis.cancelAnimationFrame = (frame) => frames.delete(frame);
function runFrames() {
  const due = frames;
  frames = new Map();
  for (const callback of due.values()) {
    callback();
  }
}
globalThis.document = { createElement: () => new Element() };

const { Terminal } = require(process.env.HERO_WEB_TERMINAL);
const utf8 = (text) => new TextEncoder().encode(text);

test("output is decoded as UTF-8 across writes, however the bytes are split", () => {
  const terminal = new Terminal(new Element(), () => {});
  // "Zoë 剣" in UTF-8, split inside both characters.
  for (const piece of [[0x5a, 0x6f, 0xc3], [0xab, 0x20, 0xe5], [0x89], [0xa3]]) {
    terminal.show(new Uint8Array(piece));
  }
  terminal.finish();
  assert.equal(terminal.element.textContent, "Zoë 剣");
});

test("many writes between two frames are shown once, in one append", () => {
  const element = new Element();
  const terminal = new Terminal(element, () => {});
  for (let i = 0; i < 1000; i++) {
    terminal.show(utf8(`${i} `));
  }
  assert.equal(element.textContent, "", "nothing shown before the frame");
  runFrames();
  assert.equal(element.appends, 1);
  assert.ok(element.textContent.startsWith("0 1 2 ") && element.textContent.endsWith(" 999 "));
});

test("the first screen the page shows is not shown again when the program writes it", () => {
  const element = new Element();
  element.textContent = "Enter your name:\n";
  const terminal = new Terminal(element, () => {}, "Enter your name:\n");
  terminal.show(utf8("Enter your"));
  terminal.show(utf8(" name:\nmore"));
  terminal.finish();
  assert.equal(element.textContent, "Enter your name:\nmore");
});

test("a program that writes other than the first screen keeps only what matched of it", () => {
  const element = new Element();
  element.textContent = "Enter your name:\n";
  const terminal = new Terminal(element, () => {}, "Enter your name:\n");
  terminal.show(utf8("Enter your weapon:\n"));
  terminal.finish();
  assert.equal(element.textContent, "Enter your weapon:\n");
});

test("a wait tells the page what the story waits for and the options its question names", async () => {
  const waits = [];
  const terminal = new Terminal(new Element(), (awaited, options) => waits.push([awaited, options]));
  terminal.show(utf8("Tale.\nPress 1 to Run or 2 to Hide\n\n"));
  const line = terminal.nextLine("choice");
  assert.deepEqual(waits, [["choice", ["Run", "Hide"]]]);
  terminal.enter("1");
  assert.deepEqual(await line, utf8("1\n"));
  assert.equal(terminal.element.textContent, "Tale.\nPress 1 to Run or 2 to Hide\n\n1\n");
  const echo = terminal.element.children.at(-1);
  assert.equal(echo.attributes["aria-hidden"], "true", "the echo is not read out again");
});

test("a question's options are its last line's, in whatever writes it comes", async () => {
  const cases = [
    [["Which way. Press 1 to go ", "left or 2 to go right."], ["go left", "go right"]],
    [["Press 1 to Sit or 2 to Stand", "\n  \nWell?"], []],
    [["Press 1 to Run or 2 to Hide\n", " \t\n"], ["Run", "Hide"]],
    [["x".repeat(1 << 20) + " Press 1 to A or 2 to B"], ["A", "B"]],
    [["Choose one."], []],
  ];
  for (const [writes, options] of cases) {
    const waits = [];
    const terminal = new Terminal(new Element(), (awaited, named) => waits.push(named));
    for (const text of writes) {
      terminal.show(utf8(text));
    }
    terminal.nextLine("choice");
    assert.deepEqual(waits, [options], JSON.stringify(writes).slice(0, 80));
  }
});

test("lines entered before the story asks are kept in order and shown as it takes them", async () => {
  const waits = [];
  const terminal = new Terminal(new Element(), (awaited) => waits.push(awaited));
  terminal.enter("Ann");
  terminal.enter("axe");
  assert.equal(terminal.ahead(), 0, "none is shown yet, so none counts as typed ahead");
  terminal.show(utf8("Name:\n"));
  assert.deepEqual(await terminal.nextLine("word"), utf8("Ann\n"));
  terminal.show(utf8("Weapon:\n"));
  assert.deepEqual(await terminal.nextLine("word"), utf8("axe\n"));
  assert.equal(terminal.element.textContent, "Name:\nAnn\nWeapon:\naxe\n");
  // Once the story has asked, a line typed ahead is echoed at once, and counted as typed ahead.
  terminal.enter("2");
  assert.equal(terminal.element.textContent, "Name:\nAnn\nWeapon:\naxe\n2\n");
  assert.equal(terminal.ahead(), utf8("2\n").length);
  assert.deepEqual(await terminal.nextLine("choice"), utf8("2\n"));
  assert.equal(terminal.ahead(), 0);
  assert.deepEqual(waits, [], "the page is told of a wait only when the story waits");
  assert.equal(terminal.element.textContent, "Name:\nAnn\nWeapon:\naxe\n2\n");
});

test("a word of megabytes shows its ends and how much lies between, and keeps every character", async () => {
  const element = new Element();
  const terminal = new Terminal(element, () => {});
  const word = "a".repeat(3000) + "b".repeat(1 << 20) + "c".repeat(3000);
  terminal.show(utf8(`Hello ${word}, and ${"short ".repeat(3)}\n`));
  const line = terminal.nextLine("word");
  terminal.enter(word);
  terminal.finish();
  const text = element.textContent;
  assert.ok(text === `Hello ${word}, and short short short \n${word}\n`,
            `the transcript's text is every character, not ${text.length} of them`);
  assert.equal((await line).length, word.length + 1);
  // What is laid out: all but the hidden middles, each of which is told by its count instead.
  const visible = (node) => (typeof node === "string" ? node : node.hidden ? "" :
    node.children.map(visible).join(""));
  const middles = [];
  const find = (node) => {
    if (typeof node !== "string") {
      if (node.className === "elided") {
        middles.push(node);
      }
      node.children.forEach(find);
    }
  };
  find(element);
  assert.equal(middles.length, 2, "the story's word and its echo");
  // The story's run takes its comma too.
  assert.deepEqual(middles.map((middle) => middle.attributes["data-more"]),
                   [word.length + 1 - 4096, word.length - 4096].map(
                     (count) => `${count.toLocaleString("en")} more characters`));
  const laidOut = visible(element);
  assert.ok(laidOut.length < 10000, `${laidOut.length} characters laid out`);
  assert.ok(laidOut.startsWith(`Hello ${"a".repeat(2048)}`) && laidOut.includes(`${"c".repeat(2047)}, and short`),
            laidOut.slice(0, 100));
});

test("a word of 24 MiB, every blank of JavaScript's kind around it, folds and reaches the story whole", async () => {
  const element = new Element();
  const terminal = new Terminal(element, () => {});
  const word = "w".repeat(24 << 20);
  const line = terminal.nextLine("word");
  terminal.enter(`${word}\u3000${word.slice(0, 20000)}\u00a0x`);
  const bytes = await line;
  assert.equal(bytes.length, utf8(`${word}\u3000${word.slice(0, 20000)}\u00a0x\n`).length);
  const echo = element.children.at(-1);
  const parts = echo.children.map((node) => (typeof node === "string" ? node.length : "elided"));
  assert.deepEqual(parts, [2048, "elided", 2048, 1 + 2048, "elided", 2048, 3]);
  assert.equal(echo.textContent.length, word.length + 1 + 20000 + 3);
});

test("a line that cannot be echoed gives the story up, saying why, and hands it nothing more", async () => {
  const pending = (promise) => Promise.race([promise.then(() => "settled"), Promise.resolve("pending")]);
  const element = new Element();
  const terminal = new Terminal(element, () => {});
  const line = terminal.nextLine("word");
  element.append = () => { throw new RangeError("Invalid string length"); };
  terminal.enter("Ann");
  await assert.rejects(terminal.failed, RangeError);
  assert.equal(await pending(line), "pending", "the story is handed nothing");
  assert.equal(await pending(terminal.nextLine("word")), "pending", "nor later");
  // Typed ahead, before the story asks again: the same.
  const ahead = new Terminal(element, () => {});
  const first = ahead.nextLine("word");
  ahead.enter("Ann");
  ahead.enter("axe");
  await assert.rejects(ahead.failed, RangeError);
  assert.equal(await pending(first), "pending");
});
