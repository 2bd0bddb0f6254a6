// The story's web page in headless Chromium, played as a player would: every typable transcript
// case a line at a time and typed ahead on one line, compared exactly with the expected story and
// its echoes; the pause waiting; playing again; UTF-8 across writes; nothing fetched from
// elsewhere. The tests come in groups, each a CTest entry of its own: one for each transcript
// case (named by its label) and the named groups below. `node page.test.js --list-groups` lists
// them; CTest runs one group with `node --test page.test.js`, with these in the environment:
//   HERO_WEB_GROUP         the group to run
//   HERO_WEB_PAGE          the built hero.html
//   HERO_WEB_EXPECTED      the program that prints the expected page for the cases it is given
//                          (run by node), or lists them all when given none
//   HERO_CHROMIUM          the browser
//   HERO_WEB_SHOTS         a folder for screenshots of an ended story
//   HERO_TEST_TIME_SCALE   how many times longer than on a quiet machine to wait (default 1)
"use strict";

const { describe, test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const puppeteer = require("puppeteer-core");

// The expected page of the cases named, or the labels of all cases when none is named.
function expected(...labels) {
  const printed = execFileSync(process.execPath, [process.env.HERO_WEB_EXPECTED, ...labels],
                               { encoding: "utf8", maxBuffer: 1 << 30 });
  return labels.length === 0 ? printed.split("\n").filter((label) => label !== "")
                             : JSON.parse(printed);
}

// The groups other than the transcript cases, each a function that declares its tests.
const namedGroups = {};
const listing = process.argv.includes("--list-groups");

const scale = Number(process.env.HERO_TEST_TIME_SCALE ?? "1");
const patience = 20000 * scale;
const stillWaiting = 300 * scale;

const pageUrl = listing ? "" : pathToFileURL(process.env.HERO_WEB_PAGE).href;

// One browser for the group's tests.
let browser;
function useBrowser() {
  before(async () => {
    browser = await puppeteer.launch({
      executablePath: process.env.HERO_CHROMIUM,
      headless: true,
      args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    });
  });
  after(() => browser.close());
}

// A fresh page with the story started, noting anything that goes wrong in it: a script error,
// an error on the console, or a request for anything but the page itself.
async function openStory() {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(`script error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") {
      problems.push(`console error: ${message.text()}`);
    }
  });
  page.on("request", (request) => {
    if (request.url() !== pageUrl && !request.url().startsWith("data:")) {
      problems.push(`request for ${request.url()}`);
    }
  });
  await page.goto(pageUrl);
  return { page, problems };
}

const transcriptOf = (page) => page.$eval("#transcript", (element) => element.textContent);
const hasEnded = (page) => page.$eval("#again", (button) => !button.hidden);
const focused = (page) => page.evaluate(() => document.activeElement.id);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until the transcript reads exactly `expected`; on timeout, fails showing both.
async function waitForTranscript(page, expected) {
  try {
    await page.waitForFunction(
      (text) => document.getElementById("transcript").textContent === text,
      { timeout: patience }, expected);
  } catch {
    assert.equal(await transcriptOf(page), expected);
  }
}

// Types a line into the answer field and presses Enter; a long line is put in at once.
async function type(page, line) {
  assert.equal(await focused(page), "answer", "the answer field keeps focus");
  if (line.length > 200) {
    await page.$eval("#answer", (field, text) => { field.value = text; }, line);
  } else {
    await page.type("#answer", line);
  }
  await page.keyboard.press("Enter");
}

// Plays one way of typing a case: each line once the page shows what it must before it. The
// last line answers the pause, which must be waiting.
async function play(page, run) {
  for (const [index, step] of run.steps.entries()) {
    await waitForTranscript(page, step.shown);
    if (index === run.steps.length - 1) {
      await sleep(stillWaiting);
    }
    assert.equal(await hasEnded(page), false, "the story waits for the player");
    await type(page, step.typed);
  }
  await page.waitForSelector("#again:not([hidden])", { timeout: patience });
  assert.equal(await transcriptOf(page), run.transcript);
}

// One case in a page of its own for each way of typing it, both at once, as most of the time
// goes in waiting.
function transcriptGroup(c) {
  describe(c.label, { concurrency: 2 }, () => {
    for (const way of ["stepByStep", "typedAhead"]) {
      test(way === "stepByStep" ? "a line at a time" : "typed ahead", async () => {
        const { page, problems } = await openStory();
        await play(page, c[way]);
        assert.equal(await page.$eval("#status", (s) => s.textContent), "The story has ended.");
        assert.deepEqual(problems, []);
        await page.close();
      });
    }
  });
}

const caseNamed = (label) => expected(label)[0];

namedGroups.play_again = () => test("play again starts a fresh story with fresh input, from the keyboard alone", async () => {
  const { page, problems } = await openStory();
  await play(page, caseNamed("answers_typed_ahead").typedAhead);
  assert.equal(await focused(page), "again", "the play-again button takes the focus");
  await page.keyboard.press("Enter");
  await play(page, caseNamed("walked_away").stepByStep);
  assert.deepEqual(problems, []);
  await page.close();
});

namedGroups.utf8_decoding = () => test("output is decoded as UTF-8 across writes, however the bytes are split", async () => {
  const { page } = await openStory();
  const shown = await page.evaluate(() => {
    const terminal = new Terminal(document.createElement("div"));
    // "Zoë 剣" in UTF-8, split inside both characters.
    for (const piece of [[0x5a, 0x6f, 0xc3], [0xab, 0x20, 0xe5], [0x89], [0xa3]]) {
      terminal.show(new Uint8Array(piece));
    }
    terminal.finish();
    return terminal.element.textContent;
  });
  assert.equal(shown, "Zoë 剣");
  await page.close();
});

namedGroups.page_layout = () => test("the page offers a labelled field and a live log, and ends at a phone's width", async () => {
  const { page, problems } = await openStory();
  assert.equal(await page.$eval("#transcript", (t) => t.getAttribute("role")), "log");
  assert.equal(await page.$eval("label[for=answer]", (l) => l.textContent), "Your answer");
  for (const scheme of ["light", "dark"]) {
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    await page.setViewport({ width: 390, height: 844 });
    if (scheme === "light") {
      await play(page, caseNamed("utf8_name_and_weapon").typedAhead);
    }
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(wide <= 390, `nothing wider than the phone (${wide} px)`);
    await page.screenshot({ path: path.join(process.env.HERO_WEB_SHOTS, `ended-${scheme}.png`) });
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// The group this run was asked for; an unknown name fails rather than passing with no test.
const group = process.env.HERO_WEB_GROUP;
if (listing) {
  console.log([...expected(), ...Object.keys(namedGroups)].join("\n"));
} else {
  useBrowser();
  if (group in namedGroups) {
    namedGroups[group]();
  } else {
    const [c] = expected(group);
    assert.ok(c, `no group named ${group}`);
    transcriptGroup(c);
  }
}
