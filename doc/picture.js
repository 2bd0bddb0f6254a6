// Draws the picture of the page that the README shows: the page as built, in headless Chromium,
// a story played to its second question (the name Ann, the weapon axe, 1 to examine), its buttons
// named after the options.
// Usage: node doc/picture.js [path/to/hero.html [picture.png]]
//   after `cmake --workflow --preset web`, which installs puppeteer-core into
//   build/web/tests/web/page-tests; the browser is Debian's chromium (HERO_CHROMIUM to change).
"use strict";
const path = require("node:path");
const { pathToFileURL } = require("node:url");

const page = path.resolve(process.argv[2] ?? "build/web/hero.html");
const picture = path.resolve(process.argv[3] ?? path.join(__dirname, "page.png"));
const puppeteer = require(require.resolve("puppeteer-core", {
  paths: [path.join(path.dirname(page), "tests/web/page-tests"),
          path.join(__dirname, "../build/web/tests/web/page-tests")],
}));

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.HERO_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const tab = await browser.newPage();
  await tab.setViewport({ width: 720, height: 640 });
  await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
  await tab.goto(pathToFileURL(page).href);
  const shows = (text) => tab.waitForFunction(
    (text) => document.getElementById("transcript").textContent.includes(text), {}, text);
  for (const [prompt, line] of [["Enter your hero's name:", "Ann"],
                                ["Enter you weapon of choice:", "axe"],
                                ["Press 1 to Examine or 2 to Ignore", "1"]]) {
    await shows(prompt);
    await tab.type("#answer", line);
    await tab.keyboard.press("Enter");
  }
  await tab.waitForFunction(
    () => document.querySelector("#choices button")?.textContent === "1 Attack");
  await tab.screenshot({ path: picture });
  await browser.close();
  console.log(`wrote ${picture}`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
