// Measures the web page in headless Chromium, opened from disk as a player would:
//   size          the page's bytes, and gzipped (as a web host sends it)
//   first prompt  from the start of navigation to the first prompt painted, as the browser's
//                 own paint timing tells it (element timing on the transcript, which holds the
//                 prompt; and the first contentful paint); median of several fresh loads (each a
//                 new tab of one browser, after a first tab that is shown apart), and when each
//                 step on the way ended (the page's performance marks); beside it, in turns, a
//                 minimal static page that shows the same prompt and field (the page's markup
//                 and style with its scripts taken out and the prompt written in), loaded the
//                 same way; with the CPU at full speed and slowed 6x, as DevTools' low-end phone
//   long name     a 1 MiB name, a 512 KiB weapon and the answers 1 1 1 pasted on one line, and
//                 4 MiB with 2 MiB: from the Enter that sends it to the pause prompt on screen
//                 (the frame painted after it), median of a few runs
// Usage: node bench/web.js path/to/hero.html [loads [long runs]]
//   after `cmake --workflow --preset web`, which installs puppeteer-core into
//   build/web/tests/web/page-tests; the browser is Debian's chromium (HERO_CHROMIUM to change).
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { pathToFileURL } = require("node:url");

const page = path.resolve(process.argv[2] ?? "build/web/hero.html");
const loads = Number(process.argv[3] ?? 8);
const longRuns = Number(process.argv[4] ?? 3);
const puppeteer = require(require.resolve("puppeteer-core", {
  paths: [path.join(path.dirname(page), "tests/web/page-tests"),
          path.join(__dirname, "../build/web/tests/web/page-tests")],
}));
const url = pathToFileURL(page).href;
// The static page: the same markup and style with no script and no damage notice, the first
// prompt in the transcript (a page that does not show it there by itself gets it written in).
const staticPage = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "hero-bench-")), "static.html");
fs.writeFileSync(staticPage, fs.readFileSync(page, "utf8")
  .replace(/<script[^>]*>[\s\S]*?<\/script>/g, "")
  .replace(/<p id="hero-damaged"[^>]*>[^<]*<\/p>/, "")
  .replace(/(<div id="transcript"[^>]*>)(<\/div>)/, "$1Enter your hero's name:\n$2"));
const staticUrl = pathToFileURL(staticPage).href;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Runs `then` with the time once the next frame is painted: a task queued from the frame's
// animation callback runs after its paint.
function afterNextPaint(then) {
  requestAnimationFrame(() => setTimeout(() => then(performance.now())));
}

// In the page before any of its scripts: notes when the browser painted the first prompt (the
// transcript's element timing), and its first contentful paint.
function noteFirstPrompt() {
  new PerformanceObserver((entries) => {
    for (const entry of entries.getEntries()) {
      if (entry.entryType === "element" && entry.identifier === "first-prompt") {
        window.firstPrompt = entry.renderTime || entry.loadTime;
      } else if (entry.name === "first-contentful-paint") {
        window.firstPaint = entry.startTime;
      }
    }
  }).observe({ entryTypes: ["element", "paint"] });
}

(async () => {
  const bytes = fs.readFileSync(page);
  console.log(`size: ${bytes.length} bytes, ${zlib.gzipSync(bytes, { level: 9 }).length} gzipped`);

  const browser = await puppeteer.launch({
    executablePath: process.env.HERO_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu"],
  });
  // The browser's first tab also pays for starting the browser's own machinery (a player's
  // browser is already running): its time is shown apart, and not in the median. The page and
  // the static page take turns, so both see the machine alike.
  for (const slowdown of [1, 6]) {
    let cold;
    const steps = new Map();  // each step of a load: when it ended, one time a load
    const staticTimes = [];
    for (let load = -1; load < loads; load++) {
      for (const [which, address] of [["page", url], ["static", staticUrl]]) {
        const tab = await browser.newPage();
        const session = await tab.createCDPSession();
        await session.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
        await tab.evaluateOnNewDocument(noteFirstPrompt);
        await tab.goto(address);
        await tab.waitForFunction(() => window.firstPrompt !== undefined &&
                                         window.firstPaint !== undefined);
        const times = await tab.evaluate(() => [
          ["page read", performance.getEntriesByType("navigation")[0].responseEnd],
          ...performance.getEntriesByType("mark").filter((mark) => mark.name.startsWith("hero-"))
            .map((mark) => [mark.name.slice("hero-".length), mark.startTime]),
          ["first contentful paint", window.firstPaint],
          ["first prompt", window.firstPrompt],
        ]);
        await tab.close();
        if (load < 0) {
          cold = cold ?? times.at(-1)[1];
        } else if (which === "static") {
          staticTimes.push(times.at(-1)[1]);
        } else {
          for (const [step, time] of times) {
            steps.set(step, [...(steps.get(step) ?? []), time]);
          }
        }
      }
    }
    const firsts = steps.get("first prompt");
    console.log(`first prompt, CPU ${slowdown}x: median ${median(firsts).toFixed(0)} ms of ` +
                `${loads} loads (${firsts.map((t) => t.toFixed(0)).join(", ")}); static page ` +
                `${median(staticTimes).toFixed(0)} ms; ${(median(firsts) - median(staticTimes)).toFixed(0)} ms ` +
                `more; ${cold.toFixed(0)} ms in the browser's first tab`);
    // The page marks the end of each step: the HTML read up to the WebAssembly's end (parsed),
    // its bytes made (decoded), compiled, the page's scripts run and a story started, the
    // program instantiated. Compiling goes on while the scripts run.
    console.log("  steps, median ms from the start of navigation: " +
                [...steps].map(([step, times]) => `${step} ${median(times).toFixed(0)}`).join(", "));
  }

  for (const [name, weapon] of [[1 << 20, 1 << 19], [1 << 22, 1 << 21]]) {
    const times = [];
    for (let run = 0; run < longRuns; run++) {
      const tab = await browser.newPage();
      await tab.goto(url);
      await tab.waitForFunction(() => document.getElementById("transcript").textContent.length > 0);
      await tab.evaluate(afterNextPaint.toString());
      await tab.evaluate((name, weapon) => {
        const transcript = document.getElementById("transcript");
        new MutationObserver((_, observer) => {
          if (transcript.textContent.endsWith("Press Enter to continue . . . ")) {
            observer.disconnect();
            afterNextPaint((now) => { window.paused = now; });
          }
        }).observe(transcript, { childList: true, subtree: true, characterData: true });
        document.getElementById("answer").value =
          `${"n".repeat(name)} ${"w".repeat(weapon)} 1 1 1`;
        document.addEventListener("keydown", () => { window.entered = performance.now(); },
                                  { capture: true, once: true });
      }, name, weapon);
      await tab.keyboard.press("Enter");
      await tab.waitForFunction(() => window.paused !== undefined, { timeout: 600000 });
      times.push(await tab.evaluate(() => window.paused - window.entered));
      await tab.close();
    }
    console.log(`long name, ${name >> 20} MiB and ${weapon >> 10} KiB: median ` +
                `${median(times).toFixed(0)} ms of ${longRuns} runs ` +
                `(${times.map((t) => t.toFixed(0)).join(", ")})`);
  }
  await browser.close();
  fs.rmSync(path.dirname(staticPage), { recursive: true, force: true });
})();
