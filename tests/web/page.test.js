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
      protocolTimeout: 180000 * scale,
      args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    });
  });
  after(() => browser.close());
}

// A fresh page with the story started, noting anything that goes wrong in it: a script error,
// an error on the console, or a request for anything but the page itself. `prepare` readies the
// tab before the page loads. Unless `loaded` is false, the page has loaded on return; else
// `loading` is its load.
async function openStory(url = pageUrl, prepare = async () => {}, { loaded = true } = {}) {
  const page = await browser.newPage();
  await prepare(page);
  const problems = [];
  page.on("pageerror", (error) => problems.push(`script error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error") {
      problems.push(`console error: ${message.text()}`);
    }
  });
  page.on("request", (request) => {
    if (request.url() !== url) {
      problems.push(`request for ${request.url()}`);
    }
  });
  const loading = page.goto(url);
  if (loaded) {
    await loading;
  }
  return { page, problems, loading };
}

const transcriptOf = (page) => page.$eval("#transcript", (element) => element.textContent);
const hasEnded = (page) => page.$eval("#again", (button) => !button.hidden);
const focused = (page) => page.evaluate(() => document.activeElement.id);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Fails when the two texts differ, naming the first character that differs and what was
// expected there, with a little around it: never megabytes of either.
function assertSameText(actual, expected, what = "the transcript") {
  if (actual === expected) {
    return;
  }
  let at = 0;
  while (at < actual.length && at < expected.length && actual[at] === expected[at]) {
    at++;
  }
  const from = Math.max(0, at - 24);
  assert.fail(`${what} differs at character ${at} (${actual.length} characters, ` +
              `${expected.length} expected): from character ${from}, ` +
              `${JSON.stringify(actual.slice(from, at + 24))} where ` +
              `${JSON.stringify(expected.slice(from, at + 24))} was expected`);
}

// Waits until the transcript reads exactly `expected`, or no longer can (it is not a beginning
// of it), and fails naming the first character that differs.
async function waitForTranscript(page, expected) {
  try {
    await page.waitForFunction((text) => {
      const shown = document.getElementById("transcript").textContent;
      return shown === text || !text.startsWith(shown);
    }, { timeout: patience }, expected);
  } catch {
    // Nothing more came in time: told below, as far as it came.
  }
  assertSameText(await transcriptOf(page), expected);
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

// Types the first `count` lines of a case's steps (all of them by default), as play does.
async function playSteps(page, steps, check = async () => {}, count = steps.length) {
  for (const [index, step] of steps.slice(0, count).entries()) {
    await waitForTranscript(page, step.shown);
    const atPause = index === steps.length - 1;
    if (atPause) {
      await sleep(stillWaiting);
    }
    assert.equal(await hasEnded(page), false, "the story waits for the player");
    await check(atPause ? "at the pause" : `at prompt ${index + 1}`);
    await type(page, step.typed);
  }
}

// Plays one way of typing a case: each line once the page shows what it must before it. The
// last line answers the pause, which must be waiting. `check` looks at the page at each prompt,
// at the pause and at the end, told which.
async function play(page, run, check = async () => {}) {
  await playSteps(page, run.steps, check);
  await page.waitForSelector("#again:not([hidden])", { timeout: patience });
  assertSameText(await transcriptOf(page), run.transcript);
  await check("at the end");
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

namedGroups.play_again = () => test("play again starts a fresh story with fresh input, from the keyboard alone, once however often it is pressed", async () => {
  const { page, problems } = await openStory();
  await play(page, caseNamed("answers_typed_ahead").typedAhead);
  assert.equal(await focused(page), "status", "the end notice takes the focus");
  await page.keyboard.press("Tab");
  assert.equal(await focused(page), "again", "play again comes next");
  await page.keyboard.press("Enter");
  await play(page, caseNamed("walked_away").stepByStep);
  // Two activations in one go start one story.
  await page.$eval("#again", (button) => { button.click(); button.click(); });
  await play(page, caseNamed("attack_goblin").typedAhead);
  assert.deepEqual(problems, []);
  await page.close();
});

// Enter held down on Play again starts one story, and its repeats type nothing into it.
namedGroups.play_again_held = () => test("Enter held on Play again starts one story and answers nothing in it", async () => {
  const { page, problems } = await openStory();
  await play(page, caseNamed("walked_away").typedAhead);
  await page.focus("#again");
  await page.keyboard.down("Enter");
  for (let repeat = 0; repeat < 5; repeat++) {
    await page.keyboard.down("Enter");
  }
  await page.keyboard.up("Enter");
  await sleep(stillWaiting);
  assert.equal(await transcriptOf(page), "Enter your hero's name:\n");
  assert.equal(await focused(page), "answer");
  await play(page, caseNamed("attack_goblin").stepByStep);
  assert.deepEqual(problems, []);
  await page.close();
});

// Keys that reach the page once the story is over, or as it ends, leave the finished story as
// it is: a terminal shows nothing more for them either.
namedGroups.finished_story_stays = () => test("Enter pressed again, held, or Space after the end leave the finished story as it is", async () => {
  const { page, problems } = await openStory();
  const run = caseNamed("save_girl").stepByStep;
  await playSteps(page, run.steps, undefined, run.steps.length - 1);
  await waitForTranscript(page, run.steps.at(-1).shown);
  // The pause's Enter, held so that it repeats.
  await page.keyboard.down("Enter");
  for (let repeat = 0; repeat < 5; repeat++) {
    await page.keyboard.down("Enter");
  }
  await page.keyboard.up("Enter");
  await page.waitForSelector("#again:not([hidden])", { timeout: patience });
  for (const key of ["Enter", "Space", "Enter"]) {
    await page.keyboard.press(key);
  }
  await sleep(stillWaiting);
  assertSameText(await transcriptOf(page), run.transcript);
  assert.equal(await page.$eval("#status", (s) => s.textContent), "The story has ended.");
  assert.equal(await focused(page), "status");
  assert.deepEqual(problems, []);
  await page.close();
});

// At every prompt and at the pause: the field, Enter and any choice's buttons on screen, and at
// the end Play again and Save, without the page scrolling; the transcript scrolled to its latest
// line (the question being answered), and from the first answer on taking at least half the
// height; nothing wider than the screen. Every control at least 44 px each way.
async function layoutProblems(page, when) {
  return page.evaluate(async (when) => {
    // What the last change of size moves settles within two frames.
    await new Promise((settled) => requestAnimationFrame(() => requestAnimationFrame(settled)));
    const problems = [];
    const controls = when === "at the end" ? ["#again", "#save"]
                                           : ["#answer", "#enter", "#choices button"];
    for (const control of document.querySelectorAll(controls.join(", "))) {
      const r = control.getBoundingClientRect();
      const name = control.id || control.textContent;
      if (r.width === 0 || r.left < 0 || r.top < 0 || r.right > innerWidth ||
          r.bottom > innerHeight) {
        problems.push(`${name} at x ${r.left}-${r.right}, y ${r.top}-${r.bottom}`);
      }
      if (control.tagName === "BUTTON" && (r.width < 44 || r.height < 44)) {
        problems.push(`${name} only ${r.width}x${r.height}`);
      }
    }
    const root = document.documentElement;
    if (root.scrollWidth > innerWidth || root.scrollHeight > innerHeight) {
      problems.push(`page of ${root.scrollWidth}x${root.scrollHeight}`);
    }
    const log = document.getElementById("transcript");
    if (log.scrollTop + log.clientHeight < log.scrollHeight - 1) {
      problems.push("the latest line is out of view");
    }
    const share = log.getBoundingClientRect().height / innerHeight;
    if (!["at prompt 1", "at prompt 2"].includes(when) && share < 0.5) {
      problems.push(`the transcript takes ${(share * 100).toFixed(0)}% of the height`);
    }
    return problems;
  }, when);
}

// Phones upright and sideways with the keyboard up or not, a window zoomed to 400% (320x256),
// a desktop.
for (const [width, height] of [[320, 195], [320, 256], [320, 284], [320, 568], [390, 844],
                               [844, 195], [844, 390], [1280, 800]]) {
  namedGroups[`layout_${width}x${height}`] = () => test(`at ${width}x${height} the story and the controls stay in view, in both schemes`, async () => {
    for (const scheme of ["light", "dark"]) {
      const { page, problems } = await openStory();
      await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
      await page.setViewport({ width, height });
      const seen = [];
      await play(page, caseNamed("attack_goblin").stepByStep, async (when) => {
        assert.deepEqual(await layoutProblems(page, when), [], `${scheme}, ${when}`);
        seen.push(when);
      });
      assert.equal(seen.length, 7, "five prompts, the pause and the end");
      await page.close();
      assert.deepEqual(problems, []);
    }
    // An on-screen keyboard taking the lower part of the screen mid-story.
    const { page } = await openStory();
    await page.setViewport({ width, height });
    const steps = caseNamed("attack_goblin").stepByStep.steps;
    await playSteps(page, steps, undefined, 1);
    await page.setViewport({ width, height: Math.round(height * 0.55) });
    await waitForTranscript(page, steps[1].shown);
    const controls = await page.evaluate(async () => {
      await new Promise((settled) => requestAnimationFrame(() => requestAnimationFrame(settled)));
      return ["answer", "enter"].map((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return r.top >= 0 && r.bottom <= innerHeight;
      });
    });
    assert.deepEqual(controls, [true, true], "with a keyboard shown");
    await page.close();
  });
}

// With the system's colours forced (a contrast theme), every control has a border and a focus
// ring that stand out from what is behind them, and axe finds nothing.
async function setForcedColors(page) {
  const session = await page.createCDPSession();
  await session.send("Emulation.setEmulatedMedia",
                     { features: [{ name: "forced-colors", value: "active" }] });
}

async function boundaryProblems(page) {
  return page.evaluate(() => {
    const problems = [];
    const page = getComputedStyle(document.body).backgroundColor;
    const controls = document.querySelectorAll("#answer, #enter, #choices button, #again, #save");
    for (const control of [...controls].filter((c) => c.checkVisibility())) {
      const name = control.id || control.textContent;
      control.focus({ focusVisible: true });
      const style = getComputedStyle(control);
      if (style.borderTopStyle === "none" || parseFloat(style.borderTopWidth) < 1 ||
          style.borderTopColor === page) {
        problems.push(`${name}: border ${style.borderTopWidth} ${style.borderTopStyle}`);
      }
      if (!control.matches(":focus-visible") || style.outlineStyle === "none" ||
          parseFloat(style.outlineWidth) < 2 || style.outlineColor === page) {
        problems.push(`${name}: focus ring ${style.outlineWidth} ${style.outlineStyle}`);
      }
    }
    return problems;
  });
}

namedGroups.forced_colors = () => test("with forced colours every control keeps a boundary and a focus ring, and axe finds nothing", async () => {
  const { page, problems } = await openStory(pageUrl, setForcedColors);
  assert.equal(await page.evaluate(() => matchMedia("(forced-colors: active)").matches), true);
  await page.setViewport({ width: 390, height: 844 });
  const seen = new Set();
  await play(page, caseNamed("attack_goblin").stepByStep, async (when) => {
    if (["at prompt 1", "at prompt 3", "at the pause", "at the end"].includes(when)) {
      assert.deepEqual(await boundaryProblems(page), [], when);
      assert.deepEqual(await accessibilityProblems(page), [], when);
      await page.focus(when === "at the end" ? "#status" : "#answer");
      seen.add(when);
    }
  });
  assert.equal(seen.size, 4);
  assert.deepEqual(problems, []);
  await page.close();
});

// On a phone, after the two words the story is played by taps alone: a button for each number
// of a choice, then Continue at the pause. The field, which would bring up the keyboard, is never
// focused by them; a button's text begins with the number it answers.
namedGroups.choices_by_touch = () => test("after the two words a phone plays the story by taps alone, the keyboard left down", async () => {
  const { page, problems } = await openStory();
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  const run = caseNamed("attack_goblin").stepByStep;
  await playSteps(page, run.steps, undefined, 2);
  await page.$eval("#answer", (field) => {
    field.blur();
    window.fieldFocused = 0;
    field.addEventListener("focus", () => { window.fieldFocused++; });
  });
  const offered = [];
  for (const step of run.steps.slice(2)) {
    await waitForTranscript(page, step.shown);
    const buttons = await page.$$eval("#choices button", (all) => all.map((b) => b.textContent));
    // A player reads the question, or the ending, first: a tap within a double tap's time of the
    // last one would be taken for its second half.
    await page.waitForFunction(() => performance.now() - lastClickAnswered >= doubleClickTime,
                               { timeout: patience });
    if (buttons.length > 0) {
      offered.push(buttons);
      assert.equal(step.typed, "1");
      await page.tap("#choices button:first-child");
    } else {
      assert.equal(step.typed, "");
      assert.equal(await page.$eval("#enter", (b) => b.textContent), "Continue");
      await page.tap("#enter");
    }
  }
  await page.waitForSelector("#again:not([hidden])", { timeout: patience });
  assertSameText(await transcriptOf(page), run.transcript);
  assert.deepEqual(offered, [["1 Examine", "2 Ignore"], ["1 Attack", "2 Ignore"],
                             ["1 attack the goblin", "2 save the girl"]]);
  assert.equal(await page.evaluate(() => window.fieldFocused), 0, "the field never focused");
  assert.deepEqual(problems, []);
  await page.close();
});

// A press that answers brings up the next wait's controls, often where it stood: the next
// question's buttons, or the pause's Continue. A second press that comes on them within a double
// click's time answers nothing; one that comes later does. Each control, by mouse and by touch.
const doublePresses = [
  // What is pressed, in which case after how many of its steps, and what answers it first.
  { what: "a choice, then the next question's", label: "attack_goblin", after: 2,
    control: "#choices button:first-child" },
  { what: "a choice, then the pause's Continue", label: "walked_away", after: 2,
    control: "#choices button:last-child" },
  { what: "Enter, then the pause's Continue", label: "save_girl", after: 4, control: "#enter",
    typed: "2" },
  { what: "Enter, then Enter", label: "attack_goblin", after: 0, control: "#enter", typed: "Ann" },
];
namedGroups.double_press = () => describe("a double press answers one wait only", () => {
  for (const { what, label, after, control, typed } of doublePresses) {
    for (const by of ["mouse", "touch"]) {
      test(`${what}, by ${by}`, async () => {
        const { page, problems } = await openStory();
        await page.setViewport({ width: 800, height: 600, hasTouch: by === "touch" });
        const run = caseNamed(label).stepByStep;
        await playSteps(page, run.steps, undefined, after);
        await waitForTranscript(page, run.steps[after].shown);
        if (typed) {
          await page.type("#answer", typed);
        }
        const centre = (selector) => page.$eval(selector, (button) => {
          const box = button.getBoundingClientRect();
          return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
        });
        const press = ({ x, y }) => (by === "mouse" ? page.mouse.click(x, y)
                                                    : page.touchscreen.tap(x, y));
        const firstPress = await page.evaluate(() => performance.now());
        await press(await centre(control));
        // The next wait's control is up before the second press, which lands on it.
        const next = run.steps[after + 1].shown;
        await waitForTranscript(page, next);
        const nextIsChoice = await page.$("#choices button") !== null;
        const nextControl = nextIsChoice ? "#choices button:first-child" : "#enter";
        await press(await centre(nextControl));
        const apart = await page.evaluate((since) => performance.now() - since, firstPress);
        assert.ok(apart < 500, `the second press came ${apart} ms after the first`);
        await sleep(stillWaiting);
        assertSameText(await transcriptOf(page), next);
        assert.equal(await hasEnded(page), false, "the story waits for the next answer");
        // A press past a double click's time answers, with the next line in the field.
        await page.waitForFunction(() => performance.now() - lastClickAnswered >= doubleClickTime,
                                   { timeout: patience });
        if (!nextIsChoice) {
          await page.$eval("#answer", (field, line) => { field.value = line; },
                           run.steps[after + 1].typed);
        }
        await press(await centre(nextControl));
        if (after + 2 < run.steps.length) {
          await waitForTranscript(page, run.steps[after + 2].shown);
        } else {
          await page.waitForSelector("#again:not([hidden])", { timeout: patience });
        }
        assert.deepEqual(problems, []);
        await page.close();
      });
    }
  }
});

// From a window 1024 px wide, the story area holds 80 characters of the story's font, as a
// console does, and the story's longest line, of 76, stands on one line.
namedGroups.eighty_columns = () => test("from 1024 px wide the story area holds 80 columns", async () => {
  const { page, problems } = await openStory();
  await play(page, caseNamed("attack_goblin").typedAhead);
  for (const [width, height] of [[1024, 768], [1280, 800], [1920, 1080]]) {
    await page.setViewport({ width, height });
    const shown = await page.evaluate(() => {
      const transcript = document.getElementById("transcript");
      const style = getComputedStyle(transcript);
      const room = transcript.clientWidth - parseFloat(style.paddingLeft) -
                   parseFloat(style.paddingRight);
      const probe = document.createElement("span");
      probe.textContent = "x".repeat(80);
      transcript.append(probe);
      const columns = probe.getBoundingClientRect().width;
      probe.remove();
      const longest =
        "The battle took long enough for the rock to impale the girl into the ground.";
      const walker = document.createTreeWalker(transcript, NodeFilter.SHOW_TEXT);
      let lines = 0;
      while (walker.nextNode()) {
        const at = walker.currentNode.data.indexOf(longest);
        if (at >= 0) {
          const range = document.createRange();
          range.setStart(walker.currentNode, at);
          range.setEnd(walker.currentNode, at + longest.length);
          lines = range.getClientRects().length;
        }
      }
      return { room, columns, lines };
    });
    const at = `at ${width}x${height}`;
    assert.ok(shown.columns <= shown.room,
              `${at}: 80 columns take ${shown.columns} px, the story area has ${shown.room}`);
    assert.equal(shown.lines, 1, `${at}: the longest line takes ${shown.lines} lines`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// From the keyboard, a choice's button answers as typed, and the focus goes on to the next
// wait's first button, then to Continue at the pause.
namedGroups.choices_by_keyboard = () => test("from the keyboard the choice buttons answer and hand the focus on", async () => {
  const { page, problems } = await openStory();
  const run = caseNamed("save_girl").stepByStep;
  await playSteps(page, run.steps, undefined, 2);
  await waitForTranscript(page, run.steps[2].shown);
  await page.keyboard.press("Tab");  // past Enter to the first choice
  await page.keyboard.press("Tab");
  for (const [index, expected] of [[2, "1 Examine"], [3, "1 Attack"], [4, "2 save the girl"]]) {
    await waitForTranscript(page, run.steps[index].shown);
    if (expected.startsWith("2")) {
      await page.keyboard.press("Tab");
    }
    assert.equal(await page.evaluate(() => document.activeElement.textContent), expected);
    await page.keyboard.press("Enter");
  }
  await waitForTranscript(page, run.steps[5].shown);
  assert.equal(await page.evaluate(() => document.activeElement.id), "enter");
  await page.keyboard.press("Enter");
  await page.waitForSelector("#again:not([hidden])", { timeout: patience });
  assertSameText(await transcriptOf(page), run.transcript);
  assert.deepEqual(problems, []);
  await page.close();
});

// Lines typed before the story is ready are kept, in order, each shown after the prompt it
// answers, as if typed there: the story is held back until they are all typed.
namedGroups.typed_early = () => test("lines typed before the story is ready are kept and shown after their prompts", async () => {
  const holdStory = (page) => page.evaluateOnNewDocument(() => {
    const instantiate = WebAssembly.instantiate;
    const released = new Promise((release) => { window.releaseStory = release; });
    WebAssembly.instantiate = async (...args) => { await released; return instantiate(...args); };
  });
  for (const label of ["attack_goblin", "walked_away"]) {
    const { page, problems } = await openStory(pageUrl, holdStory);
    const run = caseNamed(label).stepByStep;
    for (const step of run.steps) {
      await type(page, step.typed);
    }
    assert.equal(await transcriptOf(page), run.steps[0].shown,
                 "the first prompt, written in the page, and none of the lines yet");
    await page.evaluate(() => window.releaseStory());
    await page.waitForSelector("#again:not([hidden])", { timeout: patience });
    assertSameText(await transcriptOf(page), run.transcript, `${label}: the transcript`);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

// Lines typed ahead during the story, the pause's Enter among them, are shown at once and
// counted as typed before the pause: the program ends the pause's line itself.
namedGroups.typed_ahead_pause = () => test("an Enter typed ahead of the pause leaves its line ended", async () => {
  const { page, problems } = await openStory();
  await waitForTranscript(page, "Enter your hero's name:\n");
  await page.evaluate(() => {
    for (const line of ["Bob sword 2", ""]) {
      document.getElementById("answer").value = line;
      document.getElementById("typing").requestSubmit();
    }
  });
  await page.waitForSelector("#again:not([hidden])", { timeout: patience });
  const transcript = await transcriptOf(page);
  assert.ok(transcript.startsWith("Enter your hero's name:\nBob sword 2\n\nEnter you weapon"),
            transcript);
  assert.ok(transcript.endsWith("Press Enter to continue . . . \n"), transcript);
  assert.deepEqual(problems, []);
  await page.close();
});

// The story cannot start: the browser has no WebAssembly (or has it turned off), or cannot
// compile or instantiate the program (a phone short of memory). The player sees one plain state
// at once: a sentence that names what is missing, and Play again; no prompt waiting without a
// field, no help about that field, nothing to save. Play again tries again: here, with the
// browser mended meanwhile.
const cannotStart = "This browser could not start the story: ";
const noWebAssembly = cannotStart + "WebAssembly is not available here, or is turned off.";
const cannotRun =
  cannotStart + "WebAssembly is not available here, or is turned off, or memory ran out.";
const outOfMemory = cannotStart + "it ran out of memory.";
const damaged = "This page could not start the story: its file is damaged. Get a fresh copy of it.";

// Whether the page shows what a story that could not start shows: the notice and Play again.
async function showsOnlyWhyItCannotStart(page) {
  const visible = await page.evaluate(() => Object.fromEntries(
    ["answer", "transcript", "hint", "save", "again"].map(
      (id) => [id, document.getElementById(id).checkVisibility()])));
  assert.deepEqual(visible, { answer: false, transcript: false, hint: false, save: false,
                              again: true });
  assert.equal(await transcriptOf(page), "", "no prompt left waiting");
}

namedGroups.start_fails = () => test("a story that cannot start says why in a sentence, shows nothing that waits, and starts on Play again", async () => {
  for (const [breakage, said] of [["no_webassembly", noWebAssembly],
                                  ["compile_fails", cannotRun],
                                  ["program_rejected", damaged],
                                  ["instantiate_fails", outOfMemory]]) {
    const breakBrowser = (page) => page.evaluateOnNewDocument((breakage) => {
      const real = { WebAssembly, compile: WebAssembly.compile,
                     instantiate: WebAssembly.instantiate };
      window.mendBrowser = () => {
        window.WebAssembly = real.WebAssembly;
        Object.assign(WebAssembly, { compile: real.compile, instantiate: real.instantiate });
      };
      if (breakage === "no_webassembly") {
        delete window.WebAssembly;
      } else if (breakage === "compile_fails") {
        WebAssembly.compile = () => Promise.reject(new Error("turned off by a policy"));
      } else if (breakage === "program_rejected") {
        WebAssembly.compile = () => Promise.reject(new WebAssembly.CompileError("broken"));
      } else {
        WebAssembly.instantiate = () => Promise.reject(
          new RangeError("WebAssembly.instantiate(): Out of memory: Cannot allocate Wasm memory"));
      }
    }, breakage);
    const { page, problems } = await openStory(pageUrl, breakBrowser);
    await page.waitForSelector("#again:not([hidden])", { timeout: patience });
    assert.equal(await page.$eval("#status", (s) => s.textContent), said, breakage);
    await showsOnlyWhyItCannotStart(page);
    await page.evaluate(() => window.mendBrowser());
    await page.click("#again");
    await play(page, caseNamed("walked_away").stepByStep);
    assert.deepEqual(problems, [], breakage);
    await page.close();
  }
});

// A page file whose program was changed or cut short on its way says so, not that the browser
// lacks anything.
namedGroups.damaged_page = () => test("a page file whose program is damaged says so", async () => {
  const fs = require("node:fs");
  const os = require("node:os");
  const html = fs.readFileSync(process.env.HERO_WEB_PAGE, "latin1");
  const start = html.indexOf('id="hero-wasm">') + 'id="hero-wasm">'.length;
  const end = html.indexOf("</script>", start);
  const middle = Math.floor((start + end) / 2);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "hero-damaged-"));
  try {
    for (const [damage, text] of [
      ["changed", html.slice(0, middle) + "A".repeat(64) + html.slice(middle + 64)],
      ["cut_short", html.slice(0, middle) + html.slice(end)],
      ["no_base64", html.slice(0, middle) + "*" + html.slice(middle + 1)]]) {
      const file = path.join(folder, `${damage}.html`);
      fs.writeFileSync(file, text, "latin1");
      const { page, problems } = await openStory(pathToFileURL(file).href);
      await page.waitForSelector("#again:not([hidden])", { timeout: patience });
      assert.equal(await page.$eval("#status", (s) => s.textContent), damaged, damage);
      await showsOnlyWhyItCannotStart(page);
      assert.deepEqual(problems, [], damage);
      await page.close();
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// Whether the page says that its file is damaged, and nothing else: no field to type in, and
// no line kept for a story that will not start. Its program damaged, it says so where any
// failure to start is said, with Play again beside it; the page itself damaged, in the place of
// everything else.
const saysDamaged = (page) => page.evaluate((damaged) => {
  const field = document.getElementById("answer");
  return !field?.checkVisibility() && document.body.innerText.trim().endsWith(damaged) &&
         [...document.querySelectorAll("#status, [role=alert], body")].some(
           (element) => element.checkVisibility() && element.textContent.trim() === damaged) &&
         (typeof earlyLines === "undefined" || earlyLines.length === 0);
}, damaged);

// The page file damaged as a download or a copy may damage it, each way a page of its own: cut
// short anywhere past its first 2 KiB, or a byte changed in any of its own scripts or its style
// (their SHA-256 is in the page). Each says that it is damaged within seconds of loading, though
// a line is typed where it can be, and keeps no line.
function damagedFiles(kind) {
  const fs = require("node:fs");
  const html = fs.readFileSync(process.env.HERO_WEB_PAGE, "latin1");
  // Where each of the page's own scripts and its style stands, by its id or its place.
  const parts = [...html.matchAll(/<(script|style)\b([^>]*)>([\s\S]*?)<\/\1>/g)]
    .filter(([, , attributes]) => /id="hero-(early|style|start)"|class="hero-script"/
      .test(attributes))
    .map((match, index) => {
      const name = /id="(hero-[a-z]+)"/.exec(match[2])?.[1] ?? `hero-script ${index}`;
      const from = match.index + match[0].indexOf(">") + 1;
      return { name, from, to: from + match[3].length };
    });
  assert.equal(parts.length, 7, "early.js, the style, four hero-scripts and start.js");
  if (kind === "cut") {
    const within = ({ from, to }, share) => Math.floor(from + (to - from) * share);
    const early = parts.find((part) => part.name === "hero-early");
    const style = parts.find((part) => part.name === "hero-style");
    const start = parts.find((part) => part.name === "hero-start");
    const main = html.indexOf("<main>");
    return [
      ["at 2 KiB", 2048], ["in early.js", within(early, 0.5)], ["after early.js", early.to + 10],
      ["in the style", within(style, 0.5)], ["in the markup", main + 200],
      ...[5, 30, 62, 90, 99].map((percent) =>
        [`at ${percent}%`, Math.floor(html.length * percent / 100)]),
      ["in start.js", within(start, 0.4)], ["the last 100 bytes", html.length - 100],
    ].map(([where, at]) => [`cut ${where}`, html.slice(0, at)]);
  }
  const changes = [];
  for (const { name, from, to } of parts) {
    for (const share of [0.03, 0.2, 0.4, 0.6, 0.8, 0.97]) {
      const at = Math.floor(from + (to - from) * share);
      const byte = html[at] === "x" ? "y" : "x";
      changes.push([`${name} changed at ${Math.round(share * 100)}%`,
                    html.slice(0, at) + byte + html.slice(at + 1)]);
    }
  }
  return changes;
}

for (const kind of ["cut", "changed"]) {
  namedGroups[`damaged_file_${kind}`] = () => test(`a page file ${kind === "cut" ? "cut short" : "with a byte changed"} says it is damaged`, async () => {
    const fs = require("node:fs");
    const os = require("node:os");
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "hero-damaged-"));
    try {
      for (const [index, [damage, text]] of damagedFiles(kind).entries()) {
        const file = path.join(folder, `${index}.html`);
        fs.writeFileSync(file, text, "latin1");
        const page = await browser.newPage();
        await page.goto(pathToFileURL(file).href);
        if (await page.$eval("#answer", (field) => field.checkVisibility()).catch(() => false)) {
          await page.type("#answer", "Ann").catch(() => {});
          await page.keyboard.press("Enter");
        }
        await page.waitForFunction((damaged) => document.body.innerText.includes(damaged),
                                   { timeout: 12000 * scale }, damaged)
          .catch(() => {});
        assert.ok(await saysDamaged(page), `${damage}: ${await page.evaluate(
          () => document.body.innerText.slice(-300))}`);
        await page.close();
      }
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
}

// Served slowly, the page shows its controls well before the rest arrives. A line entered then
// is kept for the story, and the form is never sent: the page is asked for once.
namedGroups.typed_while_arriving = () => test("a line entered while the page is still arriving is kept for the story, not sent as a form", async () => {
  const http = require("node:http");
  const fs = require("node:fs");
  const bytes = fs.readFileSync(process.env.HERO_WEB_PAGE);
  const rest = bytes.indexOf('<script type="application/octet-stream"');
  assert.ok(rest > 0);
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  const requests = [];
  const server = http.createServer(async (request, response) => {
    requests.push(request.url);
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    response.write(bytes.subarray(0, rest));
    await released;
    response.end(bytes.subarray(rest));
  });
  await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
  try {
    const url = `http://127.0.0.1:${server.address().port}/hero.html`;
    const { page, problems, loading } = await openStory(url, async () => {}, { loaded: false });
    await page.waitForSelector("#answer", { timeout: patience });
    await page.focus("#answer");
    await type(page, "Ann");
    await sleep(stillWaiting);
    assert.deepEqual(requests, ["/hero.html"], "the page is asked for once");
    release();
    await loading;
    await waitForTranscript(page,
                            "Enter your hero's name:\nAnn\nEnter you weapon of choice:\n");
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    release();
    server.close();
  }
});

// The page plays the same from a host that declares any of these charsets, or none.
namedGroups.any_host = () => test("served with charset utf-8, windows-1252, iso-8859-1 or none, the page plays the same", async () => {
  const http = require("node:http");
  const fs = require("node:fs");
  const bytes = fs.readFileSync(process.env.HERO_WEB_PAGE);
  const server = http.createServer((request, response) => {
    const charset = request.url.slice(1);
    response.writeHead(200, {
      "Content-Type": charset === "none" ? "text/html" : `text/html; charset=${charset}`,
    });
    response.end(bytes);
  });
  await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
  try {
    const run = caseNamed("utf8_name_and_weapon").typedAhead;
    for (const charset of ["utf-8", "windows-1252", "iso-8859-1", "none"]) {
      const url = `http://127.0.0.1:${server.address().port}/${charset}`;
      const { page, problems } = await openStory(url);
      await play(page, run);
      assert.equal(await page.$eval("#status", (s) => s.textContent), "The story has ended.",
                   charset);
      assert.deepEqual(problems, [], charset);
      await page.close();
    }
  } finally {
    server.close();
  }
});

// Save gives the whole transcript, as shown, as a UTF-8 text file, fetched from nowhere.
namedGroups.save = () => test("Save gives the transcript as a text file", async () => {
  const fs = require("node:fs");
  const os = require("node:os");
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "hero-save-"));
  try {
    const { page, problems } = await openStory();
    const session = await page.createCDPSession();
    await session.send("Browser.setDownloadBehavior",
                       { behavior: "allow", downloadPath: folder, eventsEnabled: true });
    const done = new Promise((finished) => session.on("Browser.downloadProgress", (event) => {
      if (event.state !== "inProgress") {
        finished(event.state);
      }
    }));
    const run = caseNamed("utf8_name_and_weapon").stepByStep;
    await play(page, run);
    assert.equal(await page.$eval("#save", (b) => b.textContent), "Save");
    await page.click("#save");
    assert.equal(await done, "completed");
    assert.equal(fs.readFileSync(path.join(folder, "hero-story.txt"), "utf8"), run.transcript);
    assert.deepEqual(problems.filter((p) => !p.startsWith("request for blob:")), []);
    await page.close();
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// Without JavaScript, one line says so, and no dead control is shown.
namedGroups.no_javascript = () => test("without JavaScript the page says the story needs it and shows no control", async () => {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(pageUrl);
  const shown = await page.evaluate(() => document.body.innerText);
  assert.match(shown, /needs JavaScript/);
  for (const selector of ["#transcript", "#typing", "#answer", "#enter", "#again", ".hint"]) {
    assert.equal(await page.$eval(selector, (e) => e.checkVisibility()), false, selector);
  }
  await page.close();
});

// Copying the transcript gives every character it holds, the hidden middle of a folded run
// included and none of what the page writes in its place.
namedGroups.copy = () => test("a copy of the transcript holds the whole of a folded word", async () => {
  const { page, problems } = await openStory();
  const name = "n".repeat(10000) + "m".repeat(10006);
  await waitForTranscript(page, "Enter your hero's name:\n");
  await type(page, name);
  await type(page, "axe");
  await page.waitForFunction(
    () => document.getElementById("transcript").textContent.includes("Press 1 to Examine"),
    { timeout: patience });
  const copied = await page.evaluate(() => {
    const transcript = document.getElementById("transcript");
    document.getSelection().selectAllChildren(transcript);
    const data = new DataTransfer();
    document.dispatchEvent(new ClipboardEvent("copy", { clipboardData: data, bubbles: true,
                                                        cancelable: true }));
    return [data.getData("text/plain"), transcript.textContent];
  });
  assert.equal(copied[0], copied[1], "the copy is the transcript's text");
  assert.ok(copied[0].startsWith(`Enter your hero's name:\n${name}\n`));
  assert.ok(!copied[0].includes("more characters"));
  assert.deepEqual(problems, []);
  await page.close();
});

// Whatever goes wrong between the field and the story (here, echoing the line) ends the story
// with a sentence, rather than leave it waiting for a line that never comes.
namedGroups.line_lost = () => test("a line that cannot reach the story ends it with a sentence", async () => {
  const { page, problems } = await openStory();
  await waitForTranscript(page, "Enter your hero's name:\n");
  await page.evaluate(() => {
    Terminal.prototype.echo = () => { throw new RangeError("Invalid string length"); };
  });
  await type(page, "Ann");
  await page.waitForSelector("#again:not([hidden])", { timeout: patience });
  assert.match(await page.$eval("#status", (s) => s.textContent),
               /^The story stopped unexpectedly: RangeError: Invalid string length/);
  assert.deepEqual(problems, []);
  await page.close();
});

// A name of 16 MiB and a weapon of 8 MiB, pasted on one line with the answers: the story takes
// them whole and reaches the pause, every byte of both in the transcript as the story wrote it.
// The expected transcript is the long name case's, with its words made larger.
namedGroups.huge_words = () => test("a 16 MiB name and an 8 MiB weapon on one line reach the pause whole", async () => {
  const { page, problems } = await openStory();
  const run = caseNamed("long_name").typedAhead;
  const [line] = run.steps.map((step) => step.typed);
  const [shortName, weapon] = line.split(" ");
  await waitForTranscript(page, run.steps[0].shown);
  const differs = await page.evaluate(async (transcript, shortName, weapon, patience) => {
    const name = "N".repeat(16 << 20);
    const hugeWeapon = "W".repeat(8 << 20);
    const expected = transcript.split(shortName).join(name).split(weapon).join(hugeWeapon);
    const field = document.getElementById("answer");
    field.value = `${name} ${hugeWeapon} 1 1 1`;
    document.getElementById("enter").click();
    const log = document.getElementById("transcript");
    const prompt = "Press Enter to continue . . . ";
    const deadline = performance.now() + patience;
    while (!log.textContent.endsWith(prompt)) {
      if (!document.getElementById("again").hidden) {
        return `the story ended: ${document.getElementById("status").textContent}`;
      }
      if (performance.now() > deadline) {
        return `no pause within ${patience} ms; the transcript ends ` +
               JSON.stringify(log.textContent.slice(-80));
      }
      await new Promise((frame) => requestAnimationFrame(frame));
    }
    const shown = log.textContent;
    const upToPause = expected.slice(0, expected.lastIndexOf(prompt) + prompt.length);
    if (shown === upToPause) {
      return "";
    }
    let at = 0;
    while (at < shown.length && shown[at] === upToPause[at]) {
      at++;
    }
    return `the transcript differs at character ${at} of ${upToPause.length}: ` +
           JSON.stringify(shown.slice(at, at + 40)) + " where " +
           JSON.stringify(upToPause.slice(at, at + 40)) + " was expected";
  }, run.transcript, shortName, weapon, patience);
  assert.equal(differs, "");
  assert.deepEqual(problems, []);
  await page.close();
});

// The player's own line is shown as the story receives it, and is not read out a second time.
namedGroups.echo = () => test("a line is echoed as the story received it, hidden from screen readers", async () => {
  const { page, problems } = await openStory();
  await waitForTranscript(page, "Enter your hero's name:\n");
  await page.$eval("#answer", (field) => { field.value = "Ann\uD800"; });
  await page.keyboard.press("Enter");
  await type(page, "Sword");
  await page.waitForFunction(
    () => document.getElementById("transcript").textContent.includes("Press 1 to Examine"),
    { timeout: patience });
  const transcript = await transcriptOf(page);
  assert.ok(transcript.startsWith(
    "Enter your hero's name:\nAnn\uFFFD\nEnter you weapon of choice:\nSword\n"), transcript);
  assert.ok(transcript.includes("The brave and fearless Ann\uFFFD was walking"), transcript);
  const echoes = await page.$$eval("#transcript span",
    (spans) => spans.map((s) => [s.getAttribute("aria-hidden"), s.textContent]));
  assert.deepEqual(echoes, [["true", "Ann\uFFFD\n"], ["true", "Sword\n"]]);
  assert.deepEqual(problems, []);
  await page.close();
});

// axe-core, every rule on (AAA contrast among them), at the start, mid-story, at the pause and
// at the end, in both schemes.
async function accessibilityProblems(page) {
  await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
  return page.evaluate(async () => {
    const rules = Object.fromEntries(axe.getRules().map((r) => [r.ruleId, { enabled: true }]));
    const result = await axe.run(document, { rules, resultTypes: ["violations"] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(", ")}`);
  });
}

for (const [device, width, height] of [["phone", 390, 844], ["desktop", 1280, 800]]) {
  namedGroups[`accessibility_${device}`] = () => test(`axe finds nothing on a ${device}, in both schemes`, async () => {
    for (const scheme of ["light", "dark"]) {
      const { page, problems } = await openStory();
      await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
      await page.setViewport({ width, height });
      const seen = new Set();
      await play(page, caseNamed("attack_goblin").stepByStep, async (when) => {
        if (["at prompt 1", "at prompt 3", "at the pause", "at the end"].includes(when)) {
          assert.deepEqual(await accessibilityProblems(page), [], `${scheme}, ${when}`);
          seen.add(when);
        }
      });
      assert.equal(seen.size, 4);
      assert.deepEqual(problems, []);
      await page.close();
    }
  });
}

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
